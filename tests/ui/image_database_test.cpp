/*
 * Checks how TImageDataBase finds, loads and caches pictures, using small one-colour PNG files in
 * a temporary folder. Each picture's colour tells which file it came from, so a test writes files
 * of the same name in different colours and looks at what arrives in the target. The cache is
 * observed through IMGDB(), whose entries hold the name asked for, the path found and the image.
 * The last test looks at the process-wide instance instead.
 */
#include "ui/image_database.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

// Not the size of the 1 x 1 target below, so the size also shows whether a picture was loaded.
constexpr int kWidth = 4;
constexpr int kHeight = 3;

[[nodiscard]] QString ToQString(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray(path.c_str()));
}

// As names, so that a failure prints them.
[[nodiscard]] std::string ColorOf(const QImage& image) {
    return image.pixelColor(0, 0).name().toStdString();
}

// The name has the form #rrggbb and leaves out alpha, so these comparisons see the colour only.
[[nodiscard]] std::string Name(Qt::GlobalColor color) {
    return QColor(color).name().toStdString();
}

class ImageDataBaseTest : public ::testing::Test {
protected:
    // A small PNG of one colour at base/relative.
    void WritePng(const QString& relative, Qt::GlobalColor color) {
        // Plain joining, so a relative path may also climb out of base, as "../0407/" does to
        // reach a sibling folder.
        const QString path = base + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QImage image(kWidth, kHeight, QImage::Format_ARGB32);
        image.fill(color);
        // The format is given explicitly because a file named EMPTY has no suffix to tell it.
        ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
    }

    void WriteBytes(const QString& relative, const QByteArray& bytes) {
        QFile file(base + relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Must stay above `base`: members are initialised in the order of declaration, and base is
    // built from this path.
    test::TempDir dir;
    const QString base = ToQString(dir.Path()) + "/0409/";
    // Starts as one black pixel, a colour that none of the test files use, so a target left
    // untouched can be told from one that was filled or cleared.
    QImage target = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::black);
        return image;
    }();
};

TEST_F(ImageDataBaseTest, NameIsTheCacheKeyWhateverTheFolder) {
    WritePng("buttons/ok-1.png", Qt::red);
    WritePng("controls/ok-1.png", Qt::blue);
    TImageDataBase db(base);

    db.AssignIMAGE(target, "ok-1.png", "buttons");
    EXPECT_EQ(ColorOf(target), Name(Qt::red));
    WritePng("buttons/ok-1.png", Qt::green);  // loaded once: a later change is not seen
    db.AssignIMAGE(target, "ok-1.png", "controls");
    EXPECT_EQ(ColorOf(target), Name(Qt::red));
    // IMAGE looks in the same cache by name, so the folder given here does not bring up the blue
    // file.
    EXPECT_EQ(ColorOf(db.IMAGE("ok-1.png", base + "controls/")), Name(Qt::red));

    ASSERT_EQ(db.IMGDB().size(), 1u);
    EXPECT_EQ(db.IMGDB()[0].ImageName, "ok-1.png");
    // The path stays that of the first load, though "controls" was asked for later.
    EXPECT_EQ(db.IMGDB()[0].ImagePath, base + "buttons/ok-1.png");
    // The name is compared with case.
    db.AssignIMAGE(target, "OK-1.png", "controls");
    EXPECT_EQ(ColorOf(target), Name(Qt::blue));
    EXPECT_EQ(db.IMGDB().size(), 2u);
}

TEST_F(ImageDataBaseTest, BasePathGetsASeparatorAndChangingItEmptiesTheCache) {
    WritePng("buttons/ok-1.png", Qt::red);
    const QString other = ToQString(dir.Path()) + "/0407";
    WritePng("../0407/buttons/ok-1.png", Qt::blue);

    // chopped(1) drops the final slash, which the database has to put back.
    TImageDataBase db(base.chopped(1));
    EXPECT_EQ(db.ImageDBPath(), base);
    db.AssignIMAGE(target, "ok-1.png", "buttons");
    ASSERT_EQ(db.IMGDB().size(), 1u);
    EXPECT_EQ(db.IMGDB()[0].ImagePath, base + "buttons/ok-1.png");

    // The same name exists in both folders. If the cache outlived the change, the red picture of
    // 0409 would still be given below.
    db.SetImageBasePath(other);
    EXPECT_EQ(db.ImageDBPath(), other + "/");
    EXPECT_TRUE(db.IMGDB().empty());
    db.AssignIMAGE(target, "ok-1.png", "buttons");
    EXPECT_EQ(ColorOf(target), Name(Qt::blue));

    db.SetImageBasePath(base);
    EXPECT_EQ(db.ImageDBPath(), base);  // no second separator
}

