#pragma once

#include <QString>
#include <cstdint>

#include "profile/profile_records.h"

namespace zor {

// Captions and hints of the 18 button controls, translated through the current dictionary.

// The caption of menu item `id` (a top item below 100, else sub-item id % 100 of id / 100).
[[nodiscard]] QString MenuItemText(std::int32_t id);
// The key name of a single-key entry: its own text, else the key's name.
[[nodiscard]] QString SingleKeyText(const TBUTTONFUNCINFO& entry);
// The whole combination of a combo entry: its own text, else modifiers, key 1 and "+" key 2.
[[nodiscard]] QString ComboKeyText(const TBUTTONFUNCINFO& entry);
// What the control of `entry` shows after item `id` was chosen for it.
[[nodiscard]] QString ButtonCaption(const TBUTTONFUNCINFO& entry, std::int32_t id);
// The menu item a stored entry is shown with.
[[nodiscard]] std::int32_t ShownMenuItem(const TBUTTONFUNCINFO& entry);
// The hint of the control (empty for most functions).
[[nodiscard]] QString ButtonHint(const TBUTTONFUNCINFO& entry);

}  // namespace zor
