/*
 * Carries out `zorctl app`: RunApp picks the subcommand from the first word and passes the
 * remaining words on, and the handler's return value is the exit code. Listing loads the rules
 * file and prints it as tab-separated text or as one JSON object. The edits check their words
 * before they build a messenger and the user's rules place, so a usage error touches neither.
 * Their outcomes go through Told, which turns them into messages and an exit code; a successful
 * edit prints nothing of its own. Complaints go to stderr, so that stdout holds the listing alone.
 */
#include "cli/app_commands.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string_view>

#include "app_profiles/app_rules.h"
#include "cli/exit_codes.h"
#include "cli/json_writer.h"
#include "cli/terminal_text.h"
#include "config_core/app_rule_edits.h"
#include "platform/qt/qt_peer_messenger.h"
#include "platform/x11_active_window.h"

namespace zor {
namespace {

constexpr const char* kAppUsage =
    "usage: zorctl app list [--json]\n"
    "       zorctl app add APPLICATION PROFILE1..PROFILE5 [--by exe|class|title]\n"
    "       zorctl app remove APPLICATION [--by exe|class|title]\n"
    "       zorctl app following on|off\n";

// Returns the exit code so that a caller can print and leave in one statement. `problem` is
// printed as given, so text typed by the user has to go through TerminalSafe before it gets here.
int Usage(std::string_view problem) {
    std::cerr << "zorctl app: " << problem << '\n' << kAppUsage;
    return kExitUsage;
}

// Broken lines are warnings: they are told on stderr and do not change the exit code.
void TellProblems(const ParsedAppRules& parsed, const std::filesystem::path& path) {
    for (const RulesProblem& p : parsed.problems) {
        std::cerr << "zorctl: " << TerminalSafe(path.string()) << " line " << p.line << ": "
                  << TerminalSafe(p.reason) << " (skipped)\n";
    }
}

int List(const std::vector<std::string>& args) {
    bool json = false;
    // A repeated --json does no harm; the first word that is anything else ends the command before
    // the rules file is read.
    for (const std::string& arg : args) {
        if (arg != "--json") return Usage("unknown option '" + TerminalSafe(arg) + "'");
        json = true;
    }
    const std::filesystem::path path = AppRulesPath();
    const ParsedAppRules parsed = LoadAppRules(path);
    TellProblems(parsed, path);
    std::string why;
    // An unknown front window only adds a warning and a JSON field. The rules are still listed and
    // the exit code stays kExitOk.
    const bool frontKnown = X11FrontWindowKnown({}, why);
    if (!frontKnown) {
        std::cerr << "zorctl: the window in front cannot be known here (" << TerminalSafe(why)
                  << "): no rule switches a profile\n";
    }
    if (json) {
        JsonWriter out;
        out.BeginObject()
            .Key("following")
            .Value(parsed.rules.following)
            .Key("front_window_known")
            .Value(frontKnown)
            .Key("rules")
            .BeginArray();
        // The JSON gets the name as it was loaded, without TerminalSafe, which belongs to the
        // plain text form.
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
        // The same problems were already told on stderr; here a program reading the JSON gets them
        // with their line numbers.
        for (const RulesProblem& p : parsed.problems) {
            out.BeginObject().Key("line").Value(p.line).Key("reason").Value(p.reason).EndObject();
        }
        out.EndArray().EndObject();
        std::cout << out.Text() << '\n';
        return kExitOk;
    }
    std::cout << "following: " << (parsed.rules.following ? "on" : "off") << '\n';
    for (const AppRule& rule : parsed.rules.rules) {
        // The application comes last because it is free text, while the two columns before it are
        // words from fixed sets.
        std::cout << MatchByWord(rule.by) << '\t' << ProfileWord(rule.profile) << '\t'
                  << TerminalSafe(rule.application) << '\n';
    }
    return kExitOk;
}

// Tells what the file said of its broken lines; an edit that found nothing to remove says so.
int Told(const AppRulesEditOutcome& outcome, const AppRulesPlace& place,
         const std::string& application = {}) {
    TellProblems(outcome.parsed, place.file);
    if (outcome.result == AppRuleEditResult::Done) return kExitOk;
    std::cerr << "zorctl app: no rule for '" << TerminalSafe(application) << "'\n";
    return kExitUnknownName;
}

// Takes "--by WORD" out of `args`; nullopt in `by` when absent. False on a bad value.
bool TakeBy(std::vector<std::string>& args, std::optional<MatchBy>& by) {
    // Only the first --by is taken out. With `add firefox PROFILE2 --by exe --by class` the second
    // pair stays in `args`, makes four words and fails the caller's count.
    const auto at = std::find(args.begin(), args.end(), "--by");
    if (at == args.end()) return true;
    if (at + 1 == args.end()) return false;
    by = ParseMatchBy(*(at + 1));
    // Erased after the word is parsed, since erasing invalidates `at`. What remains are the
    // positional words, which the callers count, so TakeBy has to run before their size checks.
    args.erase(at, at + 2);
    return by.has_value();
}

// Takes its own copy of the words because TakeBy removes the option from them.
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
    // Without --by a new rule matches by exe; Remove differs and passes the empty choice on.
    const AppRule rule{by.value_or(MatchBy::Exe), args[0], *profile};
    // The second test catches names of spaces and tabs alone and also the empty name, for which
    // find_first_not_of gives npos too.
    if (rule.application.find_first_of("\n\r") != std::string::npos ||
        rule.application.find_first_not_of(" \t") == std::string::npos) {
        return Usage("an application name is one line of text");
    }
    QtPeerMessenger monitor;
    const AppRulesPlace place = AppRulesPlace::User();
    return Told(AddAppRule(place, monitor, rule), place);
}

int Remove(std::vector<std::string> args) {
    std::optional<MatchBy> by;
    if (!TakeBy(args, by)) return Usage("--by takes exe, class or title");
    if (args.size() != 1) return Usage("remove takes an application");
    QtPeerMessenger monitor;
    const AppRulesPlace place = AppRulesPlace::User();
    // `by` stays optional here, so RemoveAppRule can tell an absent --by from a chosen one. The
    // name is passed to Told for its "no rule" message.
    return Told(RemoveAppRule(place, monitor, args[0], by), place, args[0]);
}

int Following(const std::vector<std::string>& args) {
    // Only the exact lower-case words pass, so the comparison with "on" below can take anything
    // else as off.
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
        return Usage("following takes on or off");
    }
    QtPeerMessenger monitor;
    const AppRulesPlace place = AppRulesPlace::User();
    return Told(SetAppFollowing(place, monitor, args[0] == "on"), place);
}

}  // namespace

int RunApp(const std::vector<std::string>& args) {
    // Has to come first: args[0] and args.begin() + 1 below need at least one word.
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
