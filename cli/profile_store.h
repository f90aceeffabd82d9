#pragma once

#include <optional>
#include <string>

#include "profile/tdm.h"

namespace zor {

// Saves an edited profile record as the window saves it: the current profile through the
// manager's record, another slot flagged for the next APPLY; the settings value and its copy in
// the documents folder. A fault of the settings throws (nothing is stored then); a copy that
// cannot be written is returned as the reason, the settings value being stored.
[[nodiscard]] std::optional<std::string> StoreSlot(TDM& dm, int slot,
                                                   const TMouseProfileInfo& info);

// Tells on standard error that `slot` is stored in the settings but its copy was not written.
void ReportPartlySaved(int slot, const std::string& reason);

// A running monitor reloads as after `zorctl apply`; none running is no error.
void TellMonitorToReload(int activeProfile);

}  // namespace zor
