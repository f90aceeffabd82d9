#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <span>

namespace zor {

// Decodes a PNG file straight with libpng, into the format widgets draw without converting:
// RGB32 when the picture is opaque everywhere, else premultiplied ARGB32. A null image when the
// file is missing, not a PNG, damaged or too large, and for 16-bit files (left to QImageReader,
// which reads their samples differently).
//
// It touches none of Qt's image plugins, so unlike QImageReader it may run on a worker before
// the application object exists.
[[nodiscard]] QImage ReadPngPicture(const QString& path);
// The same for a PNG held in memory (a frame of an icon file).
[[nodiscard]] QImage ReadPngPicture(std::span<const std::uint8_t> bytes);

// Converts in place to the format a pixmap keeps, so that making it one on the UI thread copies
// nothing: RGB32 when opaque everywhere, else premultiplied ARGB32.
void ToDrawingFormat(QImage& image);

}  // namespace zor
