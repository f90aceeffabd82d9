#include "cli/button_commands.h"

#include <iostream>
#include <memory>
#include <optional>

#include "cli/button_edits.h"
#include "cli/device_commands.h"
#include "cli/exit_codes.h"
#include "cli/profile_store.h"
#include "cli/profile_summary.h"
#include "cli/session.h"
#include "macro/default_macro_set.h"

namespace zor {

namespace {

struct ButtonOptions {
    std::optional<int> profile;
    bool apply = false;
    std::vector<std::string> words;
};

std::optional<ButtonOptions> ParseButtonOptions(const std::vector<std::string>& args) {
    ButtonOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--apply") {
            o.apply = true;
        } else if (args[i] == "--profile" && i + 1 < args.size() && args[i + 1].size() == 1 &&
                   args[i + 1][0] >= '0' && args[i + 1][0] <= '4') {
            o.profile = args[++i][0] - '0';
        } else if (args[i].starts_with("--")) {
            return std::nullopt;
        } else {
            o.words.push_back(args[i]);
        }
    }
    return o;
}

}  // namespace

int RunButton(const std::vector<std::string>& args) {
    const std::optional<ButtonOptions> o = ParseButtonOptions(args);
    if (!o || o->words.size() < 2) {
        std::cerr << "usage: zorctl button [--profile 0..4] [--apply] BUTTON FUNCTION [DATA...]\n";
        return kExitUsage;
    }
    int slot = 0;
    int active = 0;
    {
        const Session session;
        TDM& dm = *session.dm;
        slot = o->profile.value_or(dm.FProfileIndex);
        active = dm.FProfileIndex;
        auto info = std::make_unique<TMouseProfileInfo>();
        (void)dm.ReadProfileInfo(*info, slot);
        TuiMacroSetClass sets;
        OpenDefaultMacroSet(sets, dm);
        if (const std::optional<EditError> error =
                EditButton(info->ConfigInfo.ButtonFuncInfo, sets, o->words)) {
            std::cerr << "zorctl " << error->message << '\n';
            return error->exitCode;
        }
        StoreSlot(dm, slot, *info);
        const int button = std::stoi(o->words[0]) - 1;
        const ButtonSummary shown = DescribeButton(
            info->ConfigInfo.ButtonFuncInfo[static_cast<std::size_t>(button)], button);
        std::cout << "PROFILE" << slot + 1 << " button " << shown.button << ": " << shown.function
                  << (shown.detail.empty() ? "" : "  [" + shown.detail + "]") << '\n';
    }
    if (o->apply) return ApplyProfiles(false, {slot});
    TellMonitorToReload(active);
    return kExitOk;
}

}  // namespace zor
