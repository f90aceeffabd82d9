// The driver channel component on the event loop: its config.ini, its own arrival watcher and
// restart timer, and the readers it starts and stops.
#include "device/qt/tui_std_command.h"

#include <gtest/gtest.h>

#include <mutex>

#include "device/hid_backend.h"
#include "device/qt/arrival_sources.h"
#include "device/sim_backend.h"
#include "device/win_error.h"
#include "tests/device/fake_driver_node.h"
#include "tests/device/fake_usb_sysfs.h"
#include "tests/device_qt/wait_for.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using test::FakeDriverNode;

constexpr std::uint32_t kInitCode = 0x222000;
constexpr std::uint32_t kReadCode = 0x222004;
constexpr auto kWait = 10s;
const Bytes kInitRequest{0xA1, 0xA2, 0xA3};

class NoHidDevices final : public IHidBackend {
public:
    std::vector<HidInterfaceInfo> Enumerate() override { return {}; }
    std::unique_ptr<IHidDevice> Open(const std::string&, std::uint32_t& error) override {
        error = kErrorDeviceNotConnected;
        return nullptr;
    }
};

TuiSTDCommand::Options QuickOptions(std::chrono::milliseconds startArrival,
                                    std::filesystem::path sysfsRoot = "/sys") {
    TuiSTDCommand::Options options;
    options.sysfsRoot = std::move(sysfsRoot);
    options.restartInterval = 10ms;
    options.hidEventOptions = test::EventOptions(startArrival);
    return options;
}

// The component on a scripted node; `node` stays usable by the test.
struct Channel {
    explicit Channel(const std::string& ini, IHidBackend& backend,
                     std::unique_ptr<IArrivalSource> source = nullptr,
                     TuiSTDCommand::Options options = QuickOptions(60s))
        : config(IniFile::Parse(ini)),
          command(config, backend, MakeNode(node), std::move(source), std::move(options)) {}

    static std::unique_ptr<IDriverNode> MakeNode(FakeDriverNode*& into) {
        auto made = std::make_unique<FakeDriverNode>();
        into = made.get();
        return made;
    }

    FakeDriverNode* node = nullptr;
    IniFile config;
    TuiSTDCommand command;
};

TEST(TuiSTDCommandTest, ConfigIniGivesDriverInfoListsAndNodePath) {
    NoHidDevices none;
    struct Case {
        const char* ini;
        const char* path;
    };
    for (const Case& c :
         {Case{"[devicelist]\nid1=HID\\VID_1D57&PID_FA60\n", "/dev/usbqrtz00001"},
          Case{"[DEVICE]\nDeviceName=zorflt\n[devicelist]\nid1=HID\\VID_1D57&PID_FA60\n",
               "/dev/zorflt"}}) {
        SCOPED_TRACE(c.ini);
        Channel channel(c.ini, none);
        const TuiSTDCommand& command = channel.command;
        EXPECT_EQ(command.DevicePath(), c.path);
        EXPECT_EQ(command.DriverInfo().ServiceName, "usbqrtz00001");
        EXPECT_EQ(command.DriverInfo().UpperFilter, 0);
        EXPECT_EQ(command.GetHIDDeviceList(), (std::vector<std::string>{"HID\\VID_1D57&PID_FA60"}));
        EXPECT_TRUE(command.GetUSBDeviceList().empty());
        EXPECT_EQ(command.ReadIOCode(), 0U);
        EXPECT_EQ(command.WriteIOCode(), 0U);
        EXPECT_EQ(command.DeviceDataInitIOCode(), 0U);
        EXPECT_TRUE(command.HardwareIdsInConfigHidList({"hid\\vid_1d57&pid_fa60"}));
        EXPECT_FALSE(command.HardwareIdsInConfigHidList({"HID\\VID_1D57&PID_FA60&MI_01"}));
        EXPECT_FALSE(command.HardwareIdsInConfigUsbList({"HID\\VID_1D57&PID_FA60"}));
    }
}