TEST_F(ImageDataBaseTest, ExplicitPathReplacesBaseAndSubFolder) {
    WritePng("elsewhere/pic.png", Qt::green);
    WritePng("buttons/pic.png", Qt::red);
    TImageDataBase db(base);
    // With the fourth argument given, "buttons" plays no part: the red file there is passed over.
    db.AssignIMAGE(target, "pic.png", "buttons", base + "elsewhere/");
    EXPECT_EQ(ColorOf(target), Name(Qt::green));
    ASSERT_EQ(db.IMGDB().size(), 1u);
    EXPECT_EQ(db.IMGDB()[0].ImagePath, base + "elsewhere/pic.png");
}

TEST_F(ImageDataBaseTest, EmptyClearsTheTargetEvenWhenSuchAFileExists) {
    // Real files bear this name, so a null target shows that the name itself is special. A load
    // would have given red, and a failed one would have left the target as it was.
    WritePng("EMPTY", Qt::red);
    WritePng("buttons/EMPTY", Qt::red);
    TImageDataBase db(base);
    db.AssignIMAGE(target, "EMPTY");
    EXPECT_TRUE(target.isNull());

    // Given a size so that it is not null beforehand; otherwise the check below would prove
    // nothing.
    QPixmap pixmap(2, 2);
    db.AssignIMAGE(pixmap, "EMPTY", "buttons");
    EXPECT_TRUE(pixmap.isNull());
    EXPECT_TRUE(db.IMGDB().empty());
}

TEST_F(ImageDataBaseTest, UnloadablePictureLeavesTargetAndCacheAlone) {
    WriteBytes("buttons/garbage.png", "not a picture at all");
    WriteBytes("buttons/zero.png", {});
    WriteBytes("buttons/truncated.png", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
    // A folder with a picture's name: the path exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(base + "buttons/folder.png"));
    TImageDataBase db(base);
    // One target serves all the names, and it must still be the black pixel after each. IMAGE
    // reports the same failures with a null image.
    for (const char* name :
         {"missing.png", "garbage.png", "zero.png", "truncated.png", "folder.png"}) {
        db.AssignIMAGE(target, name, "buttons");
        EXPECT_EQ(target.size(), QSize(1, 1)) << name;
        EXPECT_EQ(ColorOf(target), Name(Qt::black)) << name;
        EXPECT_TRUE(db.IMAGE(name, base + "buttons/").isNull()) << name;
    }
    EXPECT_TRUE(db.IMGDB().empty());

    // Failures are not remembered.
    WritePng("buttons/missing.png", Qt::red);
    db.AssignIMAGE(target, "missing.png", "buttons");
    EXPECT_EQ(ColorOf(target), Name(Qt::red));
    EXPECT_EQ(db.IMGDB().size(), 1u);
}

TEST_F(ImageDataBaseTest, PathPartsMatchWithoutCaseWhenNotFoundAsWritten) {
    // The two folders differ only in case, so this test needs a file system that tells case apart.
    // "BUTTONS" matches neither as written, and only "buttons" holds the close picture.
    WritePng("buttons/Close-1.png", Qt::red);
    WritePng("Buttons/x.png", Qt::blue);
    TImageDataBase db(base);
    db.AssignIMAGE(target, "close-1.png", "BUTTONS");
    EXPECT_EQ(ColorOf(target), Name(Qt::red));
    ASSERT_EQ(db.IMGDB().size(), 1u);
    // The entry keeps the name as asked for, which is the cache key, but the path as it is spelled
    // on disk.
    EXPECT_EQ(db.IMGDB()[0].ImageName, "close-1.png");
    EXPECT_EQ(db.IMGDB()[0].ImagePath, base + "buttons/Close-1.png");
    // A folder that exists as written is taken as it is.
    db.AssignIMAGE(target, "x.png", "Buttons");
    EXPECT_EQ(ColorOf(target), Name(Qt::blue));
}

TEST_F(ImageDataBaseTest, ImageLoadsFromTheBaseFolderIntoTheCache) {
    WritePng("logo.png", Qt::green);
    WritePng("sub/logo.png", Qt::red);
    TImageDataBase db(base);
    const QImage loaded = db.IMAGE("logo.png");
    EXPECT_EQ(loaded.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(ColorOf(loaded), Name(Qt::green));
    // Equal cache keys mean that both images share the same pixel data, so the second call
    // returned the cached picture and did not decode the file again.
    EXPECT_EQ(db.IMAGE("logo.png").cacheKey(), db.IMGDB()[0].Image.cacheKey());

    QPixmap pixmap;
    // The pixmap overload uses the same cache: the green picture comes back although sub/logo.png
    // is red.
    db.AssignIMAGE(pixmap, "logo.png", "sub");
    EXPECT_EQ(pixmap.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(ColorOf(pixmap.toImage()), Name(Qt::green));
}

// The path check holds only as long as nothing earlier in the process has given the shared
// instance another base folder.
TEST(ImageDataBaseInstanceTest, ProcessWideInstanceStartsInTheEnglishFolder) {
    TImageDataBase& db = ImageDataBase();
    EXPECT_EQ(&db, &ImageDataBase());
    EXPECT_EQ(db.ImageDBPath(), ToQString(ProgramFolder()) + "/images/0409/");
}

}  // namespace
}  // namespace zor
