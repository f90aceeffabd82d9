// The monitor following the window in front, with a desktop played by the test: which profile
// the mouse gets, what counts as the user's own choice, the pause item and the rules file.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAction>
#include <QCoreApplication>
#include <QSystemTrayIcon>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/device_commands.h"
#include "platform/peer_messages.h"
#include "platform/qt/peer_channel.h"
#include "platform/qt/qt_text.h"
#include "platform/unique_fd.h"
#include "profile/shared_names.h"
#include "tests/device_qt/wait_for.h"
#include "tests/monitor_app/config_peer.h"
#include "tests/monitor_app/monitor_form_fixture.h"
#include "tests/support/firmware_backend.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::ConfigPeer;
using test::WaitFor;

// An upper limit for waiting, not a delay: WaitFor is given a condition and the tests go on once
// it holds.
constexpr auto kWait = 5000ms;

// The desktop's focus as the test sets it. Each watch made of it wakes its owner through one
// end of a socket pair, as an X connection does; the desktop going away closes the other end.
class FakeDesktop {
public:
    // Both ends are non-blocking, which TakeEvents needs: its read loop ends when the socket is
    // empty instead of hanging there.
    FakeDesktop() {
        int ends[2] = {-1, -1};
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) == 0) {
            watchEnd_ = UniqueFd(ends[0]);
            desktopEnd_ = UniqueFd(ends[1]);
        }
    }

    // The new window is stored before the byte is written, so a watch woken by the byte already
    // finds it in Current().
    void Focus(std::optional<ActiveWindow> window) {
        current = std::move(window);
        (void)::write(desktopEnd_.Get(), "x", 1);
    }
    // With its peer closed the watch's end reads as end of file: poll reports it readable, yet
    // TakeEvents gets no bytes and returns false.
    void Close() { desktopEnd_.Reset(); }

    // The factory and the watches it makes refer to this object, so it has to outlive the form
    // using them. In the fixture the desktop is a member and each form a local of the test body,
    // which is destroyed first.
    std::function<std::unique_ptr<IActiveWindowWatch>()> Factory() {
        return [this] {
            ++opened;
            return std::make_unique<Watch>(*this);
        };
    }

    std::optional<ActiveWindow> current;
    // `opened` counts the watches ever made, `alive` those that exist now; together they tell a
    // watch that was kept from one that was closed and made again.
    int opened = 0;
    int alive = 0;
    // Counts the TakeEvents calls that found something, however many bytes each one drained.
    int takes = 0;
    bool titlesFollowed = false;

private:
    class Watch final : public IActiveWindowWatch {
    public:
        // Titles count at first, as on X11.
        explicit Watch(FakeDesktop& desktop) : desktop_(desktop) {
            ++desktop_.alive;
            // Set again for each new watch, so a later false proves that FollowTitles was called
            // on this one and is not left over from an earlier watch.
            desktop_.titlesFollowed = true;
        }
        ~Watch() override { --desktop_.alive; }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        // The descriptor belongs to the desktop, not to the watch: it stays open when a watch
        // goes, and the next watch gets the same one.
        [[nodiscard]] int Fd() const override { return desktop_.watchEnd_.Get(); }
        // Empties the socket completely; a byte left behind would keep the descriptor readable and
        // wake the owner again.
        [[nodiscard]] bool TakeEvents() override {
            char bytes[64];
            bool any = false;
            while (::read(Fd(), bytes, sizeof bytes) > 0) any = true;
            if (any) ++desktop_.takes;
            return any;
        }
        [[nodiscard]] std::optional<ActiveWindow> Current() override { return desktop_.current; }
        void FollowTitles(bool follow) override { desktop_.titlesFollowed = follow; }

    private:
        FakeDesktop& desktop_;
    };

    UniqueFd watchEnd_;
    UniqueFd desktopEnd_;
};

