// The real zormon following the focus on a private X server managed by openbox, against zorsim,
// in a temporary HOME; no configuration window runs, so the monitor writes the mouse itself.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/peer_messages.h"
#include "platform/qt/peer_channel.h"
#include "platform/qt/qt_text.h"
#include "profile/shared_names.h"
#include "tests/device_qt/wait_for.h"
#include "tests/monitor_app/openbox_desktop.h"
#include "tests/monitor_app/zormon_sim_fixture.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kWait = 10000ms;
constexpr long kGameProfile = 4;  // PROFILE5
constexpr long kFactoryProfile = 2;

class ZormonFollowProcess : public test::ZormonSimFixture {
protected:
    // Whether the window manager runs before zormon starts.
    [[nodiscard]] virtual bool ManagerFirst() const { return true; }

    void SetUp() override {
        std::string error;
        desktop_ = test::OpenboxDesktop::Start(
            home_.Home(), {{"game", "GameClass", "Level 1"}, {"editor", "Editor", "notes.txt"}},
            error, ManagerFirst());
        if (!desktop_) GTEST_SKIP() << error;
        AddEnvironment("DISPLAY", desktop_->DisplayName());
        game_ = desktop_->Window(0);
        editor_ = desktop_->Window(1);
        if (ManagerFirst()) {
            Activate(editor_);
        } else {
            desktop_->LeaveActive(game_);
        }

        fs::create_directories(home_.ConfigHome() / "zor");
        std::ofstream(home_.ConfigHome() / "zor" / "applications.conf")
            << "following on\nclass PROFILE5 GameClass\n";
        ASSERT_TRUE(StartSim(kWait));
        monitor_ = LaunchMonitor(home_.Home() / "zormon.log");
        // Answered from its event loop: the rules are read and the focus watched by then.
        ASSERT_TRUE(test::WaitFor(
            [] {
                return SendPeerMessage(ToQString(kMonitorWindowClass), MSG_APP_RULES_CHANGED, 0, 0)
                    .has_value();
            },
            kWait));
    }

    void Activate(test::OpenboxDesktop::WindowId window) {
        desktop_->RequestActivation(window);
        ASSERT_TRUE(desktop_->WaitActive(window, kWait));
    }

    [[nodiscard]] long StoredProfileNumber() {
        return static_cast<long>(StoredProfileId().value_or(99));
    }

    // Waits until the mouse has `profile` active and "ProfileID" names it.
    ::testing::AssertionResult Follows(long profile) {
        if (!test::WaitFor(
                [&] {
                    return Dump("active_profile") == profile && StoredProfileNumber() == profile;
                },
                kWait)) {
            return ::testing::AssertionFailure()
                   << "mouse " << Dump("active_profile") << ", ProfileID " << StoredProfileNumber();
        }
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<test::OpenboxDesktop> desktop_;
    test::OpenboxDesktop::WindowId game_ = 0;
    test::OpenboxDesktop::WindowId editor_ = 0;
};

TEST_F(ZormonFollowProcess, TheMouseFollowsTheFocusAndABurstEndsInOneSwitch) {
    Activate(game_);
    EXPECT_TRUE(Follows(kGameProfile));
    Activate(editor_);
    EXPECT_TRUE(Follows(kFactoryProfile)) << "the profile chosen by hand did not come back";

    // Alt+Tab across the windows, ending on the game: one switch, to its profile.
    const long updates = Dump("update_count");
    // Each change is made once the one before it has been made, so the monitor sees them apart;
    // together they take a few milliseconds, well inside the settle time.
    for (const auto window : {game_, editor_, game_, editor_, game_}) Activate(window);
    EXPECT_TRUE(Follows(kGameProfile));
    // The monitor handles the focus in order, so any switch the burst made comes before the one
    // for the editor.
    Activate(editor_);
    EXPECT_TRUE(Follows(kFactoryProfile));
    EXPECT_EQ(Dump("update_count"), updates + 2);
    EXPECT_EQ(monitor_->Stop(), 0);
}

class ZormonFollowLateManager : public ZormonFollowProcess {
protected:
    [[nodiscard]] bool ManagerFirst() const override { return false; }
};

// A session whose window manager starts after zormon (or is restarted): the window it puts in
// front at its start is followed without waiting for a change of the focus.
TEST_F(ZormonFollowLateManager, TheWindowInFrontIsFollowedOnceAWindowManagerTellsIt) {
    std::string error;
    ASSERT_TRUE(desktop_->StartManager(error)) << error;
    ASSERT_TRUE(desktop_->WaitActive(game_, kWait));
    EXPECT_TRUE(Follows(kGameProfile));
    Activate(editor_);
    EXPECT_TRUE(Follows(kFactoryProfile));
    EXPECT_EQ(monitor_->Stop(), 0);
}

}  // namespace
}  // namespace zor
