#pragma once

#include "profile/tdm.h"

namespace zor {

// Saves an edited profile record as the window saves it: the current profile through the
// manager's record, another slot flagged for the next APPLY; the settings value and its file.
void StoreSlot(TDM& dm, int slot, const TMouseProfileInfo& info);

// A running monitor reloads as after `zorctl apply`; none running is no error.
void TellMonitorToReload(int activeProfile);

}  // namespace zor
