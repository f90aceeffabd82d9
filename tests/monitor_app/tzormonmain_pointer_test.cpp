// The monitor hands the current profile's pointer values to the desktop at start and after the
// mouse arrives, on a worker, through the factory in MonitorServices.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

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

// What one made settings object received before it was destroyed.
struct HandOver {
    int threshold1 = -1;
    int threshold2 = -1;
    int level = -1;
    int speed = -1;
    int wheelLines = -1;
    bool operator==(const HandOver&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HandOver& h) {
    return out << "{accel " << h.threshold1 << "/" << h.threshold2 << "/" << h.level << ", speed "
               << h.speed << ", wheel " << h.wheelLines << "}";
}

// The factory's side: calls come from the monitor's worker, reads from the test.
class PointerRecord {
public:
    void Add(const HandOver& handOver) {
        const std::lock_guard lock(mutex_);
        handOvers_.push_back(handOver);
    }
    [[nodiscard]] std::vector<HandOver> HandOvers() const {
        const std::lock_guard lock(mutex_);
        return handOvers_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<HandOver> handOvers_;
};

class RecordingSettings final : public ISystemMouseSettings {
public:
    explicit RecordingSettings(PointerRecord& record) : record_(record) {}
    ~RecordingSettings() override { record_.Add(got_); }
    RecordingSettings(const RecordingSettings&) = delete;
    RecordingSettings& operator=(const RecordingSettings&) = delete;

    void SetAcceleration(int threshold1, int threshold2, int level) override {
        got_.threshold1 = threshold1;
        got_.threshold2 = threshold2;
        got_.level = level;
    }
    void SetPointerSpeed(int speed) override { got_.speed = speed; }
    void SetWheelScrollLines(int lines) override { got_.wheelLines = lines; }
    void SetDoubleClickTime(int) override {}

private:
    PointerRecord& record_;
    HandOver got_;
};

class MonitorPointerTest : public ::testing::Test {
protected:
    MonitorPointerTest() { dm = std::make_unique<TDM>(TDMServices{store, folders, clock, config}); }

    MonitorServices Services(MonitorServices::MakePointerSettings make) {
        MonitorServices services{*dm,       store,     backend,
                                 config,    invoker,   messenger,
                                 server,    mixer,     shell,
                                 presenter, presenter, programFolder.Path(),
                                 {}};
        services.hookLibrary = HookLibraryLocation{ZOR_BIN_DIR, false};
        // The start arrival soon, so that a test sees it pass.
        services.hidEventOptions = test::EventOptions(20ms);
        services.makePointerSettings = std::move(make);
        return services;
    }

    MonitorServices::MakePointerSettings Recording() {
        return [this](std::string&) { return std::make_unique<RecordingSettings>(record); };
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
    PointerRecord record;
};

TEST_F(MonitorPointerTest, StartAndASettledArrivalHandOverTheCurrentProfileOnceEach) {
    StoreCurrentProfile(2, 3, 1, 2);
    SetPointer(14, 2, 5);
    const HandOver first{4, 6, 2, 14, 5};
    const HandOver second{7, 0, 1, 3, 2};

    TZORMONMAIN form(Services(Recording()));
    EXPECT_TRUE(record.HandOvers().empty()) << "handed over before the event loop ran";
    ASSERT_TRUE(WaitFor([&] { return !record.HandOvers().empty(); }, kWait));
    EXPECT_EQ(record.HandOvers(), std::vector<HandOver>{first});

    // The start arrival opens the mouse without handing anything over again.
    ASSERT_TRUE(WaitFor([&] { return backend.enumerations == 1; }, kWait));

    // A profile switch in the configuration program, then a burst of arrivals.
    ASSERT_TRUE(
        SendPeerMessage(ToQString(kMonitorWindowClass), MSG_SETTINGS_APPLIED, 1, 2).has_value());
    ASSERT_EQ(dm->FProfileIndex, 2);
    for (int i = 0; i < 3; ++i) form.uiHIDEvent1DeviceArrival();
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto got = record.HandOvers();
            return backend.enumerations == 2 && !got.empty() && got.back() == second;
        },
        kWait));
    EXPECT_EQ(record.HandOvers(), (std::vector<HandOver>{first, second}));
    EXPECT_TRUE(presenter.shown.empty());
}

// No display, a missing module, a throwing backend: nothing is shown, the monitor goes on and
// the next arrival tries again.
TEST_F(MonitorPointerTest, FailuresAreQuietAndTheNextArrivalTriesAgain) {
    SetPointer(12, 3, 4);
    std::mutex mutex;
    int calls = 0;
    auto make = [&](std::string& whyNot) -> std::unique_ptr<ISystemMouseSettings> {
        const std::lock_guard lock(mutex);
        switch (++calls) {
            case 1:
                throw std::runtime_error("module broken");
            case 2:
                whyNot = "no X display";
                return nullptr;
            default:
                return std::make_unique<RecordingSettings>(record);
        }
    };
    auto callsMade = [&] {
        const std::lock_guard lock(mutex);
        return calls;
    };
    TZORMONMAIN form(Services(make));
    ASSERT_TRUE(WaitFor([&] { return callsMade() == 1; }, kWait));
    form.uiHIDEvent1DeviceArrival();
    ASSERT_TRUE(WaitFor([&] { return callsMade() == 2; }, kWait));
    form.uiHIDEvent1DeviceArrival();
    ASSERT_TRUE(WaitFor([&] { return !record.HandOvers().empty(); }, kWait));
    EXPECT_EQ(record.HandOvers(), (std::vector<HandOver>{{4, 0, 1, 12, 4}}));
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_TRUE(form.Listening());
}

// An X server that does not answer holds the worker, never the monitor's event loop.
TEST_F(MonitorPointerTest, AHangingHandOverLeavesTheMonitorServing) {
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    bool entered = false;
    bool left = false;
    auto make = [&](std::string&) -> std::unique_ptr<ISystemMouseSettings> {
        std::unique_lock lock(mutex);
        entered = true;
        // Bounded, so that a monitor that waits for it cannot hang the test for ever.
        released.wait_for(lock, kWait, [&] { return open; });
        left = true;
        return std::make_unique<RecordingSettings>(record);
    };
    TZORMONMAIN form(Services(make));
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::lock_guard lock(mutex);
            return entered;
        },
        kWait));

    const auto answer =
        SendPeerMessage(ToQString(kMonitorWindowClass), MSG_LANGUAGE_CHANGED, 0, 0);
    bool answeredWhileHeld = false;
    {
        const std::lock_guard lock(mutex);
        answeredWhileHeld = answer.has_value() && !left;
        open = true;
    }
    released.notify_all();
    EXPECT_TRUE(answeredWhileHeld);
    ASSERT_TRUE(WaitFor([&] { return !record.HandOvers().empty(); }, kWait));
}

}  // namespace
}  // namespace zor