const ActiveWindow kGame{"game.bin", "GameClass", "game", "Level 1"};
const ActiveWindow kEditor{"editor", "Editor", "editor", "notes.txt"};
// Profiles count from 0 in the code and from 1 in the rules file and the tool tip.
constexpr int kGameProfile = 4;  // PROFILE5
constexpr int kFactoryProfile = 2;

class MonitorFollowTest : public test::MonitorFormTest {
protected:
    // Like the plain services, but with a mouse that is found and a desktop whose focus the test
    // controls.
    MonitorServices FollowingServices() {
        MonitorServices services = Services(&mouse);
        services.makeActiveWindowWatch = desktop.Factory();
        return services;
    }

    // Writes into the existing file in place. The temporary stream is closed at the end of the
    // statement, so the whole text is in the file when this returns.
    void WriteRules(const std::string& text) {
        fs::create_directories(home.ConfigHome() / "zor");
        std::ofstream(home.ConfigHome() / "zor" / "applications.conf") << text;
    }
    // Returns once the reload the message queues has run.
    static void TellRulesChanged() {
        // ASSERT_TRUE leaves only this helper when it fails; the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(SendPeerMessage(ToQString(kMonitorWindowClass), MSG_APP_RULES_CHANGED, 0, 0)
                        .has_value());
        QCoreApplication::processEvents();
    }

    [[nodiscard]] int MouseProfile() const { return mouse.firmware.Memory()[kAddrActiveProfile]; }
    // Asks a second TDM over the same store, so a value that was changed only in dm's memory and
    // never saved does not pass.
    [[nodiscard]] int StoredActiveProfile() {
        TDM reread(TDMServices{store, folders, clock, config});
        return reread.FAllProfileSettingInfo.CurrentGame;
    }

    test::FirmwareBackend mouse;
    FakeDesktop desktop;
};

TEST_F(MonitorFollowTest, TheWatchIsOpenOnlyWhileRulesAreFollowedAndNotPaused) {
    // The form is built before any rules file exists, so the first step also covers a file that
    // appears later.
    TZORMONMAIN form(FollowingServices());
    EXPECT_EQ(desktop.opened, 0) << "no rules file: nothing is followed";

    // Title changes wake the monitor only while a rule looks at titles.
    struct Step {
        const char* rules;  // nullptr: the pause item is toggled instead
        bool watching;
        bool titles;
    };
    // The steps build on each other: each starts from the state the one before left, so their
    // order matters.
    const Step steps[] = {
        {"following on\nclass PROFILE5 GameClass\n", true, false},
        {"following on\nclass PROFILE5 GameClass\ntitle PROFILE4 Level\n", true, true},
        {"following on\nclass PROFILE5 GameClass\n", true, false},
        {"following off\nclass PROFILE5 GameClass\n", false, false},
        {"following on\nclass PROFILE5 GameClass\n", true, false},
        {nullptr, false, false},  // paused
        {nullptr, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.rules ? step.rules : "pause item");
        if (step.rules) {
            WriteRules(step.rules);
            TellRulesChanged();
        } else {
            form.PauseAppProfilesItem().toggle();
        }
        EXPECT_EQ(form.WatchingFocus(), step.watching);
        EXPECT_EQ(desktop.alive, step.watching ? 1 : 0);
        if (step.watching) {
            EXPECT_EQ(desktop.titlesFollowed, step.titles);
        }
    }
    // Opened by the first step, after "following off" and after the pause. The steps that only add
    // or remove the title rule keep the watch they have, otherwise the count would be higher.
    EXPECT_EQ(desktop.opened, 3);
    EXPECT_TRUE(presenter.shown.empty());
}

