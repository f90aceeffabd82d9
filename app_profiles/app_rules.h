#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/active_window.h"

namespace zor {

// What of an application's window a rule looks at.
enum class MatchBy { Exe, Class, Title };

[[nodiscard]] std::string_view MatchByWord(MatchBy by);
[[nodiscard]] std::optional<MatchBy> ParseMatchBy(std::string_view word);

// "PROFILE1".."PROFILE5" (any case) and profile indexes 0..4.
[[nodiscard]] std::optional<int> ParseProfileWord(std::string_view word);
[[nodiscard]] std::string ProfileWord(int profile);

// Binds an application to a profile index (0 = PROFILE1 .. 4 = PROFILE5).
struct AppRule {
    MatchBy by = MatchBy::Exe;
    std::string application;
    int profile = 0;
    friend bool operator==(const AppRule&, const AppRule&) = default;
};

struct AppRules {
    // Off by default: nothing follows the focus until the user asks for it.
    bool following = false;
    std::vector<AppRule> rules;
    friend bool operator==(const AppRules&, const AppRules&) = default;
};

// A line of the rules file that was skipped, and why.
struct RulesProblem {
    int line = 0;
    std::string reason;
    std::string text;  // the line as it stands, blanks around it taken off
    friend bool operator==(const RulesProblem&, const RulesProblem&) = default;
};

struct ParsedAppRules {
    AppRules rules;
    std::vector<RulesProblem> problems;
    // The file line by line as it was read (line breaks taken off, a carriage return kept), so
    // that an edit changes only the lines it concerns: the user's comments, blank lines and
    // lines that are no rules stay where they stand.
    std::vector<std::string> lines;
    // lines[ruleLines[i]] holds rules.rules[i]; followingLine is the "following" line that holds.
    std::vector<std::size_t> ruleLines;
    std::optional<std::size_t> followingLine;
    friend bool operator==(const ParsedAppRules&, const ParsedAppRules&) = default;
};

// The rules file: one entry per line, '#' starts a comment line.
//   following on|off
//   <exe|class|title> <PROFILE1..PROFILE5> <application, the rest of the line>
// A broken line, an unknown profile or a second rule for the same application is skipped and
// told in `problems`; the rest is taken.
[[nodiscard]] ParsedAppRules ParseAppRules(std::string_view text);
// The lines again, each ending in a line break.
[[nodiscard]] std::string FormatAppRules(const ParsedAppRules& parsed);

// Edits that change only the lines they concern and give the file as it is then, parsed anew.
// A file without lines starts with a few lines that explain it.
// The holding "following" line says `on` (one is added before the first rule when none holds).
[[nodiscard]] ParsedAppRules WithFollowing(const ParsedAppRules& parsed, bool on);
// A rule for the same application only gets the new profile; another one comes after the last
// rule.
[[nodiscard]] ParsedAppRules WithRule(const ParsedAppRules& parsed, const AppRule& rule);
// Without every rule for `application` (looked at the `by` way only, when given), including the
// second rules that were skipped: they would hold once the first one is gone.
[[nodiscard]] ParsedAppRules WithoutRules(const ParsedAppRules& parsed,
                                          std::string_view application, std::optional<MatchBy> by);

// The profile of the first rule that matches `window`, in file order. Names are compared without
// regard to case (ASCII letters); a title rule matches a part of the title.
[[nodiscard]] std::optional<int> MatchAppRule(const AppRules& rules, const ActiveWindow& window);

// Two rules name the same application when they look at the same thing with the same name,
// letter case aside.
[[nodiscard]] bool SameApplication(const AppRule& a, const AppRule& b);

// $XDG_CONFIG_HOME/zor/applications.conf.
[[nodiscard]] std::filesystem::path AppRulesPath();

// Reads the file; a missing file gives no rules and no problem. Throws std::system_error when
// it exists but cannot be read.
[[nodiscard]] ParsedAppRules LoadAppRules(const std::filesystem::path& path);
// Writes its lines atomically, readable by this user only (its folder made 0700 when missing).
void SaveAppRules(const std::filesystem::path& path, const ParsedAppRules& parsed);

}  // namespace zor
