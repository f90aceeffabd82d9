#include "cli/macro_commands.h"

#include <cstring>
#include <iostream>
#include <memory>

#include "cli/device_commands.h"
#include "cli/exit_codes.h"
#include "cli/macro_edits.h"
#include "cli/macro_record_command.h"
#include "cli/macro_summary.h"
#include "cli/profile_store.h"
#include "cli/session.h"
#include "config_core/button_assignment.h"
#include "macro/default_macro_set.h"
#include "profile/wide_text.h"

namespace zor {

namespace {

// A renamed macro keeps its buttons.
void RenameEntries(ButtonEntries entries, const std::u16string& set, const std::string& oldName,
                   const std::string& newName) {
    char16_t stored[kButtonTextChars] = {};  // the old name as an entry keeps it
    WriteWideText(stored, Utf8ToUtf16(oldName));
    for (TBUTTONFUNCINFO& entry : entries) {
        if (entry.FunctionCategory == kCatMacro &&
            SameMacroSetName(ReadWideText(entry.MacroSetName), set) &&
            ReadWideText(entry.MacroName) == ReadWideText(stored)) {
            WriteWideText(entry.MacroName, Utf8ToUtf16(newName));
        }
    }
}

// Every profile's buttons take the edited macros over, as the window's do when the manager
// closes; the profiles that changed are saved and returned. Returns false when a profile's copy
// in the documents folder was not written (its settings value was; said on standard error).
bool RefreshProfiles(TDM& dm, TuiMacroSetClass& sets, const std::vector<std::string>& words,
                     std::vector<int>& changed) {
    const std::u16string editedSet = sets.CurrentMacroSetName();
    bool allCopied = true;
    auto before = std::make_unique<TMouseProfileInfo>();
    auto info = std::make_unique<TMouseProfileInfo>();
    for (int slot = 0; slot < kProfileCount; ++slot) {
        if (!dm.ReadProfileInfo(*info, slot)) continue;
        *before = *info;
        if (words[0] == "rename") {
            RenameEntries(info->ConfigInfo.ButtonFuncInfo, editedSet, words[1], words[2]);
        }
        RefreshMacroEntries(info->ConfigInfo.ButtonFuncInfo, sets);
        if (std::memcmp(before.get(), info.get(), sizeof *info) == 0) continue;
        if (const std::optional<std::string> failed = StoreSlot(dm, slot, *info)) {
            ReportPartlySaved(slot, *failed);
            allCopied = false;
        }
        changed.push_back(slot);
    }
    return allCopied;
}

}  // namespace

int RunMacro(const std::vector<std::string>& args) {
    bool apply = false;
    bool json = false;
    std::vector<std::string> words;
    for (const std::string& arg : args) {
        if (arg == "--apply") {
            apply = true;
        } else if (arg == "--json") {
            json = true;
        } else if (arg.starts_with("--")) {
            std::cerr << "zorctl macro: unknown option '" << arg << "'\n";
            return kExitUsage;
        } else {
            words.push_back(arg);
        }
    }
    if (words.size() == 1 && words[0] == "list") {
        // Reading only: no lock, and nothing written.
        const Session session(StoreUse::ReadOnly);
        TuiMacroSetClass sets;
        OpenDefaultMacroSet(sets, *session.dm);
        const MacrosReport report = SummarizeMacros(sets);
        std::cout << (json ? FormatMacrosJson(report) : FormatMacrosText(report));
        return kExitOk;
    }
    const bool record = !words.empty() && words[0] == "record";
    if (record && words.size() != 2) {
        std::cerr << "usage: zorctl macro record NAME\n";
        return kExitUsage;
    }
    // A recording takes as long as the user types: it is made before the settings are locked
    // and read, so no other program waits for it and no edit made meanwhile is lost.
    std::optional<std::vector<TMACROKEYHOOK>> recording;
    if (record) {
        const Session session(StoreUse::ReadOnly);
        TuiMacroSetClass sets;
        OpenDefaultMacroSet(sets, *session.dm);
        MacroEditResult checked;
        // Refuses an unknown name before anything is recorded.
        if (const std::optional<EditError> error = EditMacros(sets, {"show", words[1]}, checked)) {
            std::cerr << "zorctl " << error->message << '\n';
            return error->exitCode;
        }
        recording = RecordKeysUntilEscape();
        if (!recording) return kExitUsage;
    }
    std::vector<int> changed;
    bool allCopied = true;
    int active = 0;
    {
        const LockedSession locked;
        TDM& dm = *locked.session.dm;
        TuiMacroSetClass sets;
        OpenDefaultMacroSet(sets, dm);
        MacroEditResult result;
        const std::optional<EditError> error =
            record ? StoreRecording(sets, words[1], std::move(*recording), result)
                   : EditMacros(sets, words, result);
        if (error) {
            std::cerr << "zorctl " << error->message << '\n';
            return error->exitCode;
        }
        std::cout << (json && !result.changed ? result.shownJson : result.shown);
        if (!result.changed) return kExitOk;
        sets.SaveMacroSetDB();
        allCopied = RefreshProfiles(dm, sets, words, changed);
        active = dm.FProfileIndex;
    }
    int done = kExitOk;
    if (apply) {
        done = ApplyProfiles(false, changed);
    } else {
        TellMonitorToReload(active);
    }
    return !allCopied && done == kExitOk ? kExitPartlySaved : done;
}

}  // namespace zor
