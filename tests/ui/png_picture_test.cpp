/*
 * Compares ReadPngPicture with Qt's own PNG reader on pictures made in memory, through both the
 * overload that takes a path and the one that takes bytes. Gradient and PngBytes make the good
 * files, and ClaimingSide forges a header for one of the bad ones. A null image is the answer both
 * for damaged input and for kinds that are left to Qt.
 */
#include "ui/png_picture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "tests/support/temp_env.h"

namespace zor {
namespace {

// Only a view: the byte array must outlive the span and must not be changed while it is in use.
[[nodiscard]] std::span<const std::uint8_t> Span(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

[[nodiscard]] QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

// The factors keep each colour below 256 in a 7 x 5 picture: at most 216 red, 240 green and 200
// blue. Translucent alpha runs from 0 at the first pixel and wraps once, at the last one, where
// 268 becomes 12.
[[nodiscard]] QImage Gradient(QImage::Format format, bool translucent) {
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = translucent ? (x * 40 + y * 7) % 256 : 255;
            image.setPixel(x, y, qRgba(x * 36, y * 60, (x + y) * 20, alpha));
        }
    }
    return image.convertToFormat(format);
}

[[nodiscard]] std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        // One step per bit: 0U - (crc & 1U) is all ones when the low bit is set and zero
        // otherwise, so the polynomial is applied only for a set bit without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

// A PNG whose header claims `side` x `side` pixels, with a valid checksum.
[[nodiscard]] QByteArray ClaimingSide(QByteArray png, std::uint32_t side) {
    constexpr int kWidthAt = 16;  // signature, chunk length, "IHDR"
    constexpr int kChunkTypeAt = 12;
    constexpr int kCrcAt = 29;
    // Width and height follow each other, highest byte first: 60000 is written as 00 00 EA 60 in
    // both.
    for (const int at : {kWidthAt, kWidthAt + 4}) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(side >> (24 - 8 * i));
    }
    // A PNG checksum covers the chunk's type and data but not its length, here the 17 bytes from
    // 12 to 28. With the old checksum the file could be refused as damaged, and the size would go
    // untested.
    const std::uint32_t crc = Crc32(Span(png).subspan(kChunkTypeAt, kCrcAt - kChunkTypeAt));
    for (int i = 0; i < 4; ++i) png[kCrcAt + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

// Every kind of PNG gives the pixels Qt's own reader gives, in the format a pixmap keeps; 16-bit
// ones (Format_Invalid) are left to Qt's reader.
TEST(PngPictureTest, EveryKindGivesQtsPixelsInTheDrawingFormat) {
    struct Case {
        const char* name;
        QImage image;
        QImage::Format expected;
    };
    // Made from a translucent picture, so the palette has entries with alpha and the expected
    // format keeps an alpha channel.
    QImage indexed = Gradient(QImage::Format_ARGB32, true).convertToFormat(QImage::Format_Indexed8);
    const std::array cases{
        Case{"rgb", Gradient(QImage::Format_RGB32, false), QImage::Format_RGB32},
        Case{"rgba", Gradient(QImage::Format_ARGB32, true), QImage::Format_ARGB32_Premultiplied},
        Case{"opaque rgba", Gradient(QImage::Format_ARGB32, false), QImage::Format_RGB32},
        Case{"grey", Gradient(QImage::Format_Grayscale8, false), QImage::Format_RGB32},
        Case{"16 bit", Gradient(QImage::Format_RGBA64, true), QImage::Format_Invalid},
        Case{"palette", indexed, QImage::Format_ARGB32_Premultiplied},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray png = PngBytes(c.image);
        const QString path = QString::fromStdString((dir.Path() / "p.png").string());
        QFile file(path);
        // Each case overwrites the same file. Truncate keeps the tail of a longer picture from
        // staying behind a shorter one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(png), png.size());
        file.close();

        QImage byQt;
        ASSERT_TRUE(byQt.loadFromData(png, "PNG"));
        // Images of different formats do not compare equal, so both sides are brought to this one
        // first.
        byQt.convertTo(QImage::Format_ARGB32_Premultiplied);
        // The file and the bytes in memory must give the same result.
        for (const QImage& read : {ReadPngPicture(path), ReadPngPicture(Span(png))}) {
            if (c.expected == QImage::Format_Invalid) {
                EXPECT_TRUE(read.isNull());
                continue;
            }
            ASSERT_FALSE(read.isNull());
            EXPECT_EQ(read.format(), c.expected);
            EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32_Premultiplied), byQt);
        }
    }
}

TEST(PngPictureTest, WhatIsNoUsablePngGivesNothing) {
    const QByteArray png = PngBytes(Gradient(QImage::Format_RGB32, false));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"text", "not a picture"},
        {"cut short", png.left(png.size() / 2)},
        {"damaged data",
         [&] {
             QByteArray bytes = png;
             // The signature and header chunk fill the first 33 bytes and the closing chunk the
             // last 12. Both stay whole, so the file still looks like a PNG and only what lies
             // between is spoiled.
             for (qsizetype i = 40; i < bytes.size() - 12; ++i)
                 bytes[i] = static_cast<char>(~bytes[i]);
             return bytes;
         }()},
        {"too large", ClaimingSide(png, 60000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ReadPngPicture(Span(c.bytes)).isNull());
    }
    EXPECT_TRUE(ReadPngPicture(QStringLiteral("/nonexistent/p.png")).isNull());
}

}  // namespace
}  // namespace zor
