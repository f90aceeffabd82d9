// The monitor's main form in this process, with its messages over the real peer channel and a
// test peer standing in for the configuration program.
#include "monitor_app/tzormonmain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "monitor_app/tray_picture.h"
#include "platform/peer_messages.h"
#include "platform/qt/peer_channel.h"
#include "platform/qt/qt_main_thread_invoker.h"
#include "platform/qt/qt_peer_messenger.h"
#include "platform/qt/qt_text.h"
#include "profile/function_table.h"
#include "profile/shared_names.h"
#include "profile/switch_notices.h"
#include "tests/device/fake_hid_backend.h"
#include "tests/device_qt/wait_for.h"
#include "tests/monitor_app/config_peer.h"
#include "tests/monitor_app/monitor_form_fixture.h"
#include "tests/platform_audio/fakes.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/temp_env.h"
#include "ui/style_sheet.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Upper limit for a WaitFor, not a fixed delay: the condition normally holds much sooner, and a
// wait that runs out fails its assertion. The watchdog in the exit test uses the same span.
constexpr auto kWait = 5000ms;

using test::ConfigPeer;
using test::MonitorFormTest;
using test::WaitFor;

TEST_F(MonitorFormTest, StartsHiddenWithTheTrayMenuAndListens) {
    TZORMONMAIN form(Services());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Listening());
    EXPECT_TRUE(FindPeerWindow(ToQString(kMonitorWindowClass)));
    QStringList captions;
    QList<bool> visible;
    for (const QAction* action : form.PopupMenu().actions()) {
        captions << action->text();
        visible << action->isVisible();
    }
    // The hidden About entry still counts among the actions, so positions are stable: other tests
    // trigger Config as entry 0 and Exit as the last one.
    EXPECT_EQ(captions, (QStringList{"Config", "PAUSE APPLICATION PROFILES", "About", "Exit"}));
    EXPECT_EQ(visible, (QList<bool>{true, true, false, true}));
    EXPECT_TRUE(form.PauseAppProfilesItem().isCheckable());
    EXPECT_FALSE(form.PauseAppProfilesItem().isChecked());
    // The stored active profile and its DPI level (0-based in the record).
    dm->FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex = 1;
    // The edited record has to reach the store before the message goes out, because the form
    // reloads the stored state when it is told of an apply.
    dm->SaveBackToCurrentProfileInfo();
    dm->SaveCurrentProfileInfoToRegistry();
    // The form handles the message before the call returns, so the tooltip can be checked at once
    // without a wait.
    ASSERT_TRUE(
        SendPeerMessage(ToQString(kMonitorWindowClass), MSG_SETTINGS_APPLIED, 1, 2).has_value());
    // Both numbers shown count from 1 while the records count from 0: the level stored as 1 reads
    // "DPI 2", and the profile index gets 1 added.
    EXPECT_EQ(form.TrayIcon().toolTip(),
              QString("GAMING MOUSE DRIVER · PROFILE%1 · DPI 2").arg(dm->FProfileIndex + 1));
    EXPECT_EQ(QApplication::applicationDisplayName(), "GAMING MOUSE MONITOR");
    EXPECT_EQ(server.inits, 0);  // the sound server waits for the first mute request
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_FALSE(form.TrayIcon().icon().isNull());
}

