/*
 * Checks the rules file from text to decision: parsing lines into rules and problems, editing the
 * parsed form, formatting it back to text, matching a window against the rules, and loading and
 * saving on disk. Most tests run a table of cases and print the case's description when one fails.
 * Parsing and editing are tied together, since the result of an edit has to equal a fresh parse of
 * the text expected from it.
 */
#include "app_profiles/app_rules.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_env.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// Profiles are written from 1 and held from 0, so PROFILE2 parses to 1. PROFILE1 to PROFILE5 are
// accepted; PROFILE0, PROFILE6, PROFILE12 and a bare 2 each cost their line. Line numbers in
// problems count from 1. A second rule is a duplicate only for the same way of matching: "exe
// game" repeats "exe Game", while "class game" stands beside it.
TEST(ParseAppRules, TakesGoodLinesAndTellsEachSkippedOneByItsNumber) {
    struct Case {
        const char* what;
        const char* text;
        AppRules rules;
        std::vector<int> problemLines;
    };
    const Case cases[] = {
        {"empty", "", {}, {}},
        {"comments and blanks", "# a note\n\n   \n# following on\n", {}, {}},
        {"every kind, any case, blanks kept inside the name",
         "following ON\nexe PROFILE2 firefox\nCLASS profile5 Steam\r\ntitle PROFILE1  "
         "Counter-Strike 2 \n",
         {true,
          {{MatchBy::Exe, "firefox", 1},
           {MatchBy::Class, "Steam", 4},
           {MatchBy::Title, "Counter-Strike 2", 0}}},
         {}},
        {"broken lines are skipped, the rest is taken",
         "exe PROFILE2 a\nwindow PROFILE1 b\nexe PROFILE3\nexe\nfollowing maybe\nclass PROFILE4 "
         "c\n",
         {false, {{MatchBy::Exe, "a", 1}, {MatchBy::Class, "c", 3}}},
         {2, 3, 4, 5}},
        {"unknown profiles",
         "exe PROFILE0 a\nexe PROFILE6 b\nexe PROFILE12 c\nexe 2 d\nexe PROFILE3 e\n",
         {false, {{MatchBy::Exe, "e", 2}}},
         {1, 2, 3, 4}},
        {"a second rule for an application: the first holds",
         "exe PROFILE1 Game\nexe PROFILE2 game\nclass PROFILE3 game\n",
         {false, {{MatchBy::Exe, "Game", 0}, {MatchBy::Class, "game", 2}}},
         {2}},
        {"the last following line holds", "following on\nfollowing off\n", {false, {}}, {}},
    };
    for (const Case& c : cases) {
        const ParsedAppRules parsed = ParseAppRules(c.text);
        EXPECT_EQ(parsed.rules, c.rules) << c.what;
        std::vector<int> lines;
        for (const RulesProblem& p : parsed.problems) {
            lines.push_back(p.line);
            // The table leaves the wording of the reason open and asks only that there is one.
            EXPECT_FALSE(p.reason.empty()) << c.what;
        }
        // Comparing the whole list also fails when a good line, a comment or a blank is reported
        // as a problem.
        EXPECT_EQ(lines, c.problemLines) << c.what;
    }
    // The reason names what is wrong.
    EXPECT_NE(
        ParseAppRules("exe PROFILE2 a\nexe PROFILE3 A\n").problems.at(0).reason.find("line 1"),
        std::string::npos);
    // The reason quotes the rejected word. at(0) throws if no problem was reported, which fails
    // the test too.
    EXPECT_NE(ParseAppRules("exe PROFILE9 a\n").problems.at(0).reason.find("PROFILE9"),
              std::string::npos);
}

