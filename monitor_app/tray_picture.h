#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>
#include <cstdint>
#include <vector>

namespace zor {

// The largest frame of an icon file a tray ever asks for; bigger ones are not decoded.
inline constexpr int kTrayPictureLargestSide = 64;

// One picture listed in an icon file's directory.
struct IconFrame {
    int side = 0;  // the directory's width, 0 read as 256
    qsizetype offset = 0;
    qsizetype size = 0;

    friend bool operator==(const IconFrame&, const IconFrame&) = default;
};

// The frames of an icon file that lie wholly inside `bytes`; empty when it is no icon file.
[[nodiscard]] std::vector<IconFrame> ReadIconDirectory(const QByteArray& bytes);

// The frames of the icon file up to `largestSide`, each decoded once. Kept small on purpose:
// the monitor stays resident, and an icon at every size costs a quarter of a MiB per 256 px
// frame. Null when the file is missing or holds no usable frame.
[[nodiscard]] QIcon LoadTrayPicture(const QString& file, int largestSide = kTrayPictureLargestSide);

}  // namespace zor