TEST(TuiSTDCommandTest, WithoutAnInitialRequestStartAndTheRestartTimerDoNothing) {
    NoHidDevices none;
    Channel channel("", none, nullptr, QuickOptions(1ms));
    int arrivals = 0;
    channel.command.SetOnDeviceArrialEvent([&](TuiHIDEvent&) { ++arrivals; });
    // The watcher's start arrival restarts the timer; its tick has nothing to start.
    ASSERT_TRUE(test::WaitFor(
        [&] { return arrivals == 1 && !channel.command.RestartTimerActive(); }, kWait));
    channel.command.StartMonitorDevice();
    channel.command.SetDeviceInitData({}, kInitCode, kReadCode, 4, 8);  // empty: changes nothing
    channel.command.StartMonitorDevice();
    EXPECT_FALSE(channel.command.IsMonitoring());
    EXPECT_EQ(channel.node->Opens(), 0);
    EXPECT_EQ(channel.command.ReadIOCode(), 0U);
}

TEST(TuiSTDCommandTest, MissingNodeIsNotReadyAndStartsNothing) {
    NoHidDevices none;
    const IniFile config = IniFile::Parse("[DEVICE]\nDeviceName=zor-test-no-such-node\n");
    TuiSTDCommand command(config, none, nullptr, nullptr, QuickOptions(60s));
    Bytes buffer{1, 2};
    EXPECT_EQ(command.DeviceRW(buffer, kInitCode), kErrorNotReady);
    EXPECT_FALSE(command.IsDeviceExist());
    EXPECT_EQ(command.SetMonitorData(kInitRequest, kInitCode, kReadCode, 4, 8), kErrorNotReady);
    command.StartMonitorDevice();
    EXPECT_FALSE(command.IsMonitoring());
}

TEST(TuiSTDCommandTest, TheKeptInitialRequestIsSentUnchangedEachTime) {
    NoHidDevices none;
    Channel channel("", none);
    EXPECT_EQ(channel.command.SetMonitorData(), kErrorInvalidParameter);  // nothing kept
    channel.node->Script({kErrorSuccess, {9, 9, 9}});  // the answer fills the buffer
    channel.node->Script({kErrorGenFailure, {}});
    EXPECT_EQ(channel.command.SetMonitorData(kInitRequest, kInitCode, kReadCode, 4, 8),
              kErrorSuccess);
    EXPECT_EQ(channel.command.SetMonitorData(), kErrorGenFailure);
    const auto requests = channel.node->Requests();
    ASSERT_EQ(requests.size(), 2U);
    for (const auto& request : requests) {
        EXPECT_EQ(request.path, "/dev/usbqrtz00001");
        EXPECT_EQ(request.code, kInitCode);
        EXPECT_EQ(request.input, kInitRequest);
        EXPECT_EQ(request.outputLength, kInitRequest.size());
    }
}

TEST(TuiSTDCommandTest, InstallingIsNotSupportedAndChangesNothing) {
    test::FakeUsbSysfs sysfs;
    sysfs.Device("1-2", "1d57", "fa60", "0100", "2");
    sysfs.Interface("1-2:1.0", "00", "03");
    sysfs.Interface("1-2:1.1", "01", "03");
    const std::string before = sysfs.Snapshot();
    NoHidDevices none;
    struct Case {
        const char* ini;
        bool install;
        std::vector<std::string> devices;
        std::uint32_t error;
    };
    for (const Case& c :
         {Case{"[usbdevicelist]\nid1=usb\\vid_1d57&pid_fa60&mi_01\n",
               true,
               {"1-2:1.1"},
               kErrorNotSupported},
          Case{"[usbdevicelist]\nid1=USB\\VID_1D57&PID_FA60&MI_01\n",
               false,
               {"1-2:1.1"},
               kErrorSuccess},
          Case{"[usbdevicelist]\nid1=USB\\VID_1D57&PID_FA61\n", true, {}, kErrorSuccess}}) {
        SCOPED_TRACE(c.ini);
        Channel channel(c.ini, none, nullptr, QuickOptions(60s, sysfs.Root()));
        const DriverInstallResult result = channel.command.HidInstallDriver(c.install);
        EXPECT_EQ(result.devices, c.devices);
        EXPECT_EQ(result.error, c.error);
    }
    EXPECT_EQ(sysfs.Snapshot(), before);
}

