#pragma once

#include <cstdint>

#include "platform/settings_store.h"
#include "profile/tdm.h"

namespace zor {

// Writes "ProfileID" (the profile active on the mouse) in the profile key, which is opened
// without creating it; false when the key is missing. Both programs write it, neither reads it.
bool WriteActiveProfileID(ISettingsStore& store, const TDM& dm, std::int32_t profile);

}  // namespace zor
