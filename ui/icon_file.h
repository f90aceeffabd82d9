#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <climits>
#include <vector>

namespace zor {

// One picture listed in an icon file's directory.
struct IconFrame {
    int side = 0;  // the directory's width, 0 read as 256
    qsizetype offset = 0;
    qsizetype size = 0;

    friend bool operator==(const IconFrame&, const IconFrame&) = default;
};

// The frames of an icon file that lie wholly inside `bytes`; empty when it is no icon file.
[[nodiscard]] std::vector<IconFrame> ReadIconDirectory(const QByteArray& bytes);

// The PNG frames of the icon file up to `largestSide`, decoded without Qt's image plugins (so
// also on a worker before the application object exists). Empty when the file is missing, too
// large or holds no such frame; frames stored as bitmaps are left to Qt's icon reader.
[[nodiscard]] std::vector<QImage> ReadIconPngFrames(const QString& file, int largestSide = INT_MAX);

}  // namespace zor