class TuiSTDCommandZorsimTest : public testing::Test {
protected:
    void SetUp() override {
        zorsim_ = std::make_unique<test::SimProcess>(std::vector<std::string>{"--socket", socket_});
        ASSERT_TRUE(zorsim_->Started());
        ASSERT_TRUE(test::WaitFor([&] { return !backend_.Enumerate().empty(); }, kWait));
    }
    [[nodiscard]] int Ctl(const std::string& command) const {
        test::SimProcess ctl({"ctl", "--socket", socket_, command});
        return ctl.Wait();
    }

    test::TempHome home_;
    std::string socket_ = (home_.RuntimeDir() / "zorsim-std.sock").string();
    std::unique_ptr<test::SimProcess> zorsim_;
    SimBackend backend_{socket_};
};

TEST_F(TuiSTDCommandZorsimTest, UnplugAndPlugRaiseTheEventsAndRestartTheReaders) {
    // Declared before the component: its readers end before these go.
    std::string log;
    std::mutex mutex;
    std::vector<Bytes> answers;
    Channel channel("[devicelist]\nid1=hid\\vid_1d57&pid_fa60&mi_01\n", backend_,
                    std::make_unique<SimArrivalSource>(socket_));
    TuiSTDCommand& command = channel.command;
    FakeDriverNode& node = *channel.node;
    node.SetStandingAnswer(kInitCode, {kErrorSuccess, {}});
    command.SetOnDeviceArrialEvent([&](TuiHIDEvent&) { log += 'A'; });
    command.SetOnDeviceRemovalEvent([&](TuiHIDEvent&) {
        log += 'R';
        throw std::runtime_error("a handler's fault stays with the handler");
    });
    command.SetOnDataReceived([&](std::span<const std::uint8_t> answer) {
        const std::lock_guard lock(mutex);
        answers.emplace_back(answer.begin(), answer.end());
    });
    const auto answered = [&] {
        const std::lock_guard lock(mutex);
        return answers.size();
    };
    EXPECT_TRUE(command.IsHIDDeviceExist());
    EXPECT_TRUE(command.ISHIDDeviceExist("HID\\vid_1d57&PID_FA60&MI_01&COL02"));
    EXPECT_FALSE(command.ISHIDDeviceExist("HID\\VID_1D57&PID_FA60&MI_01&COL0"));

    command.SetDeviceInitData(kInitRequest, kInitCode, kReadCode, 4, 8);
    command.StartMonitorDevice();
    ASSERT_TRUE(command.IsMonitoring());
    EXPECT_EQ(node.Opens(), 2);  // the read handle, then the initial request's own
    node.Script({kErrorSuccess, {5, 6}});
    ASSERT_TRUE(test::WaitFor([&] { return answered() == 1; }, kWait));

    // A removal stops the readers at once; the timer's tick starts them anew.
    ASSERT_EQ(Ctl("unplug"), 0);
    ASSERT_TRUE(test::WaitFor(
        [&] { return log == "R" && node.Cancels() == 1 && node.Opens() == 4; }, kWait))
        << log;
    EXPECT_TRUE(command.IsMonitoring());
    EXPECT_FALSE(command.IsHIDDeviceExist());

    ASSERT_EQ(Ctl("plug"), 0);
    ASSERT_TRUE(test::WaitFor(
        [&] { return log == "RA" && node.Cancels() == 2 && node.Opens() == 6; }, kWait))
        << log;
    node.Script({kErrorSuccess, {7}});
    ASSERT_TRUE(test::WaitFor([&] { return answered() == 2; }, kWait));
    EXPECT_TRUE(command.IsHIDDeviceExist());

    std::vector<std::uint32_t> codes;
    for (const auto& request : node.Requests()) {
        if (request.code == kInitCode) {
            EXPECT_EQ(request.input, kInitRequest);
        }
        codes.push_back(request.code);
    }
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kInitCode), 3);
    EXPECT_EQ(answers, (std::vector<Bytes>{{5, 6}, {7}}));
    command.StopMonitorDevice();
    EXPECT_FALSE(command.IsMonitoring());
    EXPECT_EQ(node.Cancels(), 3);
}

}  // namespace
}  // namespace zor
