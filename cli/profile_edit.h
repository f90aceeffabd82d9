#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/setting_edits.h"
#include "profile/tdm.h"

namespace zor {

// The options every profile edit takes: `--profile N` (0-based, as select-profile) and
// `--apply` where the command writes the mouse.
struct ProfileEditOptions {
    std::optional<int> profile;
    bool apply = false;
    std::vector<std::string> words;  // what is not an option
};

// nullopt after telling what is wrong on standard error.
[[nodiscard]] std::optional<ProfileEditOptions> ParseProfileEditOptions(
    const std::string& command, const std::vector<std::string>& args, bool applyAllowed);

[[nodiscard]] std::string ProfileName(int slot);

using ProfileEdit =
    std::function<std::optional<EditError>(TDM& dm, int slot, TMouseProfileInfo& info)>;
using StoredReport = std::function<void(int slot, const TMouseProfileInfo& info)>;

// Runs `edit` on the stored record of the chosen profile and stores the result as the window
// saves it; `report` says what was stored (default "Stored PROFILEn"). Then the running programs
// reload or, with --apply, the mouse is written (`levelOnly`: only the active profile's DPI
// levels, at once, as the level radio does). Returns the exit code.
[[nodiscard]] int EditStoredProfile(const ProfileEditOptions& options, const ProfileEdit& edit,
                                    bool levelOnly = false, const StoredReport& report = {});

}  // namespace zor