TEST_F(MonitorFormTest, LanguageChangedRetranslatesTheTrayTexts) {
    TZORMONMAIN form(Services());
    // One step of the language walk: `stored` is the number put in the store, the rest is what the
    // tray, the application name and the About button must then show.
    struct Case {
        std::uint8_t stored;
        const char* hint;
        QStringList captions;
        const char* title;
        const char* ok;
    };
    // The factory's active profile, PROFILE3, at its DPI level 3.
    const Case cases[] = {
        {1,
         "游戏鼠标驱动 · 配置3 · DPI 3",
         {"设置", "暂停按应用切换配置", "关于", "退出"},
         "游戏鼠标监控",
         "确定"},
        {0,
         "GAMING MOUSE DRIVER · PROFILE3 · DPI 3",
         {"Config", "PAUSE APPLICATION PROFILES", "About", "Exit"},
         "GAMING MOUSE MONITOR",
         "OK"},
        {2,
         "SPIELMAUS-TREIBER · PROFIL3 · DPI 3",
         {"Konfiguration", "ANWENDUNGSPROFILE ANHALTEN", "Über", "Beenden"},
         "SPIELMAUS-MONITOR",
         "OK"},
        {1,
         "游戏鼠标驱动 · 配置3 · DPI 3",
         {"设置", "暂停按应用切换配置", "关于", "退出"},
         "游戏鼠标监控",
         "确定"},
        // The monitor carries three languages; any other shows English.
        {3,
         "GAMING MOUSE DRIVER · PROFILE3 · DPI 3",
         {"Config", "PAUSE APPLICATION PROFILES", "About", "Exit"},
         "GAMING MOUSE MONITOR",
         "OK"},
    };
    // One form lives through all the steps, so each language replaces the one before it. Language
    // 1 comes twice to show that Chinese returns after English and German.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StoreLanguage(c.stored);
        const auto answer =
            SendPeerMessage(ToQString(kMonitorWindowClass), MSG_LANGUAGE_CHANGED, 7, 0);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentLanguage, c.stored);
        EXPECT_EQ(form.TrayIcon().toolTip(), QString::fromUtf8(c.hint));
        QStringList captions;
        for (const QAction* action : form.PopupMenu().actions()) captions << action->text();
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(QApplication::applicationDisplayName(), QString::fromUtf8(c.title));
        // The About window is filled on its first show, in the language current then.
        if (form.findChild<QPushButton*>(QStringLiteral("BtnOK")) == nullptr) {
            // Runs only while the button does not exist. Once it does, later steps leave the
            // window alone, and the check on the button then proves that a window already filled
            // is retranslated too.
            form.About1Click();
            form.BtnOKClick();
        }
        const auto* ok = form.findChild<QPushButton*>(QStringLiteral("BtnOK"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QString::fromUtf8(c.ok));
    }
}

TEST_F(MonitorFormTest, SettingsAppliedReloadsTheProfileStateAndWritesProfileId) {
    TZORMONMAIN form(Services());
    // The configuration program selects profile 2 (which leaves the group record alone) and
    // assigns MUTE(MICROPHONE) to its button 5; the monitor's copy knows nothing until told.
    ASSERT_TRUE(dm->SwitchToProfile(2));
    // The function is looked up by its menu text; the row found is 28, the number the checks
    // before and after the reload compare with.
    dm->FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[5].FunctionIndex =
        static_cast<std::uint16_t>(FindFunctionRow(kMenuMicMute));
    dm->SaveBackToCurrentProfileInfo();
    dm->SaveCurrentProfileInfoToRegistry();
    dm->SaveBackAllProfileSettingInfo();
    ASSERT_TRUE(dm->SwitchToProfile(0));
    // Guards the test itself: if profile 0 already had row 28 on this button, the check after the
    // message would pass without any reload.
    ASSERT_NE(dm->FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[5].FunctionIndex, 28);
    // Seeds a profile id other than the 3 sent below, so that finding 3 afterwards proves the form
    // wrote it.
    store.WriteDword(RegRoot::CurrentUser, dm->RegistryKeyPath(), kProfileIDValueName, 1);

    ASSERT_TRUE(
        SendPeerMessage(ToQString(kMonitorWindowClass), MSG_SETTINGS_APPLIED, 1, 3).has_value());
    // The message's last argument is what gets stored as the profile id. FProfileIndex counts from
    // 0 and is checked separately.
    EXPECT_EQ(StoredProfileId(), 3U);
    EXPECT_EQ(dm->FProfileIndex, 2);
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[5].FunctionIndex, 28);

    // The reloaded functions decide: button 5 now toggles the microphone.
    const std::uint8_t button5[7] = {0x20, 0, 0, 0, 0, 0, 0};
    // The third argument tells the reports apart: 7 carries the button state, 8 a profile or DPI
    // switch. In the first byte 0x20 is bit 5, which matches ButtonFuncInfo[5].
    form.uiHIDData1Data("", "", 7, button5, 7);
    // The mute reaches the sound server some time after the report is handled, hence the wait
    // before looking at the microphone.
    EXPECT_TRUE(WaitFor([&] { return server.mic.writes == 1; }, kWait));
    EXPECT_TRUE(server.mic.muted);
}

