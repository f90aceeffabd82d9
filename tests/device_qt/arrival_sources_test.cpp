// The real arrival sources: udev's monitor, and zorsim's plug notices through TuiHIDEvent.
#include "device/qt/arrival_sources.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/qt/tui_hid_event.h"
#include "tests/device_qt/wait_for.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

using namespace std::chrono_literals;

constexpr auto kWait = 5000ms;
constexpr auto kShortReconnect = 50ms;

using test::SimProcess;

// Runs one control command against the simulator at this socket, as a process of its own, and
// waits for it to end. The tests take a result of 0 as success.
int Ctl(const std::string& socket, const std::string& command) {
    SimProcess ctl({"ctl", "--socket", socket, command});
    return ctl.Wait();
}

TEST(UdevArrivalSourceTest, WatchesAValidFd) {
    UdevArrivalSource source;
    EXPECT_GE(source.Fd(), 0);
    EXPECT_TRUE(source.ReadEvents().empty());  // nothing is plugged in while the test runs
}

// A library that cannot be opened, and one that opens but is not libudev.
TEST(UdevArrivalSourceTest, WithoutAUsableLibraryThereIsNoFdAndNothingArrives) {
    for (const char* library : {"libzor-no-such-udev.so.1", "libc.so.6"}) {
        SCOPED_TRACE(library);
        // With libc the opening works and only the lookup of udev's functions can fail; both
        // failures must end in the same state.
        UdevArrivalSource source(library);
        EXPECT_LT(source.Fd(), 0);
        EXPECT_TRUE(source.ReadEvents().empty());
    }
}

TEST(SimArrivalSourceTest, WithoutZorsimThereIsNoFd) {
    const test::TempDir dir;
    SimArrivalSource source((dir.Path() / "absent.sock").string());
    EXPECT_LT(source.Fd(), 0);
    // A missing simulator is not final: the source still offers to reconnect, and a failed try
    // brings no events.
    EXPECT_TRUE(source.Reconnectable());
    EXPECT_TRUE(source.TryReconnect().empty());
}

TEST(CreateArrivalSourceTest, BackendSelectsTheSource) {
    const test::TempHome home;
    // Emptied so that a backend set in the environment of the test run has no say in which source
    // is created.
    const test::ScopedEnv noBackend("ZOR_HID_BACKEND", "");
    struct Case {
        const char* ini;
        bool sim;
    };
    for (const Case& c : {Case{"[Transport]\nBackend=sim\n", true},
                          Case{"[Transport]\nBackend=hidraw\n", false}, Case{"", false}}) {
        SCOPED_TRACE(c.ini);
        const auto source = CreateArrivalSource(IniFile::Parse(c.ini));
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(dynamic_cast<SimArrivalSource*>(source.get()) != nullptr, c.sim);
        EXPECT_EQ(dynamic_cast<UdevArrivalSource*>(source.get()) != nullptr, !c.sim);
    }
}

class ZorsimArrivalTest : public testing::Test {
protected:
    // May be called again after a kill. A started process does not yet accept connections, so
    // fresh sources are made until one gets a descriptor. A failed ASSERT leaves only this
    // function, and the calling test goes on.
    void StartZorsim() {
        zorsim_ = std::make_unique<SimProcess>(std::vector<std::string>{"--socket", socket_});
        ASSERT_TRUE(zorsim_->Started());
        ASSERT_TRUE(test::WaitFor(
            [&] {
                SimArrivalSource probe(socket_);
                return probe.Fd() >= 0;
            },
            kWait));
    }

    // Must stay before socket_, whose initialiser uses it. Members are destroyed in reverse order,
    // so the simulator's process object goes before the home that holds its socket.
    test::TempHome home_;
    std::string socket_ = (home_.RuntimeDir() / "zorsim-test.sock").string();
    std::unique_ptr<SimProcess> zorsim_;
};

TEST_F(ZorsimArrivalTest, UnplugAndPlugReachTheEvents) {
    StartZorsim();
    std::string log;
    // An interval of 60 seconds keeps the arrival raised by the start timer out of the log.
    TuiHIDEvent events(std::make_unique<SimArrivalSource>(socket_), test::EventOptions(60s));
    events.SetOnDeviceArrival([&](TuiHIDEvent&) { log += 'A'; });
    events.SetOnDeviceRemove([&](TuiHIDEvent&) { log += 'R'; });
    ASSERT_TRUE(events.Watching());

    ASSERT_EQ(Ctl(socket_, "unplug"), 0);
    ASSERT_TRUE(test::WaitFor([&] { return log == "R"; }, kWait)) << log;
    ASSERT_EQ(Ctl(socket_, "plug"), 0);
    ASSERT_TRUE(test::WaitFor([&] { return log == "RA"; }, kWait)) << log;
}

TEST_F(ZorsimArrivalTest, ZorsimRestartIsARemovalThenAnArrival) {
    StartZorsim();
    std::string log;
    TuiHIDEvent events(std::make_unique<SimArrivalSource>(socket_),
                       test::EventOptions(60s, kShortReconnect));
    events.SetOnDeviceArrival([&](TuiHIDEvent&) { log += 'A'; });
    events.SetOnDeviceRemove([&](TuiHIDEvent&) { log += 'R'; });

    // No unplug is announced here. The lost connection itself has to count as a removal, and the
    // watch has to end.
    zorsim_->Kill();
    ASSERT_TRUE(test::WaitFor([&] { return log == "R" && !events.Watching(); }, kWait)) << log;
    StartZorsim();
    // No plug command was sent either: getting through to the new simulator counts as the arrival.
    // Watching is awaited too, because the unplug below can only be noticed over the new
    // connection.
    ASSERT_TRUE(test::WaitFor([&] { return log == "RA" && events.Watching(); }, kWait)) << log;
    ASSERT_EQ(Ctl(socket_, "unplug"), 0);
    ASSERT_TRUE(test::WaitFor([&] { return log == "RAR"; }, kWait)) << log;
}

}  // namespace
}  // namespace zor
