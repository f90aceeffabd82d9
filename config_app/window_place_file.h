#pragma once

#include <filesystem>
#include <optional>

#include "config_app/screen_fit.h"

namespace zor {

// Where the window's last place is kept: $XDG_STATE_HOME/zor/zorcfg-window (XDG_STATE_HOME
// defaults to ~/.local/state); empty without
// a home. A place is state, not a setting: no other program reads it.
[[nodiscard]] std::filesystem::path WindowPlacePath();

// The place kept in `file`; none when it is missing, no regular file or not one "X Y SCALE" line.
[[nodiscard]] std::optional<WindowPlace> ReadWindowPlace(const std::filesystem::path& file);
// Replaces `file` with `place` (its folder made 0700); false when that failed.
[[nodiscard]] bool WriteWindowPlace(const std::filesystem::path& file, const WindowPlace& place);

}  // namespace zor
