#include "cli/app_commands.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string_view>

#include "app_profiles/app_rules.h"
#include "cli/exit_codes.h"
#include "cli/json_writer.h"
#include "cli/terminal_text.h"
#include "platform/folders.h"
#include "platform/peer_messages.h"
#include "platform/qt/qt_peer_messenger.h"
#include "platform/settings_lock.h"
#include "profile/shared_names.h"

namespace zor {
namespace {

constexpr const char* kAppUsage =
    "usage: zorctl app list [--json]\n"
    "       zorctl app add APPLICATION PROFILE1..PROFILE5 [--by exe|class|title]\n"
    "       zorctl app remove APPLICATION [--by exe|class|title]\n"
    "       zorctl app following on|off\n";

int Usage(std::string_view problem) {
    std::cerr << "zorctl app: " << problem << '\n' << kAppUsage;
    return kExitUsage;
}

void TellProblems(const ParsedAppRules& parsed, const std::filesystem::path& path) {
    for (const RulesProblem& p : parsed.problems) {
        std::cerr << "zorctl: " << TerminalSafe(path.string()) << " line " << p.line << ": "
                  << TerminalSafe(p.reason) << " (skipped)\n";
    }
}

// A running monitor follows the new rules at once; none running is no error.
void TellMonitor() {
    QtPeerMessenger messenger;
    (void)messenger.SendPeerMessage(std::string(kMonitorWindowClass), MSG_APP_RULES_CHANGED, 0, 0);
}

int List(const std::vector<std::string>& args) {
    bool json = false;
    for (const std::string& arg : args) {
        if (arg != "--json") return Usage("unknown option '" + TerminalSafe(arg) + "'");
        json = true;
    }
    const std::filesystem::path path = AppRulesPath();
    const ParsedAppRules parsed = LoadAppRules(path);
    TellProblems(parsed, path);
    if (json) {
        JsonWriter out;
        out.BeginObject().Key("following").Value(parsed.rules.following).Key("rules").BeginArray();
        for (const AppRule& rule : parsed.rules.rules) {
            out.BeginObject()
                .Key("application")
                .Value(rule.application)
                .Key("by")
                .Value(MatchByWord(rule.by))
                .Key("profile")
                .Value(ProfileWord(rule.profile))
                .EndObject();
        }
        out.EndArray().Key("problems").BeginArray();
        for (const RulesProblem& p : parsed.problems) {
            out.BeginObject().Key("line").Value(p.line).Key("reason").Value(p.reason).EndObject();
        }
        out.EndArray().EndObject();
        std::cout << out.Text() << '\n';
        return kExitOk;
    }
    std::cout << "following: " << (parsed.rules.following ? "on" : "off") << '\n';
    for (const AppRule& rule : parsed.rules.rules) {
        std::cout << MatchByWord(rule.by) << '\t' << ProfileWord(rule.profile) << '\t'
                  << TerminalSafe(rule.application) << '\n';
    }
    return kExitOk;
}

// Reads the rules, lets `change` edit them and writes them back, under the settings lock.
template <typename Change>
int Edit(Change change) {
    const std::filesystem::path path = AppRulesPath();
    const SettingsLock lock = SettingsLock::Acquire(XdgUserFolders().SettingsBase());
    ParsedAppRules parsed = LoadAppRules(path);
    TellProblems(parsed, path);
    const int result = change(parsed.rules);
    if (result != kExitOk) return result;
    SaveAppRules(path, parsed.rules, parsed.skippedLines);
    TellMonitor();
    return kExitOk;
}

// Takes "--by WORD" out of `args`; nullopt in `by` when absent. False on a bad value.
bool TakeBy(std::vector<std::string>& args, std::optional<MatchBy>& by) {
    const auto at = std::find(args.begin(), args.end(), "--by");
    if (at == args.end()) return true;
    if (at + 1 == args.end()) return false;
    by = ParseMatchBy(*(at + 1));
    args.erase(at, at + 2);
    return by.has_value();
}

int Add(std::vector<std::string> args) {
    std::optional<MatchBy> by;
    if (!TakeBy(args, by)) return Usage("--by takes exe, class or title");
    if (args.size() != 2) return Usage("add takes an application and a profile");
    const std::optional<int> profile = ParseProfileWord(args[1]);
    if (!profile) {
        std::cerr << "zorctl app: unknown profile '" << TerminalSafe(args[1])
                  << "' (PROFILE1 to PROFILE5)\n";
        return kExitOutOfRange;
    }
    const AppRule rule{by.value_or(MatchBy::Exe), args[0], *profile};
    if (rule.application.find_first_of("\n\r") != std::string::npos ||
        rule.application.find_first_not_of(" \t") == std::string::npos) {
        return Usage("an application name is one line of text");
    }
    return Edit([&](AppRules& rules) {
        const auto same = std::find_if(rules.rules.begin(), rules.rules.end(),
                                       [&](const AppRule& r) { return SameApplication(r, rule); });
        if (same != rules.rules.end()) {
            same->profile = rule.profile;
        } else {
            // The first rule switches following on, as a user adding one expects it to work.
            if (rules.rules.empty()) rules.following = true;
            rules.rules.push_back(rule);
        }
        return kExitOk;
    });
}

int Remove(std::vector<std::string> args) {
    std::optional<MatchBy> by;
    if (!TakeBy(args, by)) return Usage("--by takes exe, class or title");
    if (args.size() != 1) return Usage("remove takes an application");
    return Edit([&](AppRules& rules) {
        const auto gone = std::erase_if(rules.rules, [&](const AppRule& r) {
            return (!by || r.by == *by) && SameApplication(r, AppRule{r.by, args[0], 0});
        });
        if (gone != 0) return kExitOk;
        std::cerr << "zorctl app: no rule for '" << TerminalSafe(args[0]) << "'\n";
        return kExitUnknownName;
    });
}

int Following(const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
        return Usage("following takes on or off");
    }
    return Edit([&](AppRules& rules) {
        rules.following = args[0] == "on";
        return kExitOk;
    });
}

}  // namespace

int RunApp(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("which: list, add, remove or following?");
    const std::string& what = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (what == "list") return List(rest);
    if (what == "add") return Add(rest);
    if (what == "remove") return Remove(rest);
    if (what == "following") return Following(rest);
    return Usage("unknown app command '" + TerminalSafe(what) + "'");
}

}  // namespace zor