TEST_F(MonitorFormTest, ProfileSwitchOnTheMouseAsksTheConfigurationProgramToSelectIt) {
    TZORMONMAIN form(Services());
    // The peer must be listening before the report is played, or there would be nobody to receive
    // the request.
    ConfigPeer peer;
    ASSERT_TRUE(peer.listening);
    // In a switch report the first byte is the kind, 1 for a profile and 2 for a DPI level, and
    // the second is the value. Here 4 arrives unchanged as wParam and is stored as the profile id.
    const std::uint8_t profile4[7] = {1, 4, 0, 0, 0, 0, 0};
    form.uiHIDData1Data("", "", 8, profile4, 7);
    ASSERT_TRUE(WaitFor([&] { return !peer.received.empty(); }, kWait));
    EXPECT_EQ(peer.received[0].msg, MSG_SELECT_PROFILE);
    EXPECT_EQ(peer.received[0].wParam, 4U);
    EXPECT_EQ(StoredProfileId(), 4U);

    const std::uint8_t dpi3[7] = {2, 3, 0, 0, 0, 0, 0};
    form.uiHIDData1Data("", "", 8, dpi3, 7);
    ASSERT_TRUE(WaitFor([&] { return peer.received.size() == 2; }, kWait));
    EXPECT_EQ(peer.received[1].msg, MSG_DPI_LEVEL_CHANGED);
    EXPECT_EQ(peer.received[1].wParam, 3U);
    EXPECT_EQ(peer.received[1].lParam, 0);
    // A DPI switch is passed on to the peer but must leave the stored profile id as the profile
    // switch set it.
    EXPECT_EQ(StoredProfileId(), 4U);
}

// Keeps the summary of each notice and drops the body. It writes into the test's own vector, which
// therefore has to outlive the notifier.
class RecordingNotifier final : public IDesktopNotifier {
public:
    explicit RecordingNotifier(std::vector<std::string>& shown) : shown_(shown) {}
    void Show(const std::string& summary, const std::string& /*body*/) override {
        shown_.push_back(summary);
    }

private:
    std::vector<std::string>& shown_;
};

// The mouse's switches as notices: the profile's name, the DPI level with its value in the
// profile now on the mouse, each kind only while the stored choice lets it.
TEST_F(MonitorFormTest, SwitchNoticesFollowTheStoredChoices) {
    // Gives level index 1 of profile 3 a recognisable value without making that profile current.
    // The record is read, changed, put back and then written to the store, where the form can find
    // it.
    auto info = std::make_unique<TMouseProfileInfo>();
    ASSERT_TRUE(dm->ReadProfileInfo(*info, 3));
    info->ConfigInfo.CPIState[1].CPIX = 2750;
    ASSERT_TRUE(dm->SaveBackToProfileInfo(*info, 3));
    ASSERT_TRUE(dm->SaveProfileInfoToRegistry(3));
    // Declared before the form because the factory and the notifier hold references to these two
    // for as long as the form may use them.
    std::vector<std::string> shown;
    int made = 0;
    MonitorServices services = Services();
    services.makeNotifier = [&]() -> std::unique_ptr<IDesktopNotifier> {
        ++made;
        return std::make_unique<RecordingNotifier>(shown);
    };
    TZORMONMAIN form(services);
    EXPECT_EQ(made, 0);  // nothing is reached before the first notice

    // Plays a switch report as the mouse would send it: `kind` 1 for a profile, 2 for a DPI level,
    // with `value` counted from 0.
    const auto play = [&form](std::uint8_t kind, std::uint8_t value) {
        const std::uint8_t report[7] = {kind, value, 0, 0, 0, 0, 0};
        form.uiHIDData1Data("", "", 8, report, 7);
    };
    play(1, 3);
    // The profile notice comes with a delay. Waiting here also makes sure profile 3 is in place
    // before the DPI report, whose notice takes its value from that profile.
    ASSERT_TRUE(WaitFor([&] { return shown.size() == 1; }, kWait));
    play(2, 1);
    play(2, 9);  // no such level: nothing
    // The choice is read at each switch, not once at the start: from here the DPI report gives
    // nothing while the profile report after it still gives a notice.
    SaveSwitchNotice(store, dm->RegistryKeyPath(), SwitchNoticeKind::Dpi, false);
    play(2, 0);
    play(1, 0);
    ASSERT_TRUE(WaitFor([&] { return shown.size() == 3; }, kWait));
    // Five reports give three notices: value 3 reads PROFILE4, level 1 reads DPI 2 with the 2750
    // set above, and value 0 reads PROFILE1. Level 9 and the DPI switch played while that kind was
    // off leave no trace.
    EXPECT_EQ(shown, (std::vector<std::string>{"PROFILE4", "DPI 2 \u00b7 2750", "PROFILE1"}));
    SaveSwitchNotice(store, dm->RegistryKeyPath(), SwitchNoticeKind::Profile, false);
    SaveSwitchNotice(store, dm->RegistryKeyPath(), SwitchNoticeKind::Dpi, true);
    play(1, 2);
    // With profile notices off there is no notice to wait for, so the stored id shows that the
    // switch has been dealt with. Only then does an unchanged count mean anything.
    ASSERT_TRUE(WaitFor([&] { return StoredProfileId() == 2U; }, kWait));
    EXPECT_EQ(shown.size(), 3U);
    play(2, 4);
    EXPECT_EQ(shown.size(), 4U);
    // Searching backwards from position 0 makes this a prefix test. The value after the dot is
    // left open because this test did not set it for profile 2.
    EXPECT_EQ(shown.back().rfind("DPI 5 \u00b7 ", 0), 0U) << shown.back();
    // Four notices went through a single notifier: it is made at the first one and kept.
    EXPECT_EQ(made, 1);
}

