#include "cli/settings_commands.h"

#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/device_commands.h"
#include "cli/exit_codes.h"
#include "cli/profile_store.h"
#include "cli/session.h"
#include "cli/setting_edits.h"
#include "config_app/profile_files.h"

namespace zor {

namespace {

struct Options {
    std::optional<int> profile;
    bool apply = false;
    std::vector<std::string> words;  // what is not an option
};

// --profile N (0-based, as select-profile) anywhere; --apply where `applyAllowed`.
std::optional<Options> ParseOptions(const std::string& command,
                                    const std::vector<std::string>& args, bool applyAllowed) {
    Options o;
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

std::string Name(int slot) {
    return "PROFILE" + std::to_string(slot + 1);
}

using Edit = std::function<std::optional<EditError>(TDM& dm, int slot, TMouseProfileInfo& info)>;

// Runs `edit` on the stored record of the chosen profile and stores the result as the window
// saves it; then a running monitor reloads or, with --apply, the mouse is written (`levelOnly`:
// only the DPI levels of the active profile, at once).
int EditProfile(const Options& o, bool levelOnly, const Edit& edit) {
    int slot = 0;
    int active = 0;
    {
        const Session session;
        TDM& dm = *session.dm;
        slot = o.profile.value_or(dm.FProfileIndex);
        active = dm.FProfileIndex;
        auto info = std::make_unique<TMouseProfileInfo>();
        (void)dm.ReadProfileInfo(*info, slot);
        if (const std::optional<EditError> error = edit(dm, slot, *info)) {
            std::cerr << "zorctl " << error->message << '\n';
            return error->exitCode;
        }
        StoreSlot(dm, slot, *info);
    }
    std::cout << "Stored " << Name(slot) << '\n';
    if (!o.apply) {
        TellMonitorToReload(active);
        return kExitOk;
    }
    if (levelOnly && slot == active) return WriteDpiLevelNow(slot);
    return ApplyProfiles(false, {slot});
}

}  // namespace

int RunSet(const std::vector<std::string>& args) {
    const std::optional<Options> o = ParseOptions("set", args, true);
    if (!o) return kExitUsage;
    // The level radio writes at once; an apply would keep the level chosen on the mouse.
    const bool levelOnly = !o->words.empty() && o->words[0] == "dpi-level";
    return EditProfile(*o, levelOnly, [&o](TDM&, int, TMouseProfileInfo& info) {
        return EditSetting(info.ConfigInfo, o->words);
    });
}

int RunExport(const std::vector<std::string>& args) {
    const std::optional<Options> o = ParseOptions("export", args, false);
    if (!o) return kExitUsage;
    if (o->words.size() != 1) {
        std::cerr << "usage: zorctl export [--profile N] FILE\n";
        return kExitUsage;
    }
    const Session session;
    TDM& dm = *session.dm;
    const int slot = o->profile.value_or(dm.FProfileIndex);
    const std::filesystem::path file = ProfileFileName(o->words[0]);
    if (SaveProfileFile(dm, slot, file) != ProfileFileResult::Done) {
        std::cerr << "zorctl export: " << file.string() << ": " << kNoSavePermissionText << '\n';
        return kExitNoPermission;
    }
    std::cout << "Exported " << Name(slot) << " to " << file.string() << '\n';
    return kExitOk;
}

int RunImport(const std::vector<std::string>& args) {
    const std::optional<Options> o = ParseOptions("import", args, true);
    if (!o) return kExitUsage;
    if (o->words.size() != 1) {
        std::cerr << "usage: zorctl import [--profile N] [--apply] FILE\n";
        return kExitUsage;
    }
    const std::string& file = o->words[0];
    return EditProfile(
        *o, false, [&file](TDM& dm, int slot, TMouseProfileInfo& info) -> std::optional<EditError> {
            if (LoadProfileFile(dm, slot, file) != ProfileFileResult::Done) {
                return EditError{kExitWrongVersion,
                                 "import: " + file + ": " + kProfileVersionWrongText};
            }
            (void)dm.ReadProfileInfo(info, slot);
            dm.SaveProfileGroupSettingInfoToRegistry();
            return std::nullopt;
        });
}

}  // namespace zor
