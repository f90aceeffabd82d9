// Reading the tray picture: only the small frames of an icon file are decoded.
#include "monitor_app/tray_picture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <vector>

#include "tests/support/temp_env.h"

namespace zor {
namespace {

// One picture to put into a made-up icon file; `valid` spoils only its directory entry, the
// picture's bytes are written either way.
struct Frame {
    int side;
    bool valid = true;  // false: the directory points past the end of the file
};

QByteArray Png(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Appends the lowest `width` bytes, lowest first: 0x0120 with width 2 gives 20 01.
void PutLittleEndian(QByteArray& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// An icon file whose frames are PNG pictures, as the program's own is.
QByteArray IconFile(const std::vector<Frame>& frames) {
    QByteArray head;
    // The six header bytes: a zero word, the type (1 for icons) and the number of frames.
    PutLittleEndian(head, 0, 2);
    PutLittleEndian(head, 1, 2);
    PutLittleEndian(head, static_cast<std::uint32_t>(frames.size()), 2);
    QByteArray body;
    // Picture data starts behind the header and one 16-byte entry per frame, so at 54 for three
    // frames.
    auto offset = static_cast<std::uint32_t>(6 + 16 * frames.size());
    for (const Frame& frame : frames) {
        const QByteArray png = Png(frame.side);
        // The directory has one byte for a side, so 256 does not fit and is written as 0 by the
        // format's convention.
        const auto side = static_cast<std::uint32_t>(frame.side == 256 ? 0 : frame.side);
        PutLittleEndian(head, side, 1);
        PutLittleEndian(head, side, 1);
        PutLittleEndian(head, 0, 2);
        PutLittleEndian(head, 1, 2);
        PutLittleEndian(head, 32, 2);
        PutLittleEndian(head, static_cast<std::uint32_t>(png.size()), 4);
        // One MiB further on lies past the end of these small files, so the entry itself is well
        // formed but its data is not there.
        PutLittleEndian(head, frame.valid ? offset : offset + 0x100000, 4);
        body += png;
        // Moves on for invalid frames too, since their bytes were appended; later entries would
        // otherwise point at the wrong picture.
        offset += static_cast<std::uint32_t>(png.size());
    }
    return head + body;
}

std::vector<int> Sides(const QIcon& icon) {
    std::vector<int> sides;
    for (const QSize& size : icon.availableSizes()) sides.push_back(size.width());
    // Sorted so that the comparison does not depend on the order in which the icon lists its
    // sizes.
    std::sort(sides.begin(), sides.end());
    return sides;
}

TEST(TrayPicture, DecodesOnlyTheFramesATrayCanUse) {
    const test::TempDir folder;
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<int> sides;
    };
    // `sides` is what must be left after loading; an empty list also means that the icon has to be
    // null, not merely without sizes.
    const Case cases[] = {
        {"sizes of the program's picture",
         IconFile({{16}, {24}, {32}, {48}, {256}}),
         {16, 24, 32, 48}},
        {"a frame beyond the end is skipped", IconFile({{16}, {32, false}}), {16}},
        {"only large frames", IconFile({{128}, {256}}), {}},
        {"a PNG file is no icon file", Png(16), {}},
        {"empty", QByteArray(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QString::fromStdString((folder.Path() / "logo.ico").string());
        QFile out(file);
        // Each case reuses the same file name, so the previous content has to be truncated away.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        const QIcon icon = LoadTrayPicture(file);
        EXPECT_EQ(Sides(icon), c.sides);
        EXPECT_EQ(icon.isNull(), c.sides.empty());
    }
    EXPECT_TRUE(LoadTrayPicture(QStringLiteral("/nonexistent/logo.ico")).isNull());
}

// QImageWriter makes the file here, so the test depends on Qt's ico plugin and is skipped where
// that cannot write.
TEST(TrayPicture, BitmapFramesAreReadByTheIconPlugin) {
    const test::TempDir folder;
    const QString file = QString::fromStdString((folder.Path() / "bitmap.ico").string());
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QImageWriter writer(file, "ico");
    if (!writer.canWrite()) GTEST_SKIP() << "no icon image plugin";
    ASSERT_TRUE(writer.write(image));
    EXPECT_EQ(Sides(LoadTrayPicture(file)), std::vector<int>{32});
    // With 16 as the limit the file's single 32 pixel frame is too large, and nothing remains to
    // make an icon of.
    EXPECT_TRUE(LoadTrayPicture(file, 16).isNull());
}

TEST(TrayPicture, DirectoryStopsAtTheEndOfTheBytes) {
    QByteArray bytes = IconFile({{16}, {24}, {32}});
    const std::vector<IconFrame> all = ReadIconDirectory(bytes);
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(all[0].side, 16);
    EXPECT_EQ(all[0].offset, 6 + 3 * 16);
    // Cut after the first frame's data: the others point past the end.
    EXPECT_EQ(ReadIconDirectory(bytes.left(all[0].offset + all[0].size)),
              std::vector<IconFrame>{all[0]});
    // 30 bytes hold the header, the first entry and half of the second. The first entry is
    // complete, but its data would begin at 54, so it is dropped as well.
    EXPECT_TRUE(ReadIconDirectory(bytes.left(6 + 16 + 8)).empty());
    // Byte 2 is the low byte of the type word, which IconFile set to 1; the full directory behind
    // it is unchanged, so the type alone must cause the refusal.
    bytes[2] = 2;  // a cursor file
    EXPECT_TRUE(ReadIconDirectory(bytes).empty());
}

}  // namespace
}  // namespace zor
