#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <utility>
#include <vector>

namespace zor {

// Reads a picture by the format its name says, else by its content. Letting Qt guess from the
// start loads every image plugin and its libraries, which costs more than the decoding.
[[nodiscard]] QImage ReadPictureFile(const QString& path);

// One loaded picture of the image database.
struct TuiImageData {
    QString ImageName;  // the file name requested: the cache key
    QString ImagePath;  // the file it was loaded from
    QImage Image;
};

// Finds pictures by file name below a base folder (one folder per language), loads each name
// once and hands out copies. Qt's images share their data, so a copy costs no pixels.
//
// Pictures are outside input: a missing, unreadable or empty picture changes nothing and is not
// cached. Where a path does not exist as written, its parts are matched without regard to case,
// as the requests mix "buttons" and "Buttons". Use from the UI thread only.
class TImageDataBase {
public:
    // Base folder: the program folder (throws std::filesystem::filesystem_error when it cannot
    // be resolved).
    // Reads one picture file; a null image when it gives none.
    using PictureReader = QImage (*)(const QString& path);

    TImageDataBase();
    explicit TImageDataBase(const QString& APath, PictureReader reader = &ReadPictureFile);
    TImageDataBase(const TImageDataBase&) = delete;
    TImageDataBase& operator=(const TImageDataBase&) = delete;

    // Stores APath with a trailing "/" and empties the cache.
    void SetImageBasePath(const QString& APath);
    [[nodiscard]] const QString& ImageDBPath() const { return FBasePath; }
    // The cache, in load order.
    [[nodiscard]] const std::vector<TuiImageData>& IMGDB() const { return FIMGDB; }
    // Empties the cache into the result.
    [[nodiscard]] std::vector<TuiImageData> TakeIMGDB() { return std::exchange(FIMGDB, {}); }

    // "EMPTY" clears the target. A cached name is used whatever the folders say; otherwise the
    // file is AImagePath + AImageName, or base folder [+ AImageSubPath + "/"] + AImageName.
    // A picture that cannot be loaded leaves the target as it was.
    void AssignIMAGE(QImage& ATargetImage, const QString& AImageName,
                     const QString& AImageSubPath = {}, const QString& AImagePath = {});
    // For widgets; like every QPixmap it needs the QGuiApplication.
    void AssignIMAGE(QPixmap& ATargetImage, const QString& AImageName,
                     const QString& AImageSubPath = {}, const QString& AImagePath = {});

    // The cached picture, or the file AImagePath + AImageName (or base folder + AImageName)
    // loaded into the cache; a null image when nothing could be loaded. The result shares its
    // pixels with the cache until either is written to.
    [[nodiscard]] QImage IMAGE(const QString& AImageName, const QString& AImagePath = {});

    // Pictures decoded elsewhere (a worker, while the window is built), by the file each came
    // from: a later load of that file takes the picture instead of reading it again. They stay
    // across SetImageBasePath, so a language's folder can be decoded ahead too.
    void Prime(std::vector<TuiImageData> decoded);

    static constexpr auto kEmptyImageName = "EMPTY";

private:
    [[nodiscard]] const TuiImageData* Find(const QString& AImageName) const;
    // The cached or newly loaded picture; nullptr when the file gives no picture.
    const TuiImageData* Lookup(const QString& AImageName, const QString& AFileName);

    QString FBasePath;
    std::vector<TuiImageData> FIMGDB;
    QHash<QString, QImage> FPrimed;  // by the file's path
    PictureReader FReader;
};

// The database of the whole process, created on first use with the base folder "images/0409"
// below the program folder, and kept until the program ends. The configuration program points
// it at the current language's folder with SetImageBasePath.
[[nodiscard]] TImageDataBase& ImageDataBase();

}  // namespace zor
