/*
 * Turns the text of the rules file into rules, edits that text line by line, and picks the profile
 * for a window. Parsing keeps the lines beside the rules taken from them, with the index of the
 * line each rule came from. An edit uses those indexes to change a copy of the lines and parses
 * the result again, so rules, problems and indexes keep agreeing. Loading feeds the file's bytes
 * into the parser, and saving writes the kept lines, not the rules. Matching works on the rules
 * alone.
 */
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
// The carriage return counts as a blank, so a file with CRLF line ends parses like any other
// although its lines keep the '\r'.
constexpr std::string_view kBlanks = " \t\r";

// Both directions, word to value and value to word, read this one table. A new MatchBy value needs
// an entry here and a case in MatchAppRule.
constexpr std::array<std::pair<MatchBy, std::string_view>, 3> kMatchWords{{
    {MatchBy::Exe, "exe"},
    {MatchBy::Class, "class"},
    {MatchBy::Title, "title"},
}};

// Changes the ASCII letters alone and does not depend on the locale. The bytes of a multi-byte
// UTF-8 character pass unchanged, so accented letters still differ by case.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has; a
    // shorter b would be read past its end.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    // std::search finds an empty part at the start of any text, so without this line an empty name
    // would match every window that has a title.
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
    // Expects text without leading blanks, else the first word comes out empty. "exe PROFILE2 my
    // game" gives "exe" and "PROFILE2 my game"; a second call on the rest gives "PROFILE2" and "my
    // game", so an application's name may hold blanks.
    const auto end = text.find_first_of(kBlanks);
    if (end == std::string_view::npos) return {text, {}};
    return {text.substr(0, end), Trim(text.substr(end))};
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

}  // namespace

std::optional<int> ParseProfileWord(std::string_view word) {
    // The length check leaves room for exactly one character after the word. It refuses
    // "PROFILE10" and keeps the one-character read below inside the view.
    if (word.size() != kProfileWord.size() + 1 ||
        !EqualNoCase(word.substr(0, kProfileWord.size()), kProfileWord)) {
        return std::nullopt;
    }
    int number = 0;
    const char* digits = word.data() + kProfileWord.size();
    // "profile3" reads 3 and returns 2. The digits 0 and 6 to 9 parse as numbers but fail the
    // range check, and a character that is no digit sets the error.
    const auto [end, error] = std::from_chars(digits, digits + 1, number);
    if (error != std::errc{} || number < 1 || number > kProfiles) return std::nullopt;
    return number - 1;
}

std::string ProfileWord(int profile) {
    // The reverse of ParseProfileWord: 2 gives "PROFILE3". The index is not checked, so the caller
    // has to keep it within 0 to 4 for the word to be readable again.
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
    // The profile is left out on purpose of the comparison: WithRule finds the rule to change by
    // it. The same name under exe and under title counts as two applications.
    return a.by == b.by && EqualNoCase(a.application, b.application);
}

