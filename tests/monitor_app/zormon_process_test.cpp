// The real zormon in a temporary HOME and runtime folder, against zorsim and a private
// PulseAudio server, with this process standing in for the configuration program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/device_commands.h"
#include "platform/peer_messages.h"
#include "platform/qt/peer_channel.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/single_instance.h"
#include "profile/function_table.h"
#include "profile/shared_names.h"
#include "profile/tdm.h"
#include "tests/device_qt/wait_for.h"
#include "tests/monitor_app/config_peer.h"
#include "tests/monitor_app/zormon_sim_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/pulse_server.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kWait = 8000ms;
// The first opening comes about 3 s after start (1.5 s start arrival + 1.5 s debounce).
constexpr auto kStartWait = 10000ms;
// Long enough for a wrongly handled report to have shown its effect.
constexpr auto kSettle = 300ms;
constexpr int kMuteButton = 8;
// Report 7 of button 8 (mask 00 01 00), report ID first.
constexpr const char* kMuteReport = "report 07 00 01 00 00 00 00 00";

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = kWait) {
    return test::WaitFor(done, timeout);
}

using test::Spin;

class ZormonProcess : public test::ZormonSimFixture {
protected:
    void SetUp() override {
        if (!test::PrivatePulseServer::Installed()) GTEST_SKIP() << "no PulseAudio here";
        pulse_ = std::make_unique<test::PrivatePulseServer>();
        ASSERT_TRUE(pulse_->Running());
        AddEnvironment("PULSE_SERVER", pulse_->Address());
        AssignMicMute(kMuteButton);
        ASSERT_TRUE(StartSim(kWait));
        monitor_ = LaunchMonitor();
        ASSERT_TRUE(MouseOpened(kStartWait)) << "zormon never opened the mouse";
    }

    // Stores MUTE(MICROPHONE) on `button` of the current profile, as the configuration
    // program's button assignment does.
    void AssignMicMute(int button) {
        TDM& dm = Profiles();
        TBUTTONFUNCINFO& entry = dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[button];
        entry.FunctionIndex = static_cast<std::uint16_t>(FindFunctionRow(kMenuMicMute));
        entry.FunctionCategory = kCatMicMute;
        entry.FunctionType = kFnMicMute;
        entry.MenuItemId = kMenuMicMute;
        const auto& mask = MicMuteMaskTable[static_cast<std::size_t>(button)];
        std::copy(mask.begin() + 1, mask.end(), entry.MicMuteMask);
        dm.SaveBackToCurrentProfileInfo();
        dm.SaveCurrentProfileInfoToRegistry();
    }

    // The first button slot of the mouse's active profile that carries `function`; -1 if none.
    int DeviceSlotOf(std::int32_t function) {
        const long profile = Dump("active_profile");
        const auto address = ProfilePageAddress(static_cast<int>(profile)) + kOffsetButtonBlock;
        const std::string hex =
            Ctl("read " + std::to_string(address) + " " + std::to_string(kButtonBlockSize));
        constexpr std::size_t kGroupHexDigits = 8;  // four bytes a slot, after the count
        for (int slot = 0; slot < kDeviceButtonSlots; ++slot) {
            const std::size_t at = 2 + kGroupHexDigits * static_cast<std::size_t>(slot);
            if (at + 2 > hex.size()) break;
            if (std::stoi(hex.substr(at, 2), nullptr, 16) == function) return slot;
        }
        return -1;
    }

