/*
 * Picks the PNG pictures out of an icon file. ReadIconPngFrames loads the file and passes its
 * bytes to ReadIconDirectory, which keeps the entries whose data lies inside them. That check is
 * what lets ReadIconPngFrames slice out each frame without testing bounds again; it then drops
 * frames that are too wide, not PNG or not decodable.
 */
#include "ui/icon_file.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>

#include "platform/byte_order.h"
#include "ui/png_picture.h"

namespace zor {

namespace {

constexpr qsizetype kHeaderSize = 6;
constexpr qsizetype kEntrySize = 16;
constexpr qsizetype kCountAt = 4;
constexpr qsizetype kTypeAt = 2;
constexpr qsizetype kEntrySizeAt = 8;
constexpr qsizetype kEntryOffsetAt = 12;
constexpr std::uint16_t kIconType = 1;
constexpr int kSideOfZero = 256;
// Far above any icon a desktop uses; a larger file is no icon of ours.
constexpr qint64 kMaxIconFileBytes = 16 * 1024 * 1024;

// `at` must not exceed the size, or the length would wrap to a huge value; the callers check
// first.
[[nodiscard]] std::span<const std::uint8_t> Bytes(const QByteArray& bytes, qsizetype at) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()) + at,
            static_cast<std::size_t>(bytes.size() - at)};
}

[[nodiscard]] bool IsPng(std::span<const std::uint8_t> frame) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return frame.size() >= sizeof kSignature &&
           std::equal(std::begin(kSignature), std::end(kSignature), frame.begin());
}

}  // namespace

std::vector<IconFrame> ReadIconDirectory(const QByteArray& bytes) {
    if (bytes.size() < kHeaderSize || LoadLE<std::uint16_t>(Bytes(bytes, 0)) != 0 ||
        LoadLE<std::uint16_t>(Bytes(bytes, kTypeAt)) != kIconType) {
        return {};
    }
    const auto count = static_cast<qsizetype>(LoadLE<std::uint16_t>(Bytes(bytes, kCountAt)));
    std::vector<IconFrame> frames;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype entry = kHeaderSize + i * kEntrySize;
        // The count is the file's claim, not a fact. With 40 bytes, entry 1 ends at 38 and is
        // read; entry 2 would end at 54 and stops the loop.
        if (entry + kEntrySize > bytes.size()) break;
        // Read through uint8_t, as plain char may be signed: a width of 128 would come out as
        // -128.
        const int width = static_cast<std::uint8_t>(bytes[entry]);
        IconFrame frame{
            width == 0 ? kSideOfZero : width,
            static_cast<qsizetype>(LoadLE<std::uint32_t>(Bytes(bytes, entry + kEntryOffsetAt))),
            static_cast<qsizetype>(LoadLE<std::uint32_t>(Bytes(bytes, entry + kEntrySizeAt)))};
        // Compared by subtraction, so offset + size is never formed and cannot overflow. In 100
        // bytes, a size of 40 fits at offset 60 but not at 61.
        if (frame.size > 0 && frame.offset <= bytes.size() - frame.size) frames.push_back(frame);
    }
    return frames;
}

std::vector<QImage> ReadIconPngFrames(const QString& file, int largestSide) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxIconFileBytes) return {};
    const QByteArray bytes = in.read(kMaxIconFileBytes);
    std::vector<QImage> frames;
    for (const IconFrame& frame : ReadIconDirectory(bytes)) {
        if (frame.side > largestSide) continue;
        const std::span<const std::uint8_t> data =
            Bytes(bytes, frame.offset).first(static_cast<std::size_t>(frame.size));
        if (!IsPng(data)) continue;
        QImage image = ReadPngPicture(data);
        if (!image.isNull()) frames.push_back(std::move(image));
    }
    return frames;
}

}  // namespace zor