// A full disk or a read-only settings folder: each entry from the event loop fails, the monitor
// tells it once and keeps serving the mouse.
TEST_F(MonitorFormTest, FailuresOfTheEntriesAreToldOnceAndTheMonitorGoesOn) {
    TZORMONMAIN form(Services());
    dm->FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[5].FunctionIndex =
        static_cast<std::uint16_t>(FindFunctionRow(kMenuMicMute));
    dm->SaveBackToCurrentProfileInfo();
    dm->SaveCurrentProfileInfoToRegistry();
    // Turned on only after the mute assignment is stored, since the reload caused by the message
    // below must still find it.
    store.failWrites = true;

    // An apply in the configuration program, then a profile button on the mouse.
    EXPECT_TRUE(
        SendPeerMessage(ToQString(kMonitorWindowClass), MSG_SETTINGS_APPLIED, 1, 3).has_value());
    const std::uint8_t profile4[7] = {1, 4, 0, 0, 0, 0, 0};
    form.uiHIDData1Data("", "", 8, profile4, 7);
    const std::uint8_t button5[7] = {0x20, 0, 0, 0, 0, 0, 0};
    form.uiHIDData1Data("", "", 7, button5, 7);
    ASSERT_TRUE(WaitFor([&] { return server.mic.writes == 1; }, kWait));
    EXPECT_TRUE(server.mic.muted);
    // The apply and the profile button both ran into the refused write, yet the text appears once.
    // The microphone toggle in between needs no write and works as usual.
    EXPECT_EQ(presenter.shown, std::vector<std::string>{"write refused"});

    // The arrival timer's opening of the mouse.
    backend.failEnumerate = true;
    form.uiHIDEvent1DeviceArrival();
    ASSERT_TRUE(WaitFor([&] { return presenter.shown.size() == 2; }, kWait));
    // A different failure is told even though an earlier one has already been shown.
    EXPECT_EQ(presenter.shown[1], "device list unreadable");
    EXPECT_TRUE(form.Listening());
}

