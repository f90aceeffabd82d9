/*
 * Finds pictures by name and caches them. AssignIMAGE and IMAGE build a file name for Lookup,
 * which asks the cache first, then resolves the path without regard to case, then takes a primed
 * picture or calls the reader. The cache is keyed by the requested name alone, so the folder
 * matters only when a name is first loaded, and SetImageBasePath must empty the cache for a new
 * folder to take effect.
 */
#include "ui/image_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

#include "platform/folders.h"

namespace zor {

namespace {

constexpr QChar kSeparator = u'/';
constexpr auto kDefaultLanguageFolder = "images/0409";

[[nodiscard]] QString ProgramFolderName() {
    return QFile::decodeName(QByteArray(ProgramFolder().c_str()));
}

// Below `resolved` (empty or ending with "/"), the first existing path whose parts match
// parts[index..] (at least one). A part that exists as written is taken as it is; any other is
// matched without regard to case, trying the entries in name order. Empty when none matches.
[[nodiscard]] QString ResolveIgnoringCase(const QString& resolved, const QStringList& parts,
                                          qsizetype index) {
    const QString& part = parts[index];
    const bool last = index + 1 == parts.size();
    // Tries one name for this part. The last part only has to exist; an earlier one must also lead
    // to a match for all the parts after it.
    const auto descend = [&](const QString& name) -> QString {
        const QString next = resolved + name;
        if (last) return QFileInfo::exists(next) ? next : QString();
        return ResolveIgnoringCase(next + kSeparator, parts, index + 1);
    };
    // "." and ".." are passed through here because the listing below leaves them out.
    if (part == u"." || part == u".." || QFileInfo::exists(resolved + part)) return descend(part);
    // An empty prefix is the start of a relative path: the current folder is listed, but the
    // result gets no "./" in front.
    const QDir folder(resolved.isEmpty() ? QStringLiteral(".") : resolved);
    const QStringList entries = folder.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) != 0) continue;
        // A matching folder that lacks the rest does not end the search. If only Img of the
        // folders IMG and Img holds a.png, a request for img/a.png fails in IMG and goes on to
        // Img.
        if (QString found = descend(entry); !found.isEmpty()) return found;
    }
    return {};
}

// The path as written when it exists; otherwise the first one that matches it part by part
// without regard to case, as on the file systems the picture names were chosen for.
[[nodiscard]] QString ResolveIgnoringCase(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    const QStringList parts = path.split(kSeparator, Qt::SkipEmptyParts);
    if (parts.isEmpty()) return {};
    const QString root = path.startsWith(kSeparator) ? QString(kSeparator) : QString();
    return ResolveIgnoringCase(root, parts, 0);
}

}  // namespace

TImageDataBase::TImageDataBase() : TImageDataBase(ProgramFolderName()) {}

TImageDataBase::TImageDataBase(const QString& APath, PictureReader reader) : FReader(reader) {
    SetImageBasePath(APath);
}

void TImageDataBase::SetImageBasePath(const QString& APath) {
    FBasePath = APath;
    if (!FBasePath.endsWith(kSeparator)) FBasePath += kSeparator;
    FIMGDB.clear();
}

void TImageDataBase::AssignIMAGE(QImage& ATargetImage, const QString& AImageName,
                                 const QString& AImageSubPath, const QString& AImagePath) {
    if (AImageName == QLatin1String(kEmptyImageName)) {
        ATargetImage = QImage();
        return;
    }
    QString fileName;
    // AImagePath is joined as given, so it must bring its own trailing "/"; AImageSubPath is
    // ignored in that case.
    if (!AImagePath.isEmpty()) {
        fileName = AImagePath + AImageName;
    } else {
        fileName = FBasePath;
        if (!AImageSubPath.isEmpty()) fileName += AImageSubPath + kSeparator;
        fileName += AImageName;
    }
    if (const TuiImageData* entry = Lookup(AImageName, fileName)) ATargetImage = entry->Image;
}

void TImageDataBase::AssignIMAGE(QPixmap& ATargetImage, const QString& AImageName,
                                 const QString& AImageSubPath, const QString& AImagePath) {
    if (AImageName == QLatin1String(kEmptyImageName)) {
        ATargetImage = QPixmap();
        return;
    }
    // Starts null, so that after the call it tells whether a picture was found and the target may
    // be replaced.
    QImage image;
    AssignIMAGE(image, AImageName, AImageSubPath, AImagePath);
    if (!image.isNull()) ATargetImage = QPixmap::fromImage(image);
}

QImage TImageDataBase::IMAGE(const QString& AImageName, const QString& AImagePath) {
    const QString fileName = (AImagePath.isEmpty() ? FBasePath : AImagePath) + AImageName;
    const TuiImageData* entry = Lookup(AImageName, fileName);
    return entry != nullptr ? entry->Image : QImage();
}

void TImageDataBase::Prime(std::vector<TuiImageData> decoded) {
    for (TuiImageData& entry : decoded) {
        if (entry.Image.isNull()) continue;
        // Lookup searches by the resolved path, so ImagePath has to be spelled exactly as
        // ResolveIgnoringCase returns it.
        FPrimed.insert(entry.ImagePath, std::move(entry.Image));
    }
}

const TuiImageData* TImageDataBase::Find(const QString& AImageName) const {
    for (const TuiImageData& entry : FIMGDB) {
        if (entry.ImageName == AImageName) return &entry;
    }
    return nullptr;
}

// The result points into FIMGDB, and the next load or a new base path may invalidate it. Callers
// copy the image out at once and keep no pointer.
const TuiImageData* TImageDataBase::Lookup(const QString& AImageName, const QString& AFileName) {
    if (const TuiImageData* cached = Find(AImageName)) return cached;
    const QString path = ResolveIgnoringCase(AFileName);
    if (path.isEmpty()) return nullptr;
    // The primed picture is copied, not removed, so it can serve again after the cache was
    // emptied.
    if (const auto primed = FPrimed.constFind(path); primed != FPrimed.constEnd()) {
        FIMGDB.push_back({AImageName, path, primed.value()});
        return &FIMGDB.back();
    }
    if (!QFileInfo(path).isFile()) return nullptr;
    QImage image = FReader(path);
    if (image.width() <= 0 || image.height() <= 0) return nullptr;
    FIMGDB.push_back({AImageName, path, std::move(image)});
    return &FIMGDB.back();
}

namespace {

[[nodiscard]] QByteArray FormatByName(const QString& path) {
    return QFileInfo(path).suffix().toLower().toLatin1();
}

}  // namespace

QImage ReadPictureFile(const QString& path) {
    QImageReader reader(path, FormatByName(path));
    // With detection off only the suffix's format is tried. A PNG named a.jpg therefore gives a
    // null image here and is read by the second attempt, which looks at the content.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    return image.isNull() ? QImage(path) : image;
}

TImageDataBase& ImageDataBase() {
    // The folder is determined on the first call only. If that throws, no instance exists yet and
    // the next call tries again.
    static TImageDataBase instance(ProgramFolderName() + kSeparator +
                                   QLatin1String(kDefaultLanguageFolder));
    return instance;
}

}  // namespace zor
