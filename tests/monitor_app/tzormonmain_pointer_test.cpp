// The monitor hands the current profile's pointer values over at start and after the mouse
// arrives; the real hand-over runs a short-lived helper.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "monitor_app/pointer_settings_process.h"
#include "monitor_app/tzormonmain.h"
#include "platform/peer_messages.h"
#include "platform/qt/peer_channel.h"
#include "platform/qt/qt_main_thread_invoker.h"
#include "platform/qt/qt_peer_messenger.h"
#include "platform/qt/qt_text.h"
#include "profile/shared_names.h"
#include "tests/device_qt/wait_for.h"
#include "tests/platform_audio/fakes.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::WaitFor;
namespace fs = std::filesystem;

constexpr auto kWait = 8000ms;

class NoDevices final : public IHidBackend {
public:
    std::vector<HidInterfaceInfo> Enumerate() override {
        ++enumerations;
        return {};
    }
    std::unique_ptr<IHidDevice> Open(const std::string&, std::uint32_t& error) override {
        error = 2;
        return nullptr;
    }
    int enumerations = 0;
};

class NoShell final : public IShell {
public:
    bool StartProgram(const std::filesystem::path&, const std::filesystem::path&) override {
        return false;
    }
    bool OpenAddress(const std::string&) override { return false; }
};

class RecordingPresenter final : public IMessagePresenter, public IAudioMessagePresenter {
public:
    void ShowError(const std::string&, const std::string& text) override { shown.push_back(text); }
    void ShowMessage(std::string_view text) override { shown.emplace_back(text); }
    std::vector<std::string> shown;
};

class RecordingHandOver final : public IPointerSettingsHandOver {
public:
    void HandOver(const SystemMouseSettingsBlock& block) override { blocks.push_back(block); }
    std::vector<SystemMouseSettingsBlock> blocks;
};

struct Values {
    std::int32_t speed;
    std::int32_t lines;
    std::int32_t step;
    bool operator==(const Values&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Values& v) {
    return out << "{speed " << v.speed << ", lines " << v.lines << ", step " << v.step << "}";
}

std::vector<Values> ValuesOf(const std::vector<SystemMouseSettingsBlock>& blocks) {
    std::vector<Values> values;
    for (const auto& b : blocks)
        values.push_back({b.pointerSpeed, b.wheelScrollLines, b.accelerationStep});
    return values;
}

class MonitorPointerTest : public ::testing::Test {
protected:
    MonitorPointerTest() { dm = std::make_unique<TDM>(TDMServices{store, folders, clock, config}); }

    MonitorServices Services() {
        MonitorServices services{*dm,    store, backend, config,    invoker,   messenger,
                                 server, mixer, shell,   presenter, presenter, programFolder.Path(),
                                 {}};
        services.hookLibrary = HookLibraryLocation{ZOR_BIN_DIR, false};
        // The start arrival soon, so that a test sees it pass.
        services.hidEventOptions = test::EventOptions(20ms);
        services.pointerSettings = &handOver;
        return services;
    }

    // Gives the current profile these pointer values (step 0..3 of the acceleration table).
    void SetPointer(std::uint16_t speed, std::uint16_t step, std::uint16_t wheelLines) {
        TMOUSECONFIGINFO& c = dm->FCurrentProfileInfo.ConfigInfo;
        c.PointerSpeed = speed;
        c.PointerAcceleration = step;
        c.VWheelSpeed = wheelLines;
    }

    // Stores `profile` as the current one with these values, as the configuration program does,
    // leaving this process's copy at profile 0 so that only a reload picks it up.
    void StoreCurrentProfile(int profile, std::uint16_t speed, std::uint16_t step,
                             std::uint16_t wheelLines) {
        ASSERT_TRUE(dm->SwitchToProfile(profile));
        SetPointer(speed, step, wheelLines);
        dm->SaveBackToCurrentProfileInfo();
        dm->SaveCurrentProfileInfoToRegistry();
        dm->SaveBackAllProfileSettingInfo();
        ASSERT_TRUE(dm->SwitchToProfile(0));
    }