TEST_F(MonitorFormTest, ConfigStartsTheProgramFromOurFolderOrBringsItForward) {
    TZORMONMAIN form(Services());
    // No peer is listening yet, so the form finds no configuration program and starts one, passing
    // its own folder as the second argument.
    form.LaunchOrActivateConfig();
    ASSERT_EQ(shell.started.size(), 1U);  // a failing start is not reported
    EXPECT_EQ(shell.started[0].first, programFolder.Path() / "zorcfg");
    EXPECT_EQ(shell.started[0].second, programFolder.Path());

    ConfigPeer peer;
    ASSERT_TRUE(peer.listening);
    form.PopupMenu().actions().at(0)->trigger();
    // Counted without a wait: the peer has handled the activation by the time the menu action
    // returns.
    EXPECT_EQ(peer.activations, 1);
    EXPECT_EQ(shell.started.size(), 1U);  // no second configuration program
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(MonitorFormTest, ExitClosesTheConfigurationProgramAndEndsTheLoop) {
    for (const bool configRuns : {true, false}) {
        SCOPED_TRACE(configRuns);
        TZORMONMAIN form(Services());
        std::optional<ConfigPeer> peer;
        // Built only in the round where the configuration program is running. The other round
        // shows that Exit also ends the loop when nobody is there to be closed.
        if (configRuns) peer.emplace();
        // Queued so that Exit fires once exec() is running; a quit requested before the loop
        // starts would have no effect.
        QTimer::singleShot(0, &form, [&form] { form.PopupMenu().actions().last()->trigger(); });
        QTimer watchdog;  // a loop that does not end fails instead of hanging
        watchdog.setSingleShot(true);
        bool timedOut = false;
        QObject::connect(&watchdog, &QTimer::timeout, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        watchdog.start(kWait);
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_FALSE(timedOut);
        if (configRuns) {
            // The loop has already ended, so the message may still be on its way; WaitFor keeps
            // events moving until the peer has it.
            ASSERT_TRUE(WaitFor([&] { return !peer->received.empty(); }, kWait));
            EXPECT_EQ(peer->received[0].msg, MSG_CLOSE_CONFIG);
            EXPECT_EQ(peer->received[0].wParam, 0U);
            EXPECT_EQ(peer->received[0].lParam, 0);
        }
    }
}

TEST_F(MonitorFormTest, AboutWindowShowsHidesAndOpensTheUpdatePage) {
    MonitorServices services = Services();
    services.programFolder = ZOR_BIN_DIR;  // with the pictures and the style sheet
    ASSERT_TRUE(ApplyStyleSheet(services.programFolder));
    TZORMONMAIN form(services);
    EXPECT_EQ(form.size(), QSize(kAboutWidth, kAboutHeight));
    // Its pictures are decoded when it is first shown, not kept from the start.
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("BtnOK")), nullptr);
    EXPECT_EQ(form.WebAddress(), kUpdateWebAddress);
    form.About1Click();
    EXPECT_TRUE(form.isVisible());
    // Kept as a test artefact to look at.
    EXPECT_TRUE(form.grab().save(QStringLiteral(ZOR_TEST_OUTPUT_DIR "/about_window.png")));
    form.findChild<QPushButton*>(QStringLiteral("BtnGoWeb"))->click();
    EXPECT_EQ(shell.opened, std::vector<std::string>{kUpdateWebAddress});
    form.findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    EXPECT_FALSE(form.isVisible());
    // The style sheet belongs to the whole application and would otherwise stay on for the tests
    // that run after this one.
    qApp->setStyleSheet({});
}

TEST_F(MonitorFormTest, ArrivalsRestartTheTimerAndOpenTheDeviceOnce) {
    TZORMONMAIN form(Services());
    // Later checks count from this figure, so they do not depend on whether the start itself has
    // already listed devices.
    const int before = backend.enumerations;
    constexpr auto kApart = 500ms;
    // Qt may fire a coarse timer up to 5 % early.
    constexpr auto kSlack = kDeviceArrivalInterval / 20;
    QElapsedTimer sinceLast;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) test::Spin(kApart);
        form.uiHIDEvent1DeviceArrival();
        sinceLast.start();
        // After each arrival nearly the whole interval must remain. A timer that was left running
        // instead of restarted would be about 500 ms short at the second arrival.
        EXPECT_GE(form.DeviceArrivalTimer().remainingTime(),
                  (kDeviceArrivalInterval - kSlack).count());
    }
    EXPECT_EQ(backend.enumerations, before);
    ASSERT_TRUE(WaitFor([&] { return backend.enumerations > before; }, kWait));
    // Measured from the last arrival only, because the stopwatch restarts in each pass of the loop
    // above.
    EXPECT_GE(sinceLast.elapsed(), (kDeviceArrivalInterval - kSlack).count());
    EXPECT_FALSE(form.DeviceArrivalTimer().isActive());
    // Lets another full interval go by to show that the timer fires once for the whole burst and
    // does not repeat.
    test::Spin(kDeviceArrivalInterval + kSlack);
    EXPECT_EQ(backend.enumerations, before + 1);
}

