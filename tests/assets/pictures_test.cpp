// The pictures the windows load, as the build leaves them in the program folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QtEndian>
#include <array>
#include <cstdint>

namespace zor {
namespace {

// Ends in a slash because the callers append a relative path directly.
const QString kPictureDir = QStringLiteral(ZOR_BIN_DIR "/images/0409/");

// The path is relative to kPictureDir, and the size is the exact one in pixels, not a minimum.
struct Expected {
    const char* path;
    QSize size;
};

// The array's length is deduced from the list, so a new picture needs just one more line here.
const std::array kPictures{
    Expected{"background/cfgMainback.png", {1000, 640}},
    Expected{"background/dlg-back.png", {478, 292}},
    Expected{"background/dlg-back-large.png", {640, 500}},
    Expected{"background/about-back.png", {504, 400}},
    Expected{"background/mouse-layout-front.png", {420, 420}},
    Expected{"background/mouse-layout-Side.png", {420, 420}},
    Expected{"background/mouse-layout-Color.png", {420, 420}},
    Expected{"buttons/tabbutton-1.png", {160, 40}},
    Expected{"buttons/tabbutton-2.png", {160, 40}},
    Expected{"buttons/tabbutton-3.png", {160, 40}},
    Expected{"buttons/ProfileButton-1.png", {120, 36}},
    Expected{"buttons/ProfileButton-2.png", {120, 36}},
    Expected{"buttons/ProfileButton-3.png", {120, 36}},
    Expected{"buttons/ButtonAssign-1.png", {180, 28}},
    Expected{"buttons/ButtonAssign-2.png", {180, 28}},
    Expected{"buttons/ButtonAssign-3.png", {180, 28}},
    Expected{"buttons/ok-1.png", {110, 34}},
    Expected{"buttons/ok-2.png", {110, 34}},
    Expected{"buttons/ok-3.png", {110, 34}},
    Expected{"buttons/Button-2.png", {110, 34}},
    Expected{"buttons/Button-3.png", {110, 34}},
    Expected{"buttons/ButtonTool-1.png", {110, 30}},
    Expected{"buttons/ButtonTool-2.png", {110, 30}},
    Expected{"buttons/ButtonTool-3.png", {110, 30}},
    Expected{"buttons/iconstart-2.png", {24, 24}},
    Expected{"buttons/iconstop-2.png", {24, 24}},
    Expected{"buttons/min-1.png", {28, 28}},
    Expected{"buttons/min-2.png", {28, 28}},
    Expected{"buttons/min-3.png", {28, 28}},
    Expected{"buttons/Close-1.png", {28, 28}},
    Expected{"buttons/Close-2.png", {28, 28}},
    Expected{"buttons/Close-3.png", {28, 28}},
    Expected{"controls/Indicator-bar-back.png", {300, 16}},
    Expected{"controls/Indicator-bar-back-sm.png", {160, 12}},
    Expected{"controls/dpi-indicator-x.png", {20, 24}},
    Expected{"controls/dpi-indicator-y.png", {20, 24}},
    Expected{"controls/checkbox-2.png", {18, 18}},
    Expected{"controls/macro-action-item-flag-delay.png", {16, 16}},
    Expected{"controls/macro-action-item-flag-down.png", {16, 16}},
    Expected{"controls/macro-action-item-flag-up.png", {16, 16}},
    Expected{"controls/macro-action-item-mouse-flag-down.png", {16, 16}},
    Expected{"controls/macro-action-item-mouse-flag-up.png", {16, 16}},
    Expected{"controls/scroll-bar-top-button.png", {16, 16}},
    Expected{"controls/scroll-bar-bottom-button.png", {16, 16}},
    Expected{"icons/zor.png", {256, 256}},
};

// Base names only: the test appends "-1.png", "-2.png" and "-3.png", so a button belongs here only
// if all three files exist.
const std::array kStatedButtons{"buttons/tabbutton",    "buttons/ProfileButton",
                                "buttons/ButtonAssign", "buttons/ok",
                                "buttons/ButtonTool",   "buttons/min",
                                "buttons/Close"};

constexpr int kMinCoveragePercent = 20;  // a shape this thin is a broken render
// Serves both as the number of anchors expected and as the bound of their button numbers, which
// run from 0 to 17.
constexpr int kButtonCount = 18;

// A file that is missing or cannot be decoded gives a null image instead of an error, so the tests
// check isNull before they use the result.
QImage Load(const QString& relative) {
    return QImage(kPictureDir + relative);
}

TEST(Pictures, EveryRequestedPictureHasItsSizeAndIsNotBlank) {
    for (const Expected& e : kPictures) {
        SCOPED_TRACE(e.path);
        const QImage image = Load(e.path);
        // Fatal, so the first picture that does not load ends the test and the ones after it are
        // not looked at; the trace above names it.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), e.size);
        qsizetype opaque = 0;
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Counts each pixel that is not fully transparent, so soft edges and glows add to
                // the coverage.
                if (qAlpha(pixel) > 0) ++opaque;
                // The whole value including alpha goes into the set, so one colour at two
                // opacities counts as two.
                colours.insert(pixel);
            }
        // Compares the share in whole numbers, without a division that would round. A 110 by 34
        // button has 3740 pixels; times 20 that is 74800, so at least 748 pixels must be visible.
        EXPECT_GE(opaque * 100, qsizetype{image.width()} * image.height() * kMinCoveragePercent);
        // A flat shape in one colour on an empty background has just two values and fails here.
        EXPECT_GT(colours.size(), 2);
    }
}

TEST(Pictures, ButtonStatesLookDifferent) {
    for (const char* base : kStatedButtons) {
        SCOPED_TRACE(base);
        const QImage normal = Load(QString(base) + "-1.png");
        const QImage hot = Load(QString(base) + "-2.png");
        const QImage down = Load(QString(base) + "-3.png");
        ASSERT_FALSE(normal.isNull() || hot.isNull() || down.isNull());
        EXPECT_NE(normal, hot);
        EXPECT_NE(hot, down);
        // The third pair needs its own check: two pictures can both differ from the hot one and
        // still be equal to each other.
        EXPECT_NE(normal, down);
    }
    // The two pictures of each pair below have the same size in kPictures, so only their content
    // can tell them apart.
    EXPECT_NE(Load("controls/dpi-indicator-x.png"), Load("controls/dpi-indicator-y.png"));
    EXPECT_NE(Load("controls/macro-action-item-flag-down.png"),
              Load("controls/macro-action-item-flag-up.png"));
    EXPECT_NE(Load("controls/macro-action-item-mouse-flag-down.png"),
              Load("controls/macro-action-item-mouse-flag-up.png"));
    EXPECT_NE(Load("controls/scroll-bar-top-button.png"),
              Load("controls/scroll-bar-bottom-button.png"));
}

// Reads two bytes, the low one first, so 01 00 gives 1. The position need not be aligned, but
// nothing checks it against the end of the data: callers compare the size first.
std::uint16_t U16(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<std::uint16_t>(data.constData() + at);
}

// The same for four bytes, with the same duty on the caller.
std::uint32_t U32(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(data.constData() + at);
}

// Walks the ICO layout: a header of 6 bytes, then one entry of 16 bytes per picture, each giving
// the length and position of its image data.
TEST(Pictures, LogoIconIsAnIcoOfPngEntries) {
    constexpr qsizetype kDirSize = 6;
    constexpr qsizetype kEntrySize = 16;
    constexpr int kFullSize = 256;
    const QByteArray kPngSignature = QByteArray::fromHex("89504e470d0a1a0a");

    QFile file(kPictureDir + "icons/logo.ico");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    // Has to come before the three header reads, which reach up to byte 5.
    ASSERT_GE(ico.size(), kDirSize);
    EXPECT_EQ(U16(ico, 0), 0);
    EXPECT_EQ(U16(ico, 2), 1);
    const int count = U16(ico, 4);
    ASSERT_GE(count, 1);
    // Makes sure that the whole entry table is there before the loop reads it: three entries need
    // 6 + 48 = 54 bytes.
    ASSERT_GE(ico.size(), kDirSize + kEntrySize * count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const qsizetype entry = kDirSize + kEntrySize * i;
        // The side is stored in one byte, so 256 does not fit and is written as 0. The cast
        // matters where char is signed: a side of 128 would otherwise read as -128.
        const int side = static_cast<std::uint8_t>(ico[entry]) == 0
                             ? kFullSize
                             : static_cast<std::uint8_t>(ico[entry]);
        const qsizetype length = U32(ico, entry + 8);
        // Counted from the start of the file, not from the entry. The check below it keeps mid()
        // from returning a shortened picture.
        const qsizetype offset = U32(ico, entry + 12);
        ASSERT_LE(offset + length, ico.size());
        const QByteArray png = ico.mid(offset, length);
        EXPECT_TRUE(png.startsWith(kPngSignature));
        const QImage image = QImage::fromData(png, "PNG");
        ASSERT_FALSE(image.isNull());
        // Only the width byte was read, so this also requires the picture to be square.
        EXPECT_EQ(image.size(), QSize(side, side));
    }
}

TEST(Pictures, EachButtonAnchorSitsOnTheMouse) {
    QFile file(kPictureDir + "button_anchors.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A file that is not valid JSON, or has no "anchors" array, ends up as an empty array and is
    // caught by the size check.
    const QJsonArray anchors = QJsonDocument::fromJson(file.readAll())["anchors"].toArray();
    ASSERT_EQ(anchors.size(), kButtonCount);
    QSet<int> buttons;
    for (const QJsonValue& value : anchors) {
        const QJsonObject anchor = value.toObject();
        // A missing number becomes -1 and fails the range check; the usual default of 0 would pass
        // for a real button.
        const int button = anchor["button"].toInt(-1);
        SCOPED_TRACE(button);
        EXPECT_TRUE(button >= 0 && button < kButtonCount);
        buttons.insert(button);
        const QImage picture = Load("background/" + anchor["picture"].toString());
        ASSERT_FALSE(picture.isNull());
        const QPoint at(anchor["x"].toInt(-1), anchor["y"].toInt(-1));
        // Must come before the pixel is read, since a position outside the picture has none. A
        // missing coordinate is -1 and fails here as well.
        ASSERT_TRUE(picture.rect().contains(at));
        EXPECT_EQ(qAlpha(picture.pixel(at)), 255);  // on the body, not on the glow around it
    }
    // With 18 anchors and numbers limited to 0 to 17, 18 different values mean that each button
    // has exactly one anchor.
    EXPECT_EQ(buttons.size(), kButtonCount);
}

TEST(Pictures, StyleSheetIsInstalledWithBalancedBlocks) {
    QFile file(QStringLiteral(ZOR_BIN_DIR "/style/zor.qss"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sheet = file.readAll();
    int depth = 0;
    // Depth may only swing between 0 and 1: a closing brace too early gives -1, and a block opened
    // inside another gives 2. Braces in comments or strings are counted too.
    for (const char c : sheet) {
        if (c == '{') ++depth;
        if (c == '}') --depth;
        ASSERT_GE(depth, 0);
        ASSERT_LE(depth, 1);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_TRUE(sheet.contains("QToolTip"));
}

}  // namespace
}  // namespace zor
