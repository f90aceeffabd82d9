/*
 * Builds the tray icon from the file's PNG frames, and falls back to Qt's icon reader only when
 * they yield nothing.
 */
#include "monitor_app/tray_picture.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace zor {

QIcon LoadTrayPicture(const QString& file, int largestSide) {
    QIcon icon;
    for (const QImage& image : ReadIconPngFrames(file, largestSide)) {
        icon.addPixmap(QPixmap::fromImage(image));
    }
    if (!icon.isNull()) return icon;
    // Bitmap frames: the icon plugin reads them.
    QImageReader reader(file, "ico");
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i)) break;
        const QImage image = reader.read();
        // Only the width is compared, and only after decoding; larger frames are dropped.
        if (!image.isNull() && image.width() <= largestSide) {
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}

}  // namespace zor
