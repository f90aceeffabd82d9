/*
 * Checks when a follower asks for a switch: Decide takes the focused window and the active profile
 * and gives the profile to change to, or nullopt to stay. The rules cover the game and the
 * browser, so the editor stands for an application without a rule.
 */
#include "app_profiles/app_follower.h"

#include <gtest/gtest.h>

#include <optional>

namespace zor {
namespace {

const ActiveWindow kGame{"cs2", "cs2", "cs2", "Counter-Strike 2"};
const ActiveWindow kBrowser{"firefox", "Navigator", "firefox", "Mozilla Firefox"};
const ActiveWindow kEditor{"gedit", "Gedit", "gedit", "notes.txt"};

// The class rule is written "navigator" and still has to match kBrowser's "Navigator". The base is
// the profile wanted where no rule matches.
AppFollower Following(int base) {
    AppFollower follower(base);
    follower.SetRules({true, {{MatchBy::Exe, "cs2", 3}, {MatchBy::Class, "navigator", 1}}});
    return follower;
}

TEST(AppFollower, SwitchesForARuleAndBackToTheBaseOnLeaving) {
    const AppFollower follower = Following(0);
    struct Case {
        const char* what;
        std::optional<ActiveWindow> focused;
        int active;
        std::optional<int> wanted;
    };
    const Case cases[] = {
        {"into the game", kGame, 0, 3},
        {"still in the game", kGame, 3, std::nullopt},
        {"from the game to another ruled application", kBrowser, 3, 1},
        {"out of every ruled application", kEditor, 3, 0},
        {"at the base already", kEditor, 0, std::nullopt},
        {"a window nobody can name changes nothing", std::nullopt, 3, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(follower.Decide(c.focused, c.active), c.wanted) << c.what;
}

TEST(AppFollower, AProfileChosenByHandIsTheNewBase) {
    AppFollower follower = Following(0);
    follower.ChosenByHand(2);
    // Leaving the game now leads to 2, no longer to the 0 the follower began with.
    EXPECT_EQ(follower.Decide(kEditor, 3), 2);
    EXPECT_EQ(follower.Decide(kEditor, 2), std::nullopt);
    EXPECT_EQ(follower.Decide(kGame, 2), 3);
}

TEST(AppFollower, NothingSwitchesWhileOffOrPaused) {
    AppFollower follower = Following(0);
    follower.SetPaused(true);
    EXPECT_FALSE(follower.Active());
    EXPECT_EQ(follower.Decide(kGame, 0), std::nullopt);
    follower.SetPaused(false);
    EXPECT_EQ(follower.Decide(kGame, 0), 3);

    // Only the flag changes; the cs2 rule stays in the list, so the nullopt comes from following
    // being off.
    AppRules off = follower.Rules();
    off.following = false;
    follower.SetRules(off);
    EXPECT_EQ(follower.Decide(kGame, 0), std::nullopt);
}

}  // namespace
}  // namespace zor
