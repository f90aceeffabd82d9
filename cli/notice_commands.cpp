#include "cli/notice_commands.h"

#include <iostream>
#include <string_view>

#include "cli/exit_codes.h"
#include "cli/json_writer.h"
#include "cli/session.h"
#include "cli/terminal_text.h"
#include "profile/switch_notices.h"

namespace zor {
namespace {

constexpr const char* kNoticesUsage =
    "usage: zorctl notices [--json]\n"
    "       zorctl notices profile|dpi on|off\n";

int Usage(std::string_view problem) {
    std::cerr << "zorctl notices: " << problem << '\n' << kNoticesUsage;
    return kExitUsage;
}

[[nodiscard]] const char* OnOff(bool on) {
    return on ? "on" : "off";
}

int Show(bool json) {
    const Session session(StoreUse::ReadOnly);
    const SwitchNotices notices = LoadSwitchNotices(session.store, session.dm->RegistryKeyPath());
    if (json) {
        JsonWriter out;
        out.BeginObject().Key("profile").Value(notices.profile).Key("dpi").Value(notices.dpi);
        out.EndObject();
        std::cout << out.Text() << '\n';
        return kExitOk;
    }
    std::cout << "profile: " << OnOff(notices.profile) << '\n'
              << "dpi: " << OnOff(notices.dpi) << '\n';
    return kExitOk;
}

}  // namespace

int RunNotices(const std::vector<std::string>& args) {
    if (args.empty()) return Show(false);
    if (args.size() == 1 && args[0] == "--json") return Show(true);
    if (args.size() != 2) return Usage("takes --json, or profile|dpi and on|off");
    const std::string& which = args[0];
    const std::string& state = args[1];
    if (which != "profile" && which != "dpi") {
        return Usage("unknown notice '" + TerminalSafe(which) + "' (profile or dpi)");
    }
    if (state != "on" && state != "off") {
        // Appended, not added up: GCC 12 at -O3 warns of an overlap in "'" + text.
        std::string why(1, '\'');
        why += TerminalSafe(state);
        why += "' is neither on nor off";
        return Usage(why);
    }
    // The monitor reads both before each notice: nobody needs telling.
    LockedSession locked;
    SaveSwitchNotice(locked.session.store, locked.session.dm->RegistryKeyPath(),
                     which == "profile" ? SwitchNoticeKind::Profile : SwitchNoticeKind::Dpi,
                     state == "on");
    return kExitOk;
}

}  // namespace zor
