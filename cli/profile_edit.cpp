#include "cli/profile_edit.h"

#include <iostream>
#include <memory>

#include "cli/device_commands.h"
#include "cli/exit_codes.h"
#include "cli/profile_store.h"
#include "cli/session.h"

namespace zor {

std::optional<ProfileEditOptions> ParseProfileEditOptions(const std::string& command,
                                                          const std::vector<std::string>& args,
                                                          bool applyAllowed) {
    ProfileEditOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--profile") {
            const std::string value = i + 1 < args.size() ? args[++i] : std::string();
            if (value.size() != 1 || value[0] < '0' || value[0] > '4') {
                std::cerr << "zorctl " << command
                          << ": --profile takes the profile index, 0 (PROFILE1) to 4 (PROFILE5)\n";
                return std::nullopt;
            }
            o.profile = value[0] - '0';
        } else if (arg == "--apply" && applyAllowed) {
            o.apply = true;
        } else if (arg.starts_with("--")) {
            std::cerr << "zorctl " << command << ": unknown option '" << arg << "'\n";
            return std::nullopt;
        } else {
            o.words.push_back(arg);
        }
    }
    return o;
}

std::string ProfileName(int slot) {
    return "PROFILE" + std::to_string(slot + 1);
}

int EditStoredProfile(const ProfileEditOptions& options, const ProfileEdit& edit, bool levelOnly,
                      const StoredReport& report) {
    int slot = 0;
    int active = 0;
    std::optional<std::string> copyFailed;
    {
        const LockedSession locked;
        TDM& dm = *locked.session.dm;
        slot = options.profile.value_or(dm.FProfileIndex);
        active = dm.FProfileIndex;
        auto info = std::make_unique<TMouseProfileInfo>();
        (void)dm.ReadProfileInfo(*info, slot);
        if (const std::optional<EditError> error = edit(dm, slot, *info)) {
            std::cerr << "zorctl " << error->message << '\n';
            return error->exitCode;
        }
        copyFailed = StoreSlot(dm, slot, *info);
        if (report) {
            report(slot, *info);
        } else {
            std::cout << "Stored " << ProfileName(slot) << '\n';
        }
    }
    if (copyFailed) ReportPartlySaved(slot, *copyFailed);
    int done = kExitOk;
    if (!options.apply) {
        TellMonitorToReload(active);
    } else if (levelOnly && slot == active) {
        done = WriteDpiLevelNow(slot);
    } else {
        done = ApplyProfiles(false, {slot});
    }
    // A mouse left unwritten matters more than the copy.
    return copyFailed && done == kExitOk ? kExitPartlySaved : done;
}

}  // namespace zor