ParsedAppRules ParseAppRules(std::string_view text) {
    ParsedAppRules parsed;
    // A line break at the very end adds no empty line: "a\nb\n" and "a\nb" both give two lines.
    // Empty lines further up are kept, so the indexes match the file.
    while (!text.empty()) {
        const auto end = text.find('\n');
        parsed.lines.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    for (std::size_t index = 0; index < parsed.lines.size(); ++index) {
        // A view into parsed.lines. That vector no longer grows in this loop, so the view holds
        // for the whole pass.
        const std::string_view line = Trim(parsed.lines[index]);
        // People count lines from 1, so problems carry this number, while ruleLines and
        // followingLine hold indexes from 0.
        const int number = static_cast<int>(index) + 1;
        if (line.empty() || line.front() == '#') continue;
        const auto problem = [&](std::string reason) {
            parsed.problems.push_back({number, std::move(reason), std::string(line)});
        };
        const auto [word, rest] = SplitWord(line);
        // The last valid line wins: "following on" at index 1 and "following off" at index 4 leave
        // following off and followingLine at 4. A broken one leaves the earlier answer in force.
        if (EqualNoCase(word, kFollowingWord)) {
            if (EqualNoCase(rest, kOnWord) || EqualNoCase(rest, kOffWord)) {
                parsed.rules.following = EqualNoCase(rest, kOnWord);
                parsed.followingLine = index;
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
            const auto at = static_cast<std::size_t>(earlier - parsed.rules.rules.begin());
            problem("the application has a rule already, on line " +
                    std::to_string(parsed.ruleLines[at] + 1));
            continue;
        }
        parsed.rules.rules.push_back(std::move(rule));
        // Pushed together with the rule, so both vectors keep the same length and order. The
        // indexes rise, which lets the edits take front() as the first rule's line and back() as
        // the last one's.
        parsed.ruleLines.push_back(index);
    }
    return parsed;
}

std::string FormatAppRules(const ParsedAppRules& parsed) {
    return JoinLines(parsed.lines);
}

namespace {

constexpr std::string_view kNewFileLines[] = {
    "# zor: a profile for each application. One rule per line:",
    "#   <exe|class|title> <PROFILE1..PROFILE5> <application>",
    "# exe: the program's file name; class: its window class; title: a part of the window",
    "# title. Letter case does not matter; the first rule that matches wins.",
};

// The explaining lines all start with '#', so parsing them again yields neither rules nor
// problems.
std::vector<std::string> LinesToEdit(const ParsedAppRules& parsed) {
    if (!parsed.lines.empty()) return parsed.lines;
    return {std::begin(kNewFileLines), std::end(kNewFileLines)};
}

// A file written with carriage returns gets them on the lines zor writes, too.
std::string AsLineOf(const std::vector<std::string>& lines, std::string text) {
    if (!lines.empty() && lines.front().ends_with('\r')) text += '\r';
    return text;
}

void Replace(std::vector<std::string>& lines, std::size_t at, std::string text) {
    // Here the replaced line itself decides about the carriage return, so a file with mixed line
    // ends keeps each line's own.
    if (lines[at].ends_with('\r')) text += '\r';
    lines[at] = std::move(text);
}

void Insert(std::vector<std::string>& lines, std::size_t at, std::string text) {
    // Built before the insertion, since a line put at index 0 would itself become the front line
    // that AsLineOf looks at. An index equal to lines.size() appends.
    std::string line = AsLineOf(lines, std::move(text));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

// An insertion or removal shifts the later lines, so the old indexes cannot be reused. Going
// through the text gives the same result as saving and loading would.
ParsedAppRules Reparsed(const std::vector<std::string>& lines) {
    return ParseAppRules(JoinLines(lines));
}

std::string FollowingText(bool on) {
    return std::string(kFollowingWord) + ' ' + std::string(on ? kOnWord : kOffWord);
}

std::string RuleText(const AppRule& rule) {
    return std::string(MatchByWord(rule.by)) + ' ' + ProfileWord(rule.profile) + ' ' +
           rule.application;
}

}  // namespace

ParsedAppRules WithFollowing(const ParsedAppRules& parsed, bool on) {
    // Following is off by default, so turning it off in a file without such a line adds nothing.
    if (parsed.rules.following == on) return parsed;
    std::vector<std::string> lines = LinesToEdit(parsed);
    if (parsed.followingLine) {
        Replace(lines, *parsed.followingLine, FollowingText(on));
    } else {
        Insert(lines, parsed.ruleLines.empty() ? lines.size() : parsed.ruleLines.front(),
               FollowingText(on));
    }
    return Reparsed(lines);
}

ParsedAppRules WithRule(const ParsedAppRules& parsed, const AppRule& rule) {
    std::vector<std::string> lines = LinesToEdit(parsed);
    const auto& rules = parsed.rules.rules;
    const auto same = std::find_if(rules.begin(), rules.end(),
                                   [&](const AppRule& r) { return SameApplication(r, rule); });
    if (same != rules.end()) {
        const auto at = static_cast<std::size_t>(same - rules.begin());
        // The name as the user spelt it.
        Replace(lines, parsed.ruleLines[at], RuleText({same->by, same->application, rule.profile}));
    } else {
        // With the last rule at index 6 the new one goes to 7, ahead of any comments that close
        // the file.
        Insert(lines, parsed.ruleLines.empty() ? lines.size() : parsed.ruleLines.back() + 1,
               RuleText(rule));
    }
    return Reparsed(lines);
}

ParsedAppRules WithoutRules(const ParsedAppRules& parsed, std::string_view application,
                            std::optional<MatchBy> by) {
    ParsedAppRules now = parsed;
    // A second rule for the application sits among the problems until the first is gone. With "exe
    // PROFILE1 game" and "exe PROFILE2 Game", the first pass removes one line, parsing makes the
    // other a rule, the second pass removes that, and the third finds nothing. Each repeat erases
    // at least one line, so the loop ends.
    for (;;) {
        std::vector<std::size_t> gone;
        for (std::size_t i = 0; i < now.rules.rules.size(); ++i) {
            const AppRule& r = now.rules.rules[i];
            // The rule is compared with a copy of its own `by`, so the name alone decides; the
            // profile 0 is a filler that SameApplication ignores.
            if ((!by || r.by == *by) &&
                SameApplication(r, AppRule{r.by, std::string(application), 0}))
                gone.push_back(now.ruleLines[i]);
        }
        if (gone.empty()) return now;
        std::vector<std::string> lines = now.lines;
        // Erased from the back, because removing a line moves those after it and the smaller
        // indexes stay right.
        for (auto at = gone.rbegin(); at != gone.rend(); ++at)
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
        now = Reparsed(lines);
    }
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
    // An error while looking is not taken for a missing file: the read is tried then, and can
    // report what is wrong.
    if (!std::filesystem::exists(path, error) && !error) return {};
    // The bytes may go when this returns, since the parser copies each line into a string of its
    // own.
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    return ParseAppRules(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void SaveAppRules(const std::filesystem::path& path, const ParsedAppRules& parsed) {
    MakePrivateFoldersOrThrow(path.parent_path());
    // The text comes from the kept lines, so comments and skipped lines are saved as well. A
    // change made directly to parsed.rules would not reach the file; it has to go through the With
    // functions.
    const std::string text = FormatAppRules(parsed);
    WriteFileAtomically(path,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        kOwnerOnly);
}

}  // namespace zor