    test::TempHome home;
    test::TempDir programFolder;
    test::MemorySettingsStore store;
    test::FixedFolders folders{programFolder.Path() / "Documents", programFolder.Path() / "reg"};
    test::FixedClock clock{std::chrono::system_clock::time_point{}};
    IniFile config = IniFile::Parse("");
    std::unique_ptr<TDM> dm;
    NoDevices backend;
    QtMainThreadInvoker invoker;
    QtPeerMessenger messenger;
    test::FakeServer server;
    test::FakeMixer mixer;
    NoShell shell;
    RecordingPresenter presenter;
    RecordingHandOver handOver;
};

TEST_F(MonitorPointerTest, StartAndASettledArrivalHandOverTheCurrentProfileOnceEach) {
    StoreCurrentProfile(2, 3, 1, 2);
    SetPointer(14, 2, 5);
    const Values first{14, 5, 2};
    const Values second{3, 2, 1};

    TZORMONMAIN form(Services());
    EXPECT_TRUE(handOver.blocks.empty()) << "handed over before the event loop ran";
    ASSERT_TRUE(WaitFor([&] { return !handOver.blocks.empty(); }, kWait));
    // The start arrival opens the mouse without handing anything over again.
    ASSERT_TRUE(WaitFor([&] { return backend.enumerations == 1; }, kWait));
    EXPECT_EQ(ValuesOf(handOver.blocks), std::vector<Values>{first});

    // A profile switch in the configuration program, then a burst of arrivals.
    ASSERT_TRUE(
        SendPeerMessage(ToQString(kMonitorWindowClass), MSG_SETTINGS_APPLIED, 1, 2).has_value());
    ASSERT_EQ(dm->FProfileIndex, 2);
    for (int i = 0; i < 3; ++i) form.uiHIDEvent1DeviceArrival();
    EXPECT_EQ(ValuesOf(handOver.blocks), std::vector<Values>{first});
    ASSERT_TRUE(WaitFor([&] { return backend.enumerations == 2; }, kWait));
    EXPECT_EQ(ValuesOf(handOver.blocks), (std::vector<Values>{first, second}));
    EXPECT_TRUE(presenter.shown.empty());
}

// The helper stands in for zormon's own helper mode: a script that writes its arguments down.
class PointerHelperTest : public ::testing::Test {
protected:
    PointerHelperTest() {
        const fs::path script = folder.Path() / "helper";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "if [ \"$2\" = -1 ] && [ ! -e \""
                              << (folder.Path() / "hung").string()
                              << "\" ]; then\n"
                                 "  : > \""
                              << (folder.Path() / "hung").string()
                              << "\"; exec sleep 600\n"
                                 "fi\n"
                                 "echo \"$@\" >> \""
                              << Log().string() << "\"\n";
        fs::permissions(script, fs::perms::owner_all);
        program = script;
    }
    [[nodiscard]] fs::path Log() const { return folder.Path() / "log"; }
    [[nodiscard]] std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(Log());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    test::TempDir folder;
    fs::path program;
    // Only present: the script never connects.
    test::ScopedEnv display{"DISPLAY", ":99"};
};

TEST_F(PointerHelperTest, OneHelperAtATimeAndOnlyTheLatestValuesWait) {
    PointerSettingsProcess process(program);
    process.HandOver({11, 3, 0});
    process.HandOver({12, 3, 1});  // replaced before its turn
    process.HandOver({13, 4, 2});
    ASSERT_TRUE(WaitFor([&] { return Lines().size() == 2; }, kWait));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"--apply-pointer-settings 11 3 0",
                                                 "--apply-pointer-settings 13 4 2"}));
}

TEST_F(PointerHelperTest, WithoutADisplayNoHelperIsStarted) {
    PointerSettingsProcess process(program);
    {
        const test::ScopedEnv none("DISPLAY", "");
        process.HandOver({11, 3, 0});
    }
    process.HandOver({13, 4, 2});
    ASSERT_TRUE(WaitFor([&] { return !Lines().empty(); }, kWait));
    EXPECT_EQ(Lines(), std::vector<std::string>{"--apply-pointer-settings 13 4 2"});
}

// An X server that does not answer holds the helper, which is killed; the next values go out.
TEST_F(PointerHelperTest, AHelperThatHangsIsKilledAndTheNextOneRuns) {
    // Long enough for a helper that does not hang to finish on a loaded machine.
    PointerSettingsProcess process(program, 2000ms);
    process.HandOver({-1, 0, 0});  // the script hangs on a speed of -1
    process.HandOver({15, 2, 3});
    ASSERT_TRUE(WaitFor([&] { return !Lines().empty(); }, kWait));
    EXPECT_EQ(Lines(), std::vector<std::string>{"--apply-pointer-settings 15 2 3"});
}

}  // namespace
}  // namespace zor
