#include "app_profiles/app_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/private_folders.h"

namespace zor {
namespace {

constexpr std::string_view kFollowingWord = "following";
constexpr std::string_view kOnWord = "on";
constexpr std::string_view kOffWord = "off";
constexpr std::string_view kProfileWord = "PROFILE";
constexpr int kProfiles = 5;
constexpr unsigned kOwnerOnly = 0600;
constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kSkippedMark = "# not understood, kept: ";

constexpr std::array<std::pair<MatchBy, std::string_view>, 3> kMatchWords{{
    {MatchBy::Exe, "exe"},
    {MatchBy::Class, "class"},
    {MatchBy::Title, "title"},
}};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    if (part.empty()) return false;
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char x, char y) { return Lower(x) == Lower(y); }) != text.end();
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// The first word of `text` and what follows it, trimmed.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text) {
    const auto end = text.find_first_of(kBlanks);
    if (end == std::string_view::npos) return {text, {}};
    return {text.substr(0, end), Trim(text.substr(end))};
}

}  // namespace

std::optional<int> ParseProfileWord(std::string_view word) {
    if (word.size() != kProfileWord.size() + 1 ||
        !EqualNoCase(word.substr(0, kProfileWord.size()), kProfileWord)) {
        return std::nullopt;
    }
    int number = 0;
    const char* digits = word.data() + kProfileWord.size();
    const auto [end, error] = std::from_chars(digits, digits + 1, number);
    if (error != std::errc{} || number < 1 || number > kProfiles) return std::nullopt;
    return number - 1;
}

std::string ProfileWord(int profile) {
    return std::string(kProfileWord) + std::to_string(profile + 1);
}

std::string_view MatchByWord(MatchBy by) {
    for (const auto& [value, word] : kMatchWords) {
        if (value == by) return word;
    }
    return {};
}

std::optional<MatchBy> ParseMatchBy(std::string_view word) {
    for (const auto& [value, name] : kMatchWords) {
        if (EqualNoCase(word, name)) return value;
    }
    return std::nullopt;
}

bool SameApplication(const AppRule& a, const AppRule& b) {
    return a.by == b.by && EqualNoCase(a.application, b.application);
}

ParsedAppRules ParseAppRules(std::string_view text) {
    ParsedAppRules parsed;
    std::vector<int> ruleLines;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        // Kept by an earlier rewrite, and told then: it stays kept through every later one.
        if (line.starts_with(Trim(kSkippedMark))) {
            parsed.skippedLines.emplace_back(Trim(line.substr(Trim(kSkippedMark).size())));
            continue;
        }
        if (line.empty() || line.front() == '#') continue;
        const auto problem = [&](std::string reason) {
            parsed.problems.push_back({number, std::move(reason)});
            parsed.skippedLines.emplace_back(line);
        };
        const auto [word, rest] = SplitWord(line);
        if (EqualNoCase(word, kFollowingWord)) {
            if (EqualNoCase(rest, kOnWord)) {
                parsed.rules.following = true;
            } else if (EqualNoCase(rest, kOffWord)) {
                parsed.rules.following = false;
            } else {
                problem("\"following\" takes on or off");
            }
            continue;
        }
        const std::optional<MatchBy> by = ParseMatchBy(word);
        if (!by) {
            problem("not a rule: it starts with neither exe, class, title nor following");
            continue;
        }
        const auto [profileWord, application] = SplitWord(rest);
        const std::optional<int> profile = ParseProfileWord(profileWord);
        if (!profile) {
            problem("unknown profile \"" + std::string(profileWord) + "\" (PROFILE1 to PROFILE5)");
            continue;
        }
        if (application.empty()) {
            problem("the rule names no application");
            continue;
        }
        AppRule rule{*by, std::string(application), *profile};
        const auto earlier =
            std::find_if(parsed.rules.rules.begin(), parsed.rules.rules.end(),
                         [&](const AppRule& r) { return SameApplication(r, rule); });
        if (earlier != parsed.rules.rules.end()) {
            const auto index = static_cast<std::size_t>(earlier - parsed.rules.rules.begin());
            problem("the application has a rule already, on line " +
                    std::to_string(ruleLines[index]));
            continue;
        }
        parsed.rules.rules.push_back(std::move(rule));
        ruleLines.push_back(number);
    }
    return parsed;
}

std::string FormatAppRules(const AppRules& rules, const std::vector<std::string>& skippedLines) {
    std::string text =
        "# zor: a profile for each application. One rule per line:\n"
        "#   <exe|class|title> <PROFILE1..PROFILE5> <application>\n"
        "# exe: the program's file name; class: its window class; title: a part of the window\n"
        "# title. Letter case does not matter; the first rule that matches wins.\n";
    text += std::string(kFollowingWord) + ' ' + std::string(rules.following ? kOnWord : kOffWord) +
            '\n';
    for (const AppRule& rule : rules.rules) {
        text += std::string(MatchByWord(rule.by)) + ' ' + ProfileWord(rule.profile) + ' ' +
                rule.application + '\n';
    }
    for (const std::string& line : skippedLines) text += std::string(kSkippedMark) + line + '\n';
    return text;
}

std::optional<int> MatchAppRule(const AppRules& rules, const ActiveWindow& window) {
    for (const AppRule& rule : rules.rules) {
        bool matched = false;
        switch (rule.by) {
            case MatchBy::Exe:
                matched = EqualNoCase(window.exe, rule.application);
                break;
            case MatchBy::Class:
                matched = EqualNoCase(window.windowClass, rule.application) ||
                          EqualNoCase(window.instance, rule.application);
                break;
            case MatchBy::Title:
                matched = ContainsNoCase(window.title, rule.application);
                break;
        }
        if (matched) return rule.profile;
    }
    return std::nullopt;
}

std::filesystem::path AppRulesPath() {
    return XdgConfigHome() / "zor" / "applications.conf";
}

ParsedAppRules LoadAppRules(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error) return {};
    const std::vector<std::uint8_t> bytes = ReadWholeRegularFile(path);
    return ParseAppRules(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void SaveAppRules(const std::filesystem::path& path, const AppRules& rules,
                  const std::vector<std::string>& skippedLines) {
    MakePrivateFoldersOrThrow(path.parent_path());
    const std::string text = FormatAppRules(rules, skippedLines);
    WriteFileAtomically(path,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        kOwnerOnly);
}

}  // namespace zor
