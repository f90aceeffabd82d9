#include "app_profiles/app_rules.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_env.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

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
            EXPECT_FALSE(p.reason.empty()) << c.what;
        }
        EXPECT_EQ(lines, c.problemLines) << c.what;
    }
    // The reason names what is wrong.
    EXPECT_NE(
        ParseAppRules("exe PROFILE2 a\nexe PROFILE3 A\n").problems.at(0).reason.find("line 1"),
        std::string::npos);
    EXPECT_NE(ParseAppRules("exe PROFILE9 a\n").problems.at(0).reason.find("PROFILE9"),
              std::string::npos);
}

TEST(ParseAppRules, ReadsBackWhatItWrites) {
    const AppRules rules{true,
                         {{MatchBy::Title, "Counter-Strike 2", 3},
                          {MatchBy::Exe, "firefox-esr", 0},
                          {MatchBy::Class, "steam_app_730", 4}}};
    const std::vector<std::string> skipped{"exe PROFILE9 game", "window PROFILE1 x"};
    const ParsedAppRules parsed = ParseAppRules(FormatAppRules(rules, skipped));
    EXPECT_EQ(parsed.rules, rules);
    EXPECT_TRUE(parsed.problems.empty());
    // Kept again by the next rewrite, not lost after the first.
    EXPECT_EQ(parsed.skippedLines, skipped);
}

TEST(MatchAppRule, FirstMatchingRuleInFileOrderWins) {
    const AppRules rules{true,
                         {{MatchBy::Exe, "Firefox", 1},
                          {MatchBy::Class, "steam", 2},
                          {MatchBy::Title, "strike", 3},
                          {MatchBy::Exe, "cs2", 4}}};
    struct Case {
        ActiveWindow window;
        std::optional<int> profile;
    };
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
    const fs::path path = dir.Path() / "new" / "zor" / "applications.conf";
    const ParsedAppRules none = LoadAppRules(path);
    EXPECT_EQ(none.rules, AppRules{});
    EXPECT_TRUE(none.problems.empty());

    const AppRules rules{true, {{MatchBy::Exe, "game", 2}}};
    SaveAppRules(path, rules);
    EXPECT_EQ(LoadAppRules(path).rules, rules);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(path.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

    // A folder where the file should be cannot be read: told, not taken as empty.
    const fs::path folder = dir.Path() / "folder.conf";
    fs::create_directory(folder);
    EXPECT_THROW((void)LoadAppRules(folder), std::system_error);
}

}  // namespace
}  // namespace zor
