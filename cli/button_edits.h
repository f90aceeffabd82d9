#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/setting_edits.h"
#include "config_core/button_assignment.h"

namespace zor {

// `zorctl button BUTTON FUNCTION [DATA...]` on a profile's entries: BUTTON 1..18 as `show`
// numbers them, FUNCTION a menu caption (its words may stand apart: `single key A`), DATA what
// the item's dialog would capture. The window's guards refuse with its messages. A macro is
// looked up in the current macro set of `sets`.
[[nodiscard]] std::optional<EditError> EditButton(ButtonEntries entries, TuiMacroSetClass& sets,
                                                  const std::vector<std::string>& words);

}  // namespace zor