// A focus change has to show up everywhere the profile is kept: in the mouse, the stored id, the
// saved settings, dm and the tool tip. The editor matches no rule, so it brings back the base,
// here the factory profile.
TEST_F(MonitorFollowTest, RulesSwitchTheMouseAndTheBaseComesBackWithoutTheWindow) {
    WriteRules("following on\nclass PROFILE5 GameClass\n");
    TZORMONMAIN form(FollowingServices());
    ASSERT_TRUE(form.WatchingFocus());
    EXPECT_EQ(form.Follower().Base(), kFactoryProfile);

    struct Step {
        std::optional<ActiveWindow> focus;
        int profile;
    };
    const Step steps[] = {{kGame, kGameProfile}, {kEditor, kFactoryProfile}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.profile);
        // Taken before the focus changes, so that the wait sees this step's write and the check
        // after it can demand exactly one.
        const std::uint64_t updates = mouse.firmware.UpdateCount();
        desktop.Focus(step.focus);
        ASSERT_TRUE(WaitFor([&] { return mouse.firmware.UpdateCount() > updates; }, kWait));
        EXPECT_EQ(mouse.firmware.UpdateCount(), updates + 1);
        EXPECT_EQ(MouseProfile(), step.profile);
        EXPECT_EQ(mouse.firmware.LastUpdate(),
                  (std::array<std::uint8_t, 2>{1, static_cast<std::uint8_t>(step.profile)}));
        EXPECT_EQ(StoredProfileId(), static_cast<std::uint32_t>(step.profile));
        EXPECT_EQ(StoredActiveProfile(), step.profile);
        EXPECT_EQ(dm->FProfileIndex, step.profile);
        // The index is zero-based and the name is not: 4 must show as PROFILE5.
        EXPECT_TRUE(form.TrayIcon().toolTip().contains(QString("PROFILE%1").arg(step.profile + 1)));
    }
    // A window nobody can name (a native Wayland one) ends no rule.
    const std::uint64_t updates = mouse.firmware.UpdateCount();
    desktop.Focus(kGame);
    ASSERT_TRUE(WaitFor([&] { return MouseProfile() == kGameProfile; }, kWait));
    desktop.Focus(std::nullopt);
    ASSERT_TRUE(WaitFor([&] { return !form.FocusSettleTimer().isActive(); }, kWait));
    EXPECT_EQ(MouseProfile(), kGameProfile);
    // The one update is the switch to the game; losing the window's name added none.
    EXPECT_EQ(mouse.firmware.UpdateCount(), updates + 1);
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(MonitorFollowTest, ABurstOfFocusChangesEndsInOneSwitch) {
    WriteRules("following on\nclass PROFILE5 GameClass\n");
    MonitorServices services = FollowingServices();
    // Long enough that this thread, which also runs the form's loop, never outlasts it between
    // two changes.
    services.focusSettleTime = 1000ms;
    TZORMONMAIN form(services);
    // Lets the settling that building the form may have started run out first, so the count below
    // begins from rest.
    ASSERT_TRUE(WaitFor([&] { return !form.FocusSettleTimer().isActive(); }, kWait));
    const std::uint64_t updates = mouse.firmware.UpdateCount();
    int takes = desktop.takes;
    for (const ActiveWindow& window : {kGame, kEditor, kGame, kEditor, kGame}) {
        desktop.Focus(window);
        // Each change has to be taken before the next is made. TakeEvents drains all waiting bytes
        // at once, so changes written back to back could merge into a single wake-up and the burst
        // would not be one.
        ASSERT_TRUE(WaitFor([&] { return desktop.takes > takes; }, kWait));
        takes = desktop.takes;
        EXPECT_TRUE(form.FocusSettleTimer().isActive());
    }
    EXPECT_EQ(mouse.firmware.UpdateCount(), updates) << "switched before the focus settled";
    ASSERT_TRUE(WaitFor([&] { return mouse.firmware.UpdateCount() > updates; }, kWait));
    EXPECT_EQ(MouseProfile(), kGameProfile);
    EXPECT_FALSE(form.FocusSettleTimer().isActive());
    // Five changes ending in the game cost one write. The editor's turns in between never reached
    // the mouse.
    EXPECT_EQ(mouse.firmware.UpdateCount(), updates + 1);
}