    // Sends `line`, then waits: the mute state must become `expected` and stay so.
    ::testing::AssertionResult SendAndExpectMute(const std::string& line,
                                                 const std::string& expected) {
        Ctl(line);
        if (!WaitFor([&] { return pulse_->SourceMute() == expected; })) {
            return ::testing::AssertionFailure() << "mute stayed " << pulse_->SourceMute();
        }
        Spin(kSettle);
        if (pulse_->SourceMute() != expected) {
            return ::testing::AssertionFailure()
                   << "mute changed again to " << pulse_->SourceMute();
        }
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<test::PrivatePulseServer> pulse_;
};

TEST_F(ZormonProcess, SecondStartEndsSilently) {
    const auto second = LaunchMonitor();
    EXPECT_EQ(second->Wait(), 0);
    EXPECT_TRUE(FindPeerWindow(ToQString(kMonitorWindowClass)));
    EXPECT_EQ(Dump("reader_opens"), 1);
    EXPECT_EQ(monitor_->Stop(), 0);  // the first one still runs and ends cleanly
}

TEST_F(ZormonProcess, MuteButtonReportsToggleTheMicrophone) {
    ASSERT_EQ(pulse_->SourceMute(), "no");
    // Ignored: a button without the function, two bits, eight data bytes; then the mute button.
    Ctl("report 07 01 00 00 00 00 00 00");
    Ctl("report 07 03 00 00 00 00 00 00");
    Ctl("report 07 00 01 00 00 00 00 00 00");
    EXPECT_TRUE(SendAndExpectMute(kMuteReport, "yes"));
    EXPECT_TRUE(SendAndExpectMute(kMuteReport, "no"));
    pulse_->SetSourceMute(true);  // muted elsewhere: the next press unmutes
    EXPECT_TRUE(SendAndExpectMute(kMuteReport, "no"));
}

TEST_F(ZormonProcess, PressOnTheMouseAfterAnApplyMutes) {
    // zorctl writes the profiles into the mouse and tells the monitor to reload.
    const std::string apply = std::string(ZOR_BIN_DIR "/zorctl apply --all >/dev/null 2>&1");
    ASSERT_EQ(std::system(apply.c_str()), 0);
    EXPECT_EQ(StoredProfileId(), static_cast<std::uint32_t>(Profiles().FProfileIndex));
    const int slot = DeviceSlotOf(kFnMicMute);
    ASSERT_GE(slot, 0) << "the apply wrote no microphone button";
    const std::string press = "press " + std::to_string(slot);
    EXPECT_TRUE(SendAndExpectMute(press, "yes"));
    EXPECT_TRUE(SendAndExpectMute(press, "no"));
}

TEST_F(ZormonProcess, ProfileAndDpiSwitchesOnTheMouse) {
    // Without the configuration program "ProfileID" is still written.
    Ctl("report 08 01 02 00 00 00 00 00");
    ASSERT_TRUE(WaitFor([&] { return StoredProfileId() == 2U; }));

    // As the configuration program does after selecting the profile, tell the monitor to
    // reload while the monitor's own send still waits.
    // The first switch's send may still be trying to reach a configuration window when the
    // peer starts listening; its select of profile 2 may arrive and is no part of this check.
    std::optional<std::intptr_t> nestedAnswer;
    test::ConfigPeer peer([&nestedAnswer](const test::ConfigPeer::Message& m) {
        if (m.msg != MSG_SELECT_PROFILE || m.wParam != 4) return;
        nestedAnswer = SendPeerMessage(ToQString(kMonitorWindowClass), MSG_SETTINGS_APPLIED, 1,
                                       static_cast<std::intptr_t>(m.wParam));
    });
    ASSERT_TRUE(peer.listening);
    const long transfers = Dump("transfer_count");
    Ctl("report 08 01 04 00 00 00 00 00");
    const auto isEarlierSwitch = [](const test::ConfigPeer::Message& m) {
        return m.msg == MSG_SELECT_PROFILE && m.wParam == 2;
    };
    ASSERT_TRUE(WaitFor([&] {
        return std::any_of(peer.received.begin(), peer.received.end(),
                           [](const auto& m) { return m.wParam == 4; });
    }));
    std::erase_if(peer.received, isEarlierSwitch);
    ASSERT_FALSE(peer.received.empty());
    EXPECT_EQ(peer.received[0].msg, MSG_SELECT_PROFILE);
    EXPECT_EQ(peer.received[0].wParam, 4U);
    EXPECT_TRUE(nestedAnswer.has_value());  // the monitor answered while waiting
    EXPECT_EQ(StoredProfileId(), 4U);

    Ctl("report 08 01 05 00 00 00 00 00");  // no sixth profile
    Ctl("report 08 02 03 00 00 00 00 00");
    ASSERT_TRUE(WaitFor([&] {
        std::erase_if(peer.received, isEarlierSwitch);
        return peer.received.size() >= 2;
    }));
    Spin(kSettle);
    std::erase_if(peer.received, isEarlierSwitch);
    ASSERT_EQ(peer.received.size(), 2U);
    EXPECT_EQ(peer.received[1].msg, MSG_DPI_LEVEL_CHANGED);
    EXPECT_EQ(peer.received[1].wParam, 3U);
    EXPECT_EQ(StoredProfileId(), 4U);
    EXPECT_EQ(Dump("transfer_count"), transfers);  // nothing was written to the mouse
}

TEST_F(ZormonProcess, SettingsAppliedReloadsTheProfileAndWritesProfileId) {
    AssignMicMute(3);  // stored, but the monitor has not been told
    EXPECT_TRUE(SendAndExpectMute("report 07 08 00 00 00 00 00 00", "no"));
    ASSERT_TRUE(
        SendPeerMessage(ToQString(kMonitorWindowClass), MSG_SETTINGS_APPLIED, 1, 3).has_value());
    EXPECT_EQ(StoredProfileId(), 3U);
    EXPECT_TRUE(SendAndExpectMute("report 07 08 00 00 00 00 00 00", "yes"));
}

// zorctl tells the running monitor after an edit: the button acts at once, without a restart.
TEST_F(ZormonProcess, ReloadsAfterAZorctlEdit) {
    constexpr const char* kButton4 = "report 07 08 00 00 00 00 00 00";
    EXPECT_TRUE(SendAndExpectMute(kButton4, "no"));
    const test::FinishedProgram edit =
        test::RunToEnd({ZOR_BIN_DIR "/zorctl", "button", "4", "mute(microphone)"});
    ASSERT_EQ(edit.exitCode, 0) << edit.output;
    EXPECT_TRUE(SendAndExpectMute(kButton4, "yes"));
}

TEST_F(ZormonProcess, ArrivalsInABurstOpenTheDeviceOnceAndReadingGoesOn) {
    ASSERT_EQ(Dump("reader_opens"), 1);
    for (int i = 0; i < 3; ++i) {
        if (i > 0) Spin(500ms);
        Ctl("unplug");
        Ctl("plug");
    }
    EXPECT_EQ(Dump("reader_opens"), 1);
    ASSERT_TRUE(WaitFor([&] { return Dump("input_readers") == 1; }));
    Spin(2000ms);  // a second opening would come by now
    EXPECT_EQ(Dump("reader_opens"), 2);
    EXPECT_EQ(Dump("input_readers"), 1);
    EXPECT_TRUE(SendAndExpectMute(kMuteReport, "yes"));
}

// Both programs hold a lock for the session. Another instance holding it ends a start quietly;
// a lock that cannot be made (here the runtime folder's "zor" is a file, as a folder of another
// user would be) is no running instance: the program says why and fails.
TEST(ProgramStart, OnlyARunningInstanceEndsAStartQuietly) {
    struct Program {
        const char* path;
        std::string_view lockName;
    };
    const Program programs[] = {{ZOR_BIN_DIR "/zormon", kMonitorWindowClass},
                                {ZOR_BIN_DIR "/zorcfg", kConfigWindowClass}};
    const test::ScopedEnv platform{"QT_QPA_PLATFORM", "offscreen"};
    const test::ScopedEnv backend{"ZOR_HID_BACKEND", "sim"};
    for (const Program& program : programs) {
        SCOPED_TRACE(program.path);
        {
            const test::TempHome home;
            SingleInstanceLock running(ToQString(program.lockName));
            ASSERT_TRUE(running.TryLock());
            const test::FinishedProgram second = test::RunToEnd({program.path});
            EXPECT_EQ(second.exitCode, 0);
            EXPECT_EQ(second.output, "");
        }
        {
            const test::TempHome home;
            const fs::path blocked = home.RuntimeDir() / "zor";
            test::WriteFileBytes(blocked, {});
            const test::FinishedProgram start = test::RunToEnd({program.path});
            EXPECT_NE(start.exitCode, 0);
            EXPECT_NE(start.output.find(blocked.string()), std::string::npos) << start.output;
        }
    }
}

}  // namespace
}  // namespace zor
