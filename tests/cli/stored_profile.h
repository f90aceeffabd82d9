#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/file_settings_store.h"
#include "platform/folders.h"
#include "profile/tdm.h"
#include "tests/support/fixed_clock.h"

namespace zor::test {

// A profile as zorctl stored it in this HOME, read back through the profile manager.
inline std::unique_ptr<TMouseProfileInfo> StoredProfile(int slot) {
    const XdgUserFolders folders;
    FileSettingsStore store(folders.SettingsBase());
    const FixedClock clock{std::chrono::system_clock::time_point{}};
    const IniFile config;
    TDM dm(TDMServices{store, folders, clock, config});
    auto info = std::make_unique<TMouseProfileInfo>();
    EXPECT_TRUE(dm.ReadProfileInfo(*info, slot));
    return info;
}

using ProfileBytes = std::vector<std::uint8_t>;

inline ProfileBytes BytesOfProfile(const TMouseProfileInfo& info) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&info);
    return {p, p + sizeof info};
}

// The stored records of all five profiles, to compare before and after a command.
inline std::array<ProfileBytes, kProfileCount> AllStoredProfiles() {
    std::array<ProfileBytes, kProfileCount> all;
    for (int slot = 0; slot < kProfileCount; ++slot)
        all[slot] = BytesOfProfile(*StoredProfile(slot));
    return all;
}

}  // namespace zor::test