// With the window running, the monitor asks it to select the profile, and its selection comes
// back to the monitor as MSG_SETTINGS_APPLIED(kProfileSelected); so do the user's own clicks.
TEST_F(MonitorFollowTest, OnlyChoicesByHandBecomeTheBase) {
    WriteRules("following on\nclass PROFILE5 GameClass\n");
    TZORMONMAIN form(FollowingServices());
    bool windowHolds = false;  // a dialog is open: the selection comes when it closes
    std::optional<int> held;
    const auto select = [](int profile) {
        (void)SendPeerMessage(ToQString(kMonitorWindowClass), MSG_SETTINGS_APPLIED,
                              kProfileSelected, profile);
    };
    // Plays the configuration window: a request to select a profile is answered with the same
    // message a click there would send, so the monitor has to tell the two apart by what it asked
    // for.
    ConfigPeer window([&](const ConfigPeer::Message& m) {
        if (m.msg != MSG_SELECT_PROFILE) return;
        if (windowHolds) {
            held = static_cast<int>(m.wParam);
        } else {
            select(static_cast<int>(m.wParam));
        }
    });
    ASSERT_TRUE(window.listening);
    const auto selections = [&] {
        int count = 0;
        for (const auto& m : window.received) count += m.msg == MSG_SELECT_PROFILE;
        return count;
    };
    // Waits for a new request, so it suits only focus changes that alter the profile; one that
    // leaves it as it is would run into the time limit.
    const auto focus = [&](const ActiveWindow& w) {
        const int before = selections();
        desktop.Focus(w);
        ASSERT_TRUE(WaitFor([&] { return selections() > before; }, kWait));
    };

    struct Step {
        const char* what;
        std::function<void()> act;
        int base;
        int lastSelected;  // the profile the window was last asked for
    };
    // The base starts at 2. The echo of 4 leaves it there because the monitor had asked for 4,
    // while select(1) comes unasked and makes 1 the base. Each row relies on the requests and the
    // base left by the rows above it.
    const Step steps[] = {
        {"a rule's profile, echoed", [&] { focus(kGame); }, kFactoryProfile, kGameProfile},
        {"an apply in the window",
         [&] {
             // The same message with kSettingsReload is no choice of a profile: the base stays at
             // 2 although the message names profile 4.
             ASSERT_TRUE(SendPeerMessage(ToQString(kMonitorWindowClass), MSG_SETTINGS_APPLIED,
                                         kSettingsReload, kGameProfile)
                             .has_value());
         },
         kFactoryProfile, kGameProfile},
        {"leaving the game", [&] { focus(kEditor); }, kFactoryProfile, kFactoryProfile},
        {"a profile button in the window", [&] { select(1); }, 1, kFactoryProfile},
        {"back in the game, held by a dialog",
         [&] {
             // The request arrives but is not answered, so the base must not move while the answer
             // is outstanding.
             windowHolds = true;
             focus(kGame);
         },
         1, kGameProfile},
        {"the dialog closes",
         [&] {
             windowHolds = false;
             ASSERT_TRUE(held.has_value());
             // An answer that comes late still counts as the echo of the request, not as a choice
             // by hand. The exchange empties `held`, so it is sent once.
             select(*std::exchange(held, std::nullopt));
         },
         1, kGameProfile},
        {"the mouse's own profile button",
         [&] {
             const std::uint8_t profile4[7] = {1, 3, 0, 0, 0, 0, 0};
             form.uiHIDData1Data("", "", 8, profile4, 7);
             // Three requests went before this one: into the game, out of it and in again. The
             // button's profile, index 3, must be the fourth.
             ASSERT_TRUE(WaitFor([&] { return selections() == 4; }, kWait));
         },
         3, 3},
        {"back in the game", [&] { focus(kGame); }, 3, kGameProfile},
        {"leaving it for the new base", [&] { focus(kEditor); }, 3, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(form.Follower().Base(), step.base);
        // Stays empty while nothing was requested, and an empty optional equals no profile, so a
        // missing request fails the comparison below.
        std::optional<std::uintptr_t> last;
        for (const auto& m : window.received) {
            if (m.msg == MSG_SELECT_PROFILE) last = m.wParam;
        }
        EXPECT_EQ(last, static_cast<std::uintptr_t>(step.lastSelected));
    }
    EXPECT_EQ(mouse.firmware.UpdateCount(), 0U) << "the window writes the mouse, not the monitor";
}

TEST_F(MonitorFollowTest, WhilePausedNothingSwitchesAndTheFocusCountsOnResuming) {
    WriteRules("following on\nclass PROFILE5 GameClass\n");
    TZORMONMAIN form(FollowingServices());
    form.PauseAppProfilesItem().setChecked(true);
    // No watch exists to read the byte this writes. The game therefore has to be picked up after
    // the pause ends, without another focus change.
    desktop.Focus(kGame);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.WatchingFocus());
    EXPECT_FALSE(form.FocusSettleTimer().isActive());

    form.PauseAppProfilesItem().setChecked(false);
    ASSERT_TRUE(WaitFor([&] { return MouseProfile() == kGameProfile; }, kWait));
    // The whole test makes a single write, so nothing was switched during the pause either.
    EXPECT_EQ(mouse.firmware.UpdateCount(), 1U);
}

