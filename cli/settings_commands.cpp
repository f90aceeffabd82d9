/*
 * Backs three subcommands that work on one stored profile. Set and import hand EditStoredProfile a
 * callback that changes the profile record, while export opens its own read-only session and
 * writes one file. Each entry point parses its options first and returns kExitUsage if that fails.
 * A callback reports failure by returning an EditError and success by returning nullopt.
 */
#include "cli/settings_commands.h"

#include <iostream>
#include <optional>

#include "cli/exit_codes.h"
#include "cli/profile_edit.h"
#include "cli/session.h"
#include "cli/setting_edits.h"
#include "config_core/profile_files.h"

namespace zor {

int RunSet(const std::vector<std::string>& args) {
    const std::optional<ProfileEditOptions> o = ParseProfileEditOptions("set", args, true);
    if (!o) return kExitUsage;
    // The level radio writes at once; an apply would keep the level chosen on the mouse.
    const bool levelOnly = !o->words.empty() && o->words[0] == "dpi-level";
    return EditStoredProfile(
        *o,
        [&o](TDM&, int, TMouseProfileInfo& info) { return EditSetting(info.ConfigInfo, o->words); },
        levelOnly);
}

int RunExport(const std::vector<std::string>& args) {
    const std::optional<ProfileEditOptions> o = ParseProfileEditOptions("export", args, false);
    if (!o) return kExitUsage;
    if (o->words.size() != 1) {
        std::cerr << "usage: zorctl export [--profile N] FILE\n";
        return kExitUsage;
    }
    // Only the named file is written.
    const Session session(StoreUse::ReadOnly);
    TDM& dm = *session.dm;
    // Without --profile the store's current profile is exported.
    const int slot = o->profile.value_or(dm.FProfileIndex);
    const std::filesystem::path file = ProfileFileName(o->words[0]);
    // Every result except Done ends in kExitNoPermission, so only the reason in brackets tells one
    // cause from another.
    if (const ProfileFileOutcome saved = SaveProfileFile(dm, slot, file);
        saved.result != ProfileFileResult::Done) {
        std::cerr << "zorctl export: " << file.string() << ": " << kNoSavePermissionText << " ("
                  << saved.reason << ")\n";
        return kExitNoPermission;
    }
    std::cout << "Exported " << ProfileName(slot) << " to " << file.string() << '\n';
    return kExitOk;
}

int RunImport(const std::vector<std::string>& args) {
    const std::optional<ProfileEditOptions> o = ParseProfileEditOptions("import", args, true);
    if (!o) return kExitUsage;
    if (o->words.size() != 1) {
        std::cerr << "usage: zorctl import [--profile N] [--apply] FILE\n";
        return kExitUsage;
    }
    const std::string& file = o->words[0];
    return EditStoredProfile(
        *o, [&file](TDM& dm, int slot, TMouseProfileInfo& info) -> std::optional<EditError> {
            // The load is given the store and the slot, not `info`. On success the slot is
            // therefore read back into `info` below; without that `info` would still hold the
            // values from before the load.
            const ProfileFileOutcome loaded = LoadProfileFile(dm, slot, file);
            if (loaded.result == ProfileFileResult::Unreadable) {
                return EditError{kExitUnreadable,
                                 "import: " + file + ": cannot be read: " + loaded.reason};
            }
            // Unreadable was handled above with its own reason, so whatever else is not Done is
            // reported as a wrong version.
            if (loaded.result != ProfileFileResult::Done) {
                return EditError{kExitWrongVersion,
                                 "import: " + file + ": " + kProfileVersionWrongText};
            }
            (void)dm.ReadProfileInfo(info, slot);
            // Reached only after a successful load, so a refused file never triggers this save.
            dm.SaveProfileGroupSettingInfoToRegistry();
            return std::nullopt;
        });
}

}  // namespace zor
