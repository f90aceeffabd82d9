#include "monitor_app/tray_picture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace zor {

namespace {

constexpr qsizetype kHeaderSize = 6;
constexpr qsizetype kEntrySize = 16;
constexpr int kIconType = 1;
constexpr int kSideOfZero = 256;

[[nodiscard]] std::uint32_t LittleEndian(const QByteArray& bytes, qsizetype at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

[[nodiscard]] bool IsPng(const QByteArray& frame) {
    return frame.startsWith("\x89PNG\r\n\x1a\n");
}

}  // namespace

std::vector<IconFrame> ReadIconDirectory(const QByteArray& bytes) {
    if (bytes.size() < kHeaderSize || LittleEndian(bytes, 0, 2) != 0 ||
        LittleEndian(bytes, 2, 2) != kIconType) {
        return {};
    }
    const auto count = static_cast<qsizetype>(LittleEndian(bytes, 4, 2));
    std::vector<IconFrame> frames;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype entry = kHeaderSize + i * kEntrySize;
        if (entry + kEntrySize > bytes.size()) break;
        const int width = static_cast<std::uint8_t>(bytes[entry]);
        IconFrame frame{width == 0 ? kSideOfZero : width,
                        static_cast<qsizetype>(LittleEndian(bytes, entry + 12, 4)),
                        static_cast<qsizetype>(LittleEndian(bytes, entry + 8, 4))};
        if (frame.size > 0 && frame.offset <= bytes.size() - frame.size) frames.push_back(frame);
    }
    return frames;
}

QIcon LoadTrayPicture(const QString& file, int largestSide) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = in.readAll();
    QIcon icon;
    // PNG frames are decoded by name: probing for the format would load every image plugin.
    for (const IconFrame& frame : ReadIconDirectory(bytes)) {
        if (frame.side > largestSide) continue;
        QByteArray data = bytes.mid(frame.offset, frame.size);
        if (!IsPng(data)) continue;
        QBuffer buffer(&data);
        QImageReader reader(&buffer, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    if (!icon.isNull()) return icon;
    // Bitmap frames: the icon plugin reads them.
    QImageReader reader(file, "ico");
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i)) break;
        const QImage image = reader.read();
        if (!image.isNull() && image.width() <= largestSide) {
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}

}  // namespace zor