// The user's comments, blank lines and lines that are no rules stay where they stand; an edit
// changes only the rule lines it concerns.
TEST(AppRulesEdits, ChangeOnlyTheLinesTheyConcern) {
    // Only two rules are in force here, "a" and "Steam". The window line is no rule, and "exe
    // PROFILE2 A" is skipped as a second rule for "a", yet both have to survive edits that don't
    // concern them.
    constexpr const char* kMine =
        "# my games\n"
        "\n"
        "following ON\n"
        "exe PROFILE1 a\n"
        "# work\n"
        "window PROFILE1 x\n"
        "CLASS profile5 Steam\n"
        "exe PROFILE2 A\n"
        "\n"
        "# not understood, kept: exe PROFILE9 old\n";
    struct Case {
        const char* what;
        const char* before;
        std::function<ParsedAppRules(const ParsedAppRules&)> edit;
        const char* after;
    };
    // Removing "a" has to take "exe PROFILE2 A" along: left behind, that line would no longer be a
    // duplicate and would come into force at the next parse.
    const Case cases[] = {
        {"a new rule comes after the last one", kMine,
         [](const ParsedAppRules& p) {
             // Profile 3 is written as PROFILE4. The new line goes below the CLASS line, the last
             // rule in force, and not below the skipped "exe PROFILE2 A".
             return WithRule(p, {MatchBy::Title, "Doom", 3});
         },
         "# my games\n\nfollowing ON\nexe PROFILE1 a\n# work\nwindow PROFILE1 x\n"
         "CLASS profile5 Steam\ntitle PROFILE4 Doom\nexe PROFILE2 A\n\n"
         "# not understood, kept: exe PROFILE9 old\n"},
        {"a rule for the same application changes in place, its name as written", kMine,
         [](const ParsedAppRules& p) {
             // "steam" finds "Steam" whatever the case. The line is rewritten with a lower-case
             // keyword and PROFILE2, but keeps the user's spelling of the name.
             return WithRule(p, {MatchBy::Class, "steam", 1});
         },
         "# my games\n\nfollowing ON\nexe PROFILE1 a\n# work\nwindow PROFILE1 x\n"
         "class PROFILE2 Steam\nexe PROFILE2 A\n\n# not understood, kept: exe PROFILE9 old\n"},
        {"a removed rule takes the second one that was skipped with it", kMine,
         [](const ParsedAppRules& p) { return WithoutRules(p, "a", std::nullopt); },
         "# my games\n\nfollowing ON\n# work\nwindow PROFILE1 x\nCLASS profile5 Steam\n\n"
         "# not understood, kept: exe PROFILE9 old\n"},
        {"remove by another way of matching leaves it", kMine,
         [](const ParsedAppRules& p) { return WithoutRules(p, "a", MatchBy::Title); }, kMine},
        {"following changes on its line", kMine,
         [](const ParsedAppRules& p) { return WithFollowing(p, false); },
         "# my games\n\nfollowing off\nexe PROFILE1 a\n# work\nwindow PROFILE1 x\n"
         "CLASS profile5 Steam\nexe PROFILE2 A\n\n# not understood, kept: exe PROFILE9 old\n"},
        {"following comes before the first rule where no line says it",
         "# mine\nexe PROFILE1 a\nfollowing maybe\n",
         [](const ParsedAppRules& p) { return WithFollowing(p, true); },
         "# mine\nfollowing on\nexe PROFILE1 a\nfollowing maybe\n"},
        {"a new file explains itself", "",
         [](const ParsedAppRules& p) {
             // Two edits chained on empty text must give the explanation once, at the top, with
             // the following line ahead of the rule.
             return WithRule(WithFollowing(p, true), {MatchBy::Exe, "g", 0});
         },
         "# zor: a profile for each application. One rule per line:\n"
         "#   <exe|class|title> <PROFILE1..PROFILE5> <application>\n"
         "# exe: the program's file name; class: its window class; title: a part of the window\n"
         "# title. Letter case does not matter; the first rule that matches wins.\n"
         "following on\nexe PROFILE1 g\n"},
        {"carriage returns stay, and new lines get them",
         "following on\r\nexe PROFILE1 a\r\n# note\r\n",
         [](const ParsedAppRules& p) {
             // The first edit changes the rule for "a" in place, the second adds "b" right after
             // it and before the note; both lines must end in CRLF like the rest.
             return WithRule(WithRule(p, {MatchBy::Exe, "a", 2}), {MatchBy::Exe, "b", 1});
         },
         "following on\r\nexe PROFILE3 a\r\nexe PROFILE2 b\r\n# note\r\n"},
        {"a last line without a line break is kept", "exe PROFILE1 a\n# last",
         [](const ParsedAppRules& p) {
             // The new rule goes above the unterminated last line, which gains a line break in the
             // output.
             return WithRule(p, {MatchBy::Exe, "b", 1});
         },
         "exe PROFILE1 a\nexe PROFILE2 b\n# last\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedAppRules after = c.edit(ParseAppRules(c.before));
        EXPECT_EQ(FormatAppRules(after), c.after);
        // Catches an edit that gets the text right but leaves parsed rules that disagree with it.
        EXPECT_EQ(after, ParseAppRules(c.after)) << "what an edit gives is the file read anew";
    }
}

TEST(MatchAppRule, FirstMatchingRuleInFileOrderWins) {
    // Each rule has its own profile number, so the result tells which rule matched. "strike" is
    // found inside "Counter-Strike 2" and gives 3 before the exe rule is reached; with the title
    // "Main menu" the same program falls through to 4.
    const AppRules rules{true,
                         {{MatchBy::Exe, "Firefox", 1},
                          {MatchBy::Class, "steam", 2},
                          {MatchBy::Title, "strike", 3},
                          {MatchBy::Exe, "cs2", 4}}};
    struct Case {
        ActiveWindow window;
        std::optional<int> profile;
    };
    // The window with four empty names guards against an empty field matching a rule.
    const Case cases[] = {
        {{"firefox", "Navigator", "firefox", "Mozilla Firefox"}, 1},
        {{"firefox.bin", "Navigator", "", ""}, std::nullopt},  // the whole file name only
        {{"steamwebhelper", "Steam", "steamwebhelper", "Friends"}, 2},
        {{"x", "Other", "STEAM", ""}, 2},                // the instance name counts as well
        {{"cs2", "cs2", "cs2", "Counter-Strike 2"}, 3},  // the title rule comes first
        {{"cs2", "cs2", "cs2", "Main menu"}, 4},
        {{"", "", "", ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchAppRule(rules, c.window), c.profile)
            << c.window.exe << " " << c.window.title;
    }
}

TEST(AppRulesFile, MissingIsEmptyAndASaveIsPrivateAndReadBack) {
    const test::TempDir dir;
    // Neither "new" nor "zor" is created by the test, so the save has to make both folders.
    const fs::path path = dir.Path() / "new" / "zor" / "applications.conf";
    const ParsedAppRules none = LoadAppRules(path);
    EXPECT_EQ(none.rules, AppRules{});
    EXPECT_TRUE(none.problems.empty());

    const ParsedAppRules rules = ParseAppRules("following on\nexe PROFILE3 game\n");
    SaveAppRules(path, rules);
    EXPECT_EQ(LoadAppRules(path), rules);
    // The mask drops special mode bits, and the equality demands exactly read and write for the
    // owner, nothing for group or others.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The folder also needs the owner's execute bit, without which the file in it could not be
    // reached.
    EXPECT_EQ(fs::status(path.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

    // A folder where the file should be cannot be read: told, not taken as empty.
    const fs::path folder = dir.Path() / "folder.conf";
    fs::create_directory(folder);
    // A missing file gives empty rules, but a failed read has to throw, or a caller could take
    // unread rules for none. An exception derived from std::system_error, such as
    // fs::filesystem_error, passes as well.
    EXPECT_THROW((void)LoadAppRules(folder), std::system_error);
}

}  // namespace
}  // namespace zor