TEST_F(MonitorFormTest, AMouseThatMayNotBeOpenedIsToldOncePerNodeUntilItOpens) {
    test::FakeHidBackend mouse;
    mouse.collections.push_back(test::VendorCollection("/dev/hidraw3#col02"));
    TZORMONMAIN form(Services(&mouse));
    // The text names the device node alone: the "#col02" part of the collection's path is left
    // out.
    const std::string english =
        "THIS USER MAY NOT OPEN THE MOUSE AT /dev/hidraw3. INSTALL THE UDEV RULE 70-zor.rules AND "
        "PLUG THE MOUSE IN AGAIN.";
    const std::string chinese =
        "当前用户无权打开位于 /dev/hidraw4 的鼠标。 请安装 udev 规则 "
        "70-zor.rules，然后重新插入鼠标。";
    struct Step {
        const char* path;
        std::uint32_t openError;
        std::uint8_t language;
        std::vector<std::string> told;  // everything told so far
    };
    // The steps build on each other. A refusal is remembered by node, so col01 and col02 of
    // hidraw3 count as one; a successful open forgets it, so the next refusal is told again; a new
    // node is told in the current language.
    const Step steps[] = {
        {"/dev/hidraw3#col02", kErrorAccessDenied, 0, {english}},
        {"/dev/hidraw3#col02", kErrorAccessDenied, 0, {english}},  // a retry says nothing new
        {"/dev/hidraw3#col01", kErrorAccessDenied, 0, {english}},  // nor does the same node
        {"/dev/hidraw3#col02", kErrorSuccess, 0, {english}},       // opened
        {"/dev/hidraw3#col02", kErrorAccessDenied, 0, {english, english}},
        {"/dev/hidraw4", kErrorAccessDenied, 1, {english, english, chinese}},
        // Back to English (the language is the process's) without telling again.
        {"/dev/hidraw4", kErrorAccessDenied, 0, {english, english, chinese}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.path) + " " + std::to_string(step.openError));
        if (step.language != dm->FAllProfileSettingInfo.CurrentLanguage) {
            StoreLanguage(step.language);
            ASSERT_TRUE(SendPeerMessage(ToQString(kMonitorWindowClass), MSG_LANGUAGE_CHANGED, 7, 0)
                            .has_value());
        }
        mouse.collections[0].info.path = step.path;
        mouse.collections[0].openError = step.openError;
        // Calls the timer's handler directly, so each step is one attempt to open the mouse with
        // no interval to wait for.
        form.TimerDeviceArrialTimer();
        EXPECT_EQ(presenter.shown, step.told);
    }
}

TEST_F(MonitorFormTest, MissingTrayPictureKeepsTheProgramIcon) {
    // The round without the picture has to come first: both rounds share the program folder, and
    // the copied file stays there.
    for (const bool withPicture : {false, true}) {
        SCOPED_TRACE(withPicture);
        if (withPicture) {
            const fs::path icons = programFolder.Path() / "images" / "0409" / "icons";
            fs::create_directories(icons);
            fs::copy_file(fs::path(ZOR_BIN_DIR) / "images" / "0409" / "icons" / "logo.ico",
                          icons / "logo.ico");
        }
        // Built after the folder is ready, since the tray icon is checked straight after
        // construction.
        TZORMONMAIN form(Services());
        EXPECT_FALSE(form.TrayIcon().icon().isNull());
        const QList<QSize> sizes = form.TrayIcon().icon().availableSizes();
        // The number of sizes tells the two icons apart: the picture file brings several, the
        // program's own icon at most one.
        EXPECT_EQ(sizes.size() > 1, withPicture);
        for (const QSize& size : sizes) EXPECT_LE(size.width(), kTrayPictureLargestSide);
    }
}

}  // namespace
}  // namespace zor
