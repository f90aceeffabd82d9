/*
 * Handles `zorctl button`: it parses the options, then gives EditStoredProfile one callback that
 * changes the button through EditButton and one that prints what the button does now.
 */
#include "cli/button_commands.h"

#include <iostream>
#include <memory>
#include <optional>

#include "cli/button_edits.h"
#include "cli/exit_codes.h"
#include "cli/profile_edit.h"
#include "cli/profile_summary.h"
#include "macro/default_macro_set.h"

namespace zor {

int RunButton(const std::vector<std::string>& args) {
    const std::optional<ProfileEditOptions> o = ParseProfileEditOptions("button", args, true);
    if (!o || o->words.size() < 2) {
        std::cerr << "usage: zorctl button [--profile 0..4] [--apply] BUTTON FUNCTION [DATA...]\n";
        return kExitUsage;
    }
    // The macro set is opened inside the callback because it needs the TDM that the callback
    // receives.
    const auto edit = [&o](TDM& dm, int, TMouseProfileInfo& info) {
        TuiMacroSetClass sets;
        OpenDefaultMacroSet(sets, dm);
        return EditButton(info.ConfigInfo.ButtonFuncInfo, sets, o->words);
    };
    const auto report = [&o](int slot, const TMouseProfileInfo& info) {
        // Buttons count from 1 on the command line and from 0 in the entries: "3" reads entry 2.
        // std::stoi throws on text without a number, so this relies on EditButton having accepted
        // the word.
        const int button = std::stoi(o->words[0]) - 1;
        const ButtonSummary shown = DescribeButton(
            info.ConfigInfo.ButtonFuncInfo[static_cast<std::size_t>(button)], button);
        std::cout << ProfileName(slot) << " button " << shown.button << ": " << shown.function
                  << (shown.detail.empty() ? "" : "  [" + shown.detail + "]") << '\n';
    };
    return EditStoredProfile(*o, edit, false, report);
}

}  // namespace zor
