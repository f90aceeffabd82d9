#pragma once

#include <optional>
#include <vector>

#include "hook/macro_key_hook.h"

namespace zor {

// The keys pressed on the X11 desktop until Escape, as the macro recorder lists them; nullopt,
// after saying why, without a display or the hook library.
[[nodiscard]] std::optional<std::vector<TMACROKEYHOOK>> RecordKeysUntilEscape();

}  // namespace zor
