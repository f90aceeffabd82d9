#pragma once

#include "profile/profile_records.h"
#include "profile/shared_types.h"

namespace zor {

// The button-assignment menu's built-in shortcuts. Each table has 50 rows, zero beyond those
// listed; a getter copies row i for i in 0..49 and leaves `out` untouched otherwise. The tables
// are built on first use, safely from any thread.
inline constexpr int kShortcutTableRows = 50;

void GetBasicShortcut(int i, TCOMBOKEYINFO& out);
void GetAdvancedShortcut(int i, TCOMBOKEYINFO& out);
// nKeyValue1 is the consumer usage of a media key.
void GetMediaKeyCode(int i, THID_CODE_INFO& out);

}  // namespace zor
