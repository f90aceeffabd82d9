#include "ui/png_picture.h"

#include <png.h>

#include <QFile>
#include <cstdint>
#include <memory>

namespace zor {

namespace {

// As much as Qt's own readers allow one picture by default.
constexpr std::uint64_t kMaxPictureBytes = 256ULL * 1024 * 1024;

struct PngImageDeleter {
    void operator()(png_image* image) const { png_image_free(image); }
};

[[nodiscard]] bool FullyOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255) return false;
        }
    }
    return true;
}

}  // namespace

void ToDrawingFormat(QImage& image) {
    if (!image.hasAlphaChannel()) {
        image.convertTo(QImage::Format_RGB32);
        return;
    }
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (FullyOpaque(image)) (void)image.reinterpretAsFormat(QImage::Format_RGB32);
}

namespace {

// Finishes a read begun on `header`; frees what libpng holds whatever happens.
[[nodiscard]] QImage FinishRead(png_image& header) {
    const std::unique_ptr<png_image, PngImageDeleter> reading(&header);
    // libpng's simple reader takes 16-bit samples as linear light and would brighten them;
    // Qt's reader does not. Such files are left to it.
    if ((header.format & PNG_FORMAT_FLAG_LINEAR) != 0) return {};
    const bool alpha = (header.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Bytes in memory B, G, R, A: QImage's 32-bit formats on a little-endian machine.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    header.format = PNG_FORMAT_BGRA;
    const std::uint64_t bytes = std::uint64_t{header.width} * header.height * 4;
    if (header.width == 0 || header.height == 0 || bytes > kMaxPictureBytes) return {};

    QImage image(static_cast<int>(header.width), static_cast<int>(header.height),
                 alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) return {};
    const auto stride = static_cast<png_int_32>(image.bytesPerLine());
    if (png_image_finish_read(&header, nullptr, image.bits(), stride, nullptr) == 0) return {};
    ToDrawingFormat(image);
    return image;
}

}  // namespace

QImage ReadPngPicture(const QString& path) {
    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    const QByteArray file = QFile::encodeName(path);
    if (png_image_begin_read_from_file(&header, file.constData()) == 0) return {};
    return FinishRead(header);
}

QImage ReadPngPicture(std::span<const std::uint8_t> bytes) {
    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&header, bytes.data(), bytes.size()) == 0) return {};
    return FinishRead(header);
}

}  // namespace zor
