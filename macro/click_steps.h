#pragma once

#include "macro/tui_actions_class.h"
#include "profile/macro_records.h"

namespace zor {

// A press and its release as the step tools insert them: with a short pause between when the
// macro adds delays. No click goes in once the macro would reach the limit.
inline constexpr int kMouseActionStepLimit = 60;
inline constexpr int kMouseActionDelayMs = 10;

// Inserts `press`, the pause when `autoDelay`, and `release` after step `after`; false, with
// nothing inserted, at the limit.
bool InsertClick(TuiActionsClass& actions, const TMACROKEY& press, const TMACROKEY& release,
                 bool autoDelay, int after);

}  // namespace zor
