#include "ui/picture_preload.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <filesystem>
#include <vector>

#include "tests/support/temp_env.h"

namespace zor {
namespace {

[[nodiscard]] QString ToQString(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray(path.c_str()));
}

void WritePng(const QString& path, const QColor& color, int side = 4) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

[[nodiscard]] QByteArray PngBytes(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An icon file holding one PNG picture per side, as icon editors write them.
[[nodiscard]] QByteArray IconFile(const std::vector<int>& sides) {
    constexpr int kHeaderSize = 6;
    constexpr int kEntrySize = 16;
    constexpr quint16 kIconType = 1;
    constexpr quint16 kPlanes = 1;
    constexpr quint16 kBitsPerPixel = 32;
    const auto u16 = [](QByteArray& out, quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    const auto u32 = [](QByteArray& out, quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    QByteArray head;
    QByteArray data;
    u16(head, 0);
    u16(head, kIconType);
    u16(head, static_cast<quint16>(sides.size()));
    const int dataStart = kHeaderSize + kEntrySize * static_cast<int>(sides.size());
    for (const int side : sides) {
        const QByteArray png = PngBytes(side);
        head.append(static_cast<char>(side));
        head.append(static_cast<char>(side));
        head.append(2, '\0');  // no palette, reserved
        u16(head, kPlanes);
        u16(head, kBitsPerPixel);
        u32(head, static_cast<quint32>(png.size()));
        u32(head, static_cast<quint32>(dataStart + data.size()));
        data += png;
    }
    return head + data;
}

class PicturePreloadTest : public ::testing::Test {
protected:
    test::TempDir dir;
    const QString english = ToQString(dir.Path()) + "/0409";
    const QString chinese = ToQString(dir.Path()) + "/0804";
};

// The window's pictures are decoded on a worker; the database takes them instead of reading the
// files, in either language's folder, and a picture nobody could read stays out. The later ones
// come apart from the first.
TEST_F(PicturePreloadTest, DecodedPicturesAreTakenInsteadOfTheFiles) {
    WritePng(english + "/buttons/Close-1.png", Qt::red);
    WritePng(chinese + "/background/back.png", Qt::blue);
    WritePng(english + "/glass.png", QColor(0, 0, 0, 128));
    WritePng(english + "/side.png", Qt::green);
    PicturePreload preload({{english, "BUTTONS", "close-1.png"},
                            {english, "", "missing.png"},
                            {english, "", "glass.png"},
                            {chinese, "background", "back.png"}},
                           {{english, "", "side.png"}});
    std::vector<TuiImageData> decoded = preload.Take();
    ASSERT_EQ(decoded.size(), 3U);
    const std::vector<TuiImageData> later = preload.TakeLater();
    ASSERT_EQ(later.size(), 1U);
    EXPECT_EQ(later[0].Image.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_TRUE(preload.TakeLater().empty());
    // Each in the format a pixmap keeps, so none is converted on the UI thread: a picture with
    // an alpha channel that is opaque everywhere loses the channel.
    for (const TuiImageData& entry : decoded) {
        EXPECT_EQ(entry.Image.format(), entry.ImageName == "glass.png"
                                            ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_RGB32)
            << entry.ImageName.toStdString();
    }
    EXPECT_TRUE(preload.Take().empty());
    // The files change after decoding: what is shown is what was decoded, not read again.
    WritePng(english + "/buttons/Close-1.png", Qt::yellow);
    WritePng(chinese + "/background/back.png", Qt::yellow);

    TImageDataBase db(english);
    db.Prime(std::move(decoded));
    QImage target;
    db.AssignIMAGE(target, "Close-1.png", "buttons");
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::red));
    db.AssignIMAGE(target, "glass.png");
    EXPECT_EQ(target.pixelColor(0, 0), QColor(0, 0, 0, 128));
    db.SetImageBasePath(chinese);
    db.AssignIMAGE(target, "back.png", "background");
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::blue));
    db.AssignIMAGE(target, "missing.png");
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::blue));  // left as it was
}

TEST_F(PicturePreloadTest, IconFileGivesEveryPictureItHolds) {
    ASSERT_TRUE(QDir().mkpath(english));
    const QString icon = english + "/logo.ico";
    QFile file(icon);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write(IconFile({16, 32, 48})), 0);
    file.close();

    PicturePreload preload({}, {}, icon);
    const std::vector<QImage> frames = preload.TakeIconFrames();
    ASSERT_EQ(frames.size(), 3U);
    EXPECT_EQ(frames[0].size(), QSize(16, 16));
    EXPECT_EQ(frames[2].size(), QSize(48, 48));
    EXPECT_TRUE(preload.TakeIconFrames().empty());

    PicturePreload missing({}, {}, english + "/none.ico");
    EXPECT_TRUE(missing.TakeIconFrames().empty());
}

}  // namespace
}  // namespace zor
