/*
 * Looks for the TDM's key under the current user before writing, and stores a negative number as
 * its two's complement DWORD.
 */
#include "profile/active_profile_id.h"

namespace zor {

bool WriteActiveProfileID(ISettingsStore& store, const TDM& dm, std::int32_t profile) {
    if (!store.KeyExists(RegRoot::CurrentUser, dm.RegistryKeyPath())) return false;
    store.WriteDword(RegRoot::CurrentUser, dm.RegistryKeyPath(), kProfileIDValueName,
                     static_cast<std::uint32_t>(profile));
    return true;
}

}  // namespace zor
