#pragma once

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
    friend bool operator==(const RulesProblem&, const RulesProblem&) = default;
};

struct ParsedAppRules {
    AppRules rules;
    std::vector<RulesProblem> problems;
    // The skipped lines as they stand, so a rewrite keeps what the user typed; lines a rewrite
    // kept before come back here too, without a problem.
    std::vector<std::string> skippedLines;
};

// The rules file: one entry per line, '#' starts a comment line.
//   following on|off
//   <exe|class|title> <PROFILE1..PROFILE5> <application, the rest of the line>
// A broken line, an unknown profile or a second rule for the same application is skipped and
// told in `problems`; the rest is taken.
[[nodiscard]] ParsedAppRules ParseAppRules(std::string_view text);
// `skippedLines` are kept as comments at the end.
[[nodiscard]] std::string FormatAppRules(const AppRules& rules,
                                         const std::vector<std::string>& skippedLines = {});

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
// Writes it atomically, readable by this user only (its folder made 0700 when missing).
void SaveAppRules(const std::filesystem::path& path, const AppRules& rules,
                  const std::vector<std::string>& skippedLines = {});

}  // namespace zor
