// The read-change-write of the rules file that zorctl and the window share.
#include "config_core/app_rule_edits.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/peer_messages.h"
#include "profile/shared_names.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

// The monitor as far as the edits reach it: what it was told.
class RecordingMonitor final : public IPeerMessenger {
public:
    bool FindPeerWindow(const std::string&) override { return true; }
    std::optional<std::intptr_t> SendPeerMessage(const std::string& className, std::uint32_t msg,
                                                 std::uintptr_t, std::intptr_t) override {
        told.push_back(className + ":" + std::to_string(msg));
        return 0;
    }
    bool PostPeerMessage(const std::string& className, std::uint32_t msg, std::uintptr_t wParam,
                         std::intptr_t lParam) override {
        return SendPeerMessage(className, msg, wParam, lParam).has_value();
    }
    bool ActivatePeer(const std::string&) override { return true; }
    std::vector<std::string> told;
};

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using Edit = std::function<AppRulesEditOutcome(const AppRulesPlace&, IPeerMessenger&)>;

TEST(AppRuleEdits, EachEditIsStoredWithTheBrokenLinesAndTold) {
    struct Case {
        const char* what;
        const char* before;  // the file's text; nullptr: no file
        Edit edit;
        AppRuleEditResult result;
        AppRules after;
    };
    const auto add = [](MatchBy by, const char* app, int profile) {
        return [=](const AppRulesPlace& place, IPeerMessenger& monitor) {
            return AddAppRule(place, monitor, AppRule{by, app, profile});
        };
    };
    const auto remove = [](const char* app, std::optional<MatchBy> by) {
        return [=](const AppRulesPlace& place, IPeerMessenger& monitor) {
            return RemoveAppRule(place, monitor, app, by);
        };
    };
    const Case cases[] = {
        {"the first rule switches following on",
         nullptr,
         add(MatchBy::Exe, "firefox", 1),
         AppRuleEditResult::Done,
         {true, {{MatchBy::Exe, "firefox", 1}}}},
        {"a later rule leaves following off",
         "following off\nexe PROFILE1 a\n",
         add(MatchBy::Title, "Doom", 4),
         AppRuleEditResult::Done,
         {false, {{MatchBy::Exe, "a", 0}, {MatchBy::Title, "Doom", 4}}}},
        {"the same application in other letters takes the new profile",
         "following on\nexe PROFILE1 FireFox\nclass PROFILE2 firefox\n",
         add(MatchBy::Exe, "firefox", 3),
         AppRuleEditResult::Done,
         {true, {{MatchBy::Exe, "FireFox", 3}, {MatchBy::Class, "firefox", 1}}}},
        {"remove takes every way of matching",
         "following on\nexe PROFILE1 a\nclass PROFILE2 A\n",
         remove("a", std::nullopt),
         AppRuleEditResult::Done,
         {true, {}}},
        {"remove by one way leaves the others",
         "following on\nexe PROFILE1 a\nclass PROFILE2 A\n",
         remove("a", MatchBy::Class),
         AppRuleEditResult::Done,
         {true, {{MatchBy::Exe, "a", 0}}}},
        {"remove of a missing rule",
         "following on\nexe PROFILE1 a\n",
         remove("b", std::nullopt),
         AppRuleEditResult::NoSuchRule,
         {true, {{MatchBy::Exe, "a", 0}}}},
        {"following off",
         "following on\nexe PROFILE1 a\n",
         [](const AppRulesPlace& place, IPeerMessenger& monitor) {
             return SetAppFollowing(place, monitor, false);
         },
         AppRuleEditResult::Done,
         {false, {{MatchBy::Exe, "a", 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TempDir dir;
        const AppRulesPlace place{dir.Path() / "zor" / "applications.conf", dir.Path() / "lock"};
        if (c.before != nullptr) {
            std::filesystem::create_directories(place.file.parent_path());
            std::ofstream(place.file) << c.before;
        }
        const std::string textBefore = ReadText(place.file);
        RecordingMonitor monitor;

        const AppRulesEditOutcome outcome = c.edit(place, monitor);

        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.parsed.rules, c.after);
        EXPECT_EQ(LoadAppRules(place.file).rules, c.after);
        if (c.result == AppRuleEditResult::Done) {
            EXPECT_EQ(monitor.told,
                      std::vector<std::string>{std::string(kMonitorWindowClass) + ":" +
                                               std::to_string(MSG_APP_RULES_CHANGED)});
        } else {
            EXPECT_TRUE(monitor.told.empty());
            EXPECT_EQ(ReadText(place.file), textBefore) << "nothing changed, nothing written";
        }
    }
}

TEST(AppRuleEdits, TheUsersLinesStayWhereTheyStandAndBrokenOnesAreTold) {
    const test::TempDir dir;
    const AppRulesPlace place{dir.Path() / "applications.conf", dir.Path()};
    std::ofstream(place.file) << "# games\nfollowing on\nexe PROFILE9 game\n\nwindow PROFILE1 x\n"
                                 "class PROFILE1 Steam\n# the end\n";
    RecordingMonitor monitor;

    const AppRulesEditOutcome outcome = AddAppRule(place, monitor, {MatchBy::Exe, "editor", 4});

    ASSERT_EQ(outcome.parsed.problems.size(), 2U);
    EXPECT_EQ(outcome.parsed.problems[0].line, 3);
    EXPECT_EQ(outcome.parsed.problems[1].line, 5);
    EXPECT_EQ(ReadText(place.file),
              "# games\nfollowing on\nexe PROFILE9 game\n\nwindow PROFILE1 x\n"
              "class PROFILE1 Steam\nexe PROFILE5 editor\n# the end\n");
}

}  // namespace
}  // namespace zor