// Editors and zor replace the file by rename, others write it in place: either counts at once,
// without a message; a broken line is told once however often the file is read.
TEST_F(MonitorFollowTest, HandEditsOfTheRulesFileCountAtOnce) {
    // This rule does not match the game, so the mouse can reach the game's profile only through
    // the edits that follow.
    WriteRules("following on\nclass PROFILE4 Other\n");
    TZORMONMAIN form(FollowingServices());
    ASSERT_TRUE(form.WatchingRulesFile());
    desktop.Focus(kGame);
    const fs::path file = home.ConfigHome() / "zor" / "applications.conf";
    // The rename puts a different file under the old name, so watching just the file that was
    // there at first would miss it. The new text is complete and closed before it takes the name.
    const auto byRename = [&](const std::string& text) {
        std::ofstream(file.string() + ".new") << text;
        fs::rename(file.string() + ".new", file);
    };
    struct Step {
        const char* what;
        std::function<void()> edit;
        int profile;
        // The total number of warnings so far, not those of this step.
        std::size_t told;
    };
    const Step steps[] = {
        {"written in place", [&] { WriteRules("following on\nclass PROFILE5 GameClass\n"); },
         kGameProfile, 0},
        {"replaced by rename", [&] { byRename("following on\nclass PROFILE2 GameClass\n"); }, 1, 0},
        {"a broken line",
         [&] { byRename("following on\nclass PROFILE3 GameClass\nexe PROFILE9 x\n"); }, 2, 1},
        {"lines above it come",
         [&] { byRename("# mine\n\nfollowing on\nclass PROFILE4 GameClass\nexe PROFILE9 x\n"); }, 3,
         1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        ASSERT_TRUE(WaitFor([&] { return MouseProfile() == step.profile; }, kWait));
        EXPECT_EQ(presenter.shown.size(), step.told);
    }

    // Following switched off by hand: the monitor no longer watches the file or the focus.
    WriteRules("following off\nclass PROFILE4 GameClass\n");
    ASSERT_TRUE(WaitFor([&] { return !form.WatchingRulesFile(); }, kWait));
    EXPECT_FALSE(form.WatchingFocus());
}

TEST_F(MonitorFollowTest, ABurstOfWritesIsReadOnce) {
    WriteRules("following on\nclass PROFILE4 Other\n");
    MonitorServices services = FollowingServices();
    // Long enough that this thread, which also runs the form's loop, never outlasts it between
    // two writes.
    services.rulesSettleTime = 1000ms;
    TZORMONMAIN form(services);
    desktop.Focus(kGame);
    // Reading at the start must be over before the count is taken, or a write belonging to it
    // could be counted with the burst.
    ASSERT_TRUE(WaitFor([&] { return !form.RulesSettleTimer().isActive(); }, kWait));
    const std::uint64_t updates = mouse.firmware.UpdateCount();
    WriteRules("following on\nclass PROFILE2 GameClass\n");
    // Waits until the first write has been noticed, so the second one falls into a settling period
    // that is already running.
    ASSERT_TRUE(WaitFor([&] { return form.RulesSettleTimer().isActive(); }, kWait));
    WriteRules("following on\nclass PROFILE5 GameClass\n");
    ASSERT_TRUE(WaitFor([&] { return MouseProfile() == kGameProfile; }, kWait));
    // Reading the first text would have switched to PROFILE2 and then to PROFILE5, two writes
    // instead of one.
    EXPECT_EQ(mouse.firmware.UpdateCount(), updates + 1)
        << "a write the next one replaced was read";
}

// Without a tray the warning is a modal box: shown while the message is handled, it would hold
// its sender until the user closes it.
TEST_F(MonitorFollowTest, ABrokenRulesWarningWaitsUntilTheMessageIsAnswered) {
    // Valid rules at first, so the form starts without a warning and the later one can only come
    // from the message.
    WriteRules("following on\n");
    TZORMONMAIN form(FollowingServices());
    ASSERT_TRUE(presenter.shown.empty());
    WriteRules("following on\nclass PROFILE9 GameClass\n");
    // Called directly, without the event loop running between the call and the check below, so
    // anything already shown was shown during the handling. The wait after it runs the loop, which
    // brings the postponed warning.
    EXPECT_EQ(form.HandleMessage(MSG_APP_RULES_CHANGED, 0, 0), 0);
    EXPECT_TRUE(presenter.shown.empty()) << "shown before the answer";
    ASSERT_TRUE(WaitFor([&] { return presenter.shown.size() == 1U; }, kWait));
    EXPECT_NE(presenter.shown[0].find("LINE 2: "), std::string::npos) << presenter.shown[0];
}

TEST_F(MonitorFollowTest, BrokenRulesAreToldOnceAndAVanishedDesktopEndsTheWatch) {
    WriteRules("following on\nclass PROFILE9 GameClass\nclass PROFILE5 GameClass\n");
    TZORMONMAIN form(FollowingServices());
    // Checked with no wait in between: at the start the warning is shown while the form is built.
    ASSERT_EQ(presenter.shown.size(), 1U);
    EXPECT_NE(presenter.shown[0].find("LINE 2: "), std::string::npos) << presenter.shown[0];
    TellRulesChanged();
    EXPECT_EQ(presenter.shown.size(), 1U) << "the same lines told again";

    // The good rule was taken.
    desktop.Focus(kGame);
    ASSERT_TRUE(WaitFor([&] { return MouseProfile() == kGameProfile; }, kWait));

    // An unreadable file: told, the rules kept, the monitor goes on.
    fs::remove(home.ConfigHome() / "zor" / "applications.conf");
    // A folder under the file's name exists but cannot be read as a file, which makes reading
    // fail, unlike a file that is simply missing.
    fs::create_directories(home.ConfigHome() / "zor" / "applications.conf");
    TellRulesChanged();
    EXPECT_EQ(presenter.shown.size(), 2U);
    // The focus is still watched, which it would not be had the failed read replaced the rules
    // with an empty set.
    EXPECT_TRUE(form.WatchingFocus());

    // The X server goes: its descriptor stays readable, so the watch must go with it.
    desktop.Close();
    EXPECT_TRUE(WaitFor([&] { return !form.WatchingFocus(); }, kWait));
    // Losing the desktop ends the focus watch alone; the form must go on receiving peer messages.
    EXPECT_TRUE(form.Listening());
}

}  // namespace
}  // namespace zor
