#pragma once

#include <QIcon>
#include <QString>

#include "ui/icon_file.h"

namespace zor {

// The largest frame of an icon file a tray ever asks for; bigger ones are not decoded.
inline constexpr int kTrayPictureLargestSide = 64;

// The frames of the icon file up to `largestSide`, each decoded once. Kept small on purpose:
// the monitor stays resident, and an icon at every size costs a quarter of a MiB per 256 px
// frame. Null when the file is missing or holds no usable frame.
[[nodiscard]] QIcon LoadTrayPicture(const QString& file, int largestSide = kTrayPictureLargestSide);

}  // namespace zor
