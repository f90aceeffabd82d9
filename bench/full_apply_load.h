#pragma once

#include "macro/tui_macro_set_class.h"
#include "profile/tdm.h"

namespace zor::bench {

inline constexpr int kMacrosPerProfile = 5;
inline constexpr int kStepsPerMacro = 59;

// The heaviest apply the limits allow: every profile marked changed, each with five distinct
// 59-step macros on its buttons 7..11. Can be repeated to mark everything changed again.
void PrepareFullApply(TDM& dm, TuiMacroSetClass& sets);

}  // namespace zor::bench
