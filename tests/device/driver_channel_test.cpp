// The driver channel's pieces without an event loop: the reader pair on a scripted node, the
// kernel node, the config.ini lists and the USB interfaces read from sysfs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "device/driver_info.h"
#include "device/driver_node.h"
#include "device/driver_readers.h"
#include "device/hardware_id_list.h"
#include "device/usb_hid_devices.h"
#include "device/win_error.h"
#include "tests/device/fake_driver_node.h"
#include "tests/device/fake_usb_sysfs.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::FakeDriverNode;
using Bytes = std::vector<std::uint8_t>;

constexpr auto kWait = 10s;
constexpr std::uint32_t kReadCode = 0x222004;

// Collects answers in the order the readers hand them out.
struct Delivered {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Bytes> answers;
    std::vector<std::string> reports;

    void Add(std::span<const std::uint8_t> answer) {
        {
            const std::lock_guard lock(mutex);
            answers.emplace_back(answer.begin(), answer.end());
        }
        changed.notify_all();
    }
    [[nodiscard]] bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, kWait, [&] { return answers.size() >= count; });
    }
};

[[nodiscard]] bool WaitUntilEnded(const DriverReaderPair& readers) {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (readers.Running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);  // a poll step, not a wait for the outcome
    }
    return !readers.Running();
}

class DriverReaderPairTest : public testing::Test {
protected:
    std::unique_ptr<DriverReaderPair> Start(DriverReaderPair::DataReceived onData = {}) {
        return Start(node, std::move(onData));
    }
    std::unique_ptr<DriverReaderPair> Start(FakeDriverNode& on,
                                            DriverReaderPair::DataReceived onData = {}) {
        std::uint32_t error = 0;
        auto handle = on.Open("/dev/usbqrtz00001", error);
        if (!onData) onData = [this](std::span<const std::uint8_t> a) { delivered.Add(a); };
        return std::make_unique<DriverReaderPair>(std::move(handle),
                                                  DriverReaderPair::ReadRequest{kReadCode, 4, 8},
                                                  std::move(onData), [this](const std::string& m) {
                                                      const std::lock_guard lock(delivered.mutex);
                                                      delivered.reports.push_back(m);
                                                  });
    }

    FakeDriverNode node;
    Delivered delivered;
};

TEST_F(DriverReaderPairTest, ReadersTakeStrictTurnsAndAnswersKeepTheirOrder) {
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> outstanding{true};
    std::atomic<std::size_t> handled{0};
    auto readers = Start([&](std::span<const std::uint8_t> answer) {
        if (++inside > 1) overlapped = true;
        // The next request is already on its way while this answer is handled.
        if (!node.WaitForRequests(handled + 2, kWait)) outstanding = false;
        delivered.Add(answer);
        ++handled;
        --inside;
    });
    for (std::uint8_t i = 1; i <= 6; ++i) node.Script({kErrorSuccess, {i, i}});
    ASSERT_TRUE(delivered.WaitFor(6));
    readers->Stop();

    EXPECT_EQ(delivered.answers,
              (std::vector<Bytes>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}));
    EXPECT_FALSE(overlapped);
    EXPECT_TRUE(outstanding);
    const auto requests = node.Requests();
    ASSERT_GE(requests.size(), 7U);
    EXPECT_NE(requests[0].thread, requests[1].thread);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].thread, requests[i % 2].thread);
        EXPECT_NE(requests[i].thread, std::this_thread::get_id());
        EXPECT_EQ(requests[i].code, kReadCode);
        EXPECT_EQ(requests[i].input, Bytes(4, 0));
        EXPECT_EQ(requests[i].outputLength, 8U);
    }
}

TEST_F(DriverReaderPairTest, ReadErrorsEndOrPassTheTurnOn) {
    using Answer = FakeDriverNode::Answer;
    const std::vector<Answer> tolerated = {{kErrorGenFailure, {}},  // no answer, the turn passes on
                                           {kErrorGenFailure, {7}},  // its bytes still arrive
                                           {kErrorSuccess, {8}}};
    std::vector<Answer> endless{{kErrorSuccess, {1}}};
    endless.insert(endless.end(), 16, Answer{kErrorGenFailure, {}});
    struct Case {
        const char* name;
        std::vector<Answer> script;
        std::vector<Bytes> answers;
    };
    const auto then = [&](std::uint32_t ending) {
        auto script = tolerated;
        script.push_back({ending, {}});
        return script;
    };
    for (const Case& c : {Case{"device gone", then(kErrorDeviceNotConnected), {{7}, {8}}},
                          Case{"cancelled", then(kErrorOperationAborted), {{7}, {8}}},
                          Case{"errors without end", endless, {{1}}}}) {
        SCOPED_TRACE(c.name);
        FakeDriverNode fresh;
        delivered.answers.clear();
        auto readers = Start(fresh);
        for (const Answer& answer : c.script) fresh.Script(answer);
        ASSERT_TRUE(WaitUntilEnded(*readers));
        readers->Stop();
        EXPECT_EQ(delivered.answers, c.answers);
        EXPECT_EQ(fresh.Requests().size(), c.script.size());  // nothing after the ending error
    }
}

TEST_F(DriverReaderPairTest, StopWakesAPendingRequestAndTheWaitingReader) {
    auto readers = Start();
    ASSERT_TRUE(node.WaitForRequests(1, kWait));  // reader 1 pending, reader 2 waits its turn
    readers->Stop();
    EXPECT_FALSE(readers->Running());
    EXPECT_EQ(node.Requests().size(), 1U);
    EXPECT_TRUE(delivered.answers.empty());
}

TEST_F(DriverReaderPairTest, AThrowingHandlerIsReportedAndReadingGoesOn) {
    auto readers = Start([this](std::span<const std::uint8_t> answer) {
        if (answer[0] == 1) throw std::runtime_error("handler failed");
        delivered.Add(answer);
    });
    node.Script({kErrorSuccess, {1}});
    node.Script({kErrorSuccess, {2}});
    ASSERT_TRUE(delivered.WaitFor(1));
    readers.reset();  // the destructor ends both readers
    EXPECT_EQ(delivered.answers, (std::vector<Bytes>{{2}}));
    EXPECT_EQ(delivered.reports, (std::vector<std::string>{"handler failed"}));
}

TEST(DevDriverNodeTest, MissingNodeAndRefusedRequestGiveTheirCodes) {
    const test::TempDir dir;
    DevDriverNode node;
    std::uint32_t error = 0;
    EXPECT_EQ(node.Open((dir.Path() / "usbqrtz00001").string(), error), nullptr);
    EXPECT_NE(error, kErrorSuccess);

    // A node that is no driver refuses the request: the mapped errno (ENOTTY), not a success.
    const auto plain = dir.Path() / "plain";
    std::ofstream(plain) << "x";
    auto handle = node.Open(plain.string(), error);
    ASSERT_NE(handle, nullptr);
    Bytes buffer{1, 2, 3};
    std::size_t got = 99;
    EXPECT_EQ(handle->Transfer(kReadCode, buffer, buffer, got), kErrorGenFailure);
    EXPECT_EQ(got, 0U);
    handle->Cancel();
    EXPECT_EQ(handle->Transfer(kReadCode, buffer, buffer, got), kErrorOperationAborted);
}

TEST(DriverInfoTest, MissingSectionGivesDefaultsAndKeysOverrideThem) {
    const TDriverInfo defaults = ReadDriverInfo(IniFile::Parse("[options]\nx=1\n"));
    EXPECT_EQ(defaults.InfFileName, "usbqrtz00001.inf");
    EXPECT_EQ(defaults.FileName, "usbqrtz00001.sys");
    EXPECT_EQ(defaults.ServiceName, "usbqrtz00001");
    EXPECT_EQ(defaults.ServiceNamex86, "usbqrtz00001");
    EXPECT_EQ(defaults.ServiceNamex64, "usbqrtz00001");
    EXPECT_EQ(defaults.DeviceName, "usbqrtz00001");
    EXPECT_EQ(defaults.WHQL, 0);
    EXPECT_EQ(defaults.X32WHQL, 0);
    EXPECT_EQ(defaults.UpperFilter, 0);

    const TDriverInfo read = ReadDriverInfo(IniFile::Parse(
        "[device]\ndevicename = zorflt\nwhql=1\nUpperFilter=0x1\nServiceNamex64=flt64\n"));
    EXPECT_EQ(read.DeviceName, "zorflt");
    EXPECT_EQ(read.WHQL, 1);
    EXPECT_EQ(read.UpperFilter, 1);
    EXPECT_EQ(read.ServiceNamex64, "flt64");
    EXPECT_EQ(read.ServiceName, "usbqrtz00001");
}

TEST(HardwareIdListTest, ListStopsAtTheFirstGapAndMatchesWholeIdsIgnoringCase) {
    const IniFile config = IniFile::Parse(
        "[DeviceList]\nid1=HID\\VID_1D57&PID_FA60\nid2=HID\\VID_1D57&PID_FA61\nid3=\n"
        "id4=HID\\VID_0000&PID_0000\n[usbdevicelist]\nid2=USB\\VID_1D57&PID_FA60\n");
    const auto list = ReadHardwareIdList(config, "devicelist");
    EXPECT_EQ(list, (std::vector<std::string>{"HID\\VID_1D57&PID_FA60", "HID\\VID_1D57&PID_FA61"}));
    EXPECT_TRUE(ReadHardwareIdList(config, "usbdevicelist").empty());  // no id1

    struct Case {
        std::vector<std::string> ids;
        bool listed;
    };
    for (const Case& c :
         {Case{{"hid\\vid_1d57&pid_fa61"}, true}, Case{{"HID\\VID_1D57&PID_FA60&MI_01"}, false},
          Case{{"HID\\VID_1D57&PID_FA6"}, false}, Case{{"X", "HID\\VID_1D57&PID_FA60"}, true},
          Case{{}, false}}) {
        SCOPED_TRACE(c.ids.empty() ? "" : c.ids[0]);
        EXPECT_EQ(AnyHardwareIdListed(list, c.ids), c.listed);
    }
}

TEST(UsbHidDevicesTest, HidInterfacesGetWindowsIdsWithMiOnlyOnCompositeDevices) {
    test::FakeUsbSysfs sysfs;
    sysfs.Device("1-2", "1d57", "fa60", "0100", " 2");
    sysfs.Interface("1-2:1.0", "00", "03");
    sysfs.Interface("1-2:1.1", "01", "03");
    sysfs.Device("1-3", "046d", "c077", "7200", " 1");
    sysfs.Interface("1-3:1.0", "00", "03");
    sysfs.Device("2-1", "0781", "5567", "0100", " 1");
    sysfs.Interface("2-1:1.0", "00", "08");  // storage: not HID
    sysfs.Interface("2-4:1.0", "00", "03");  // its device is unreadable: skipped

    const auto devices = EnumerateUsbHidDevices(sysfs.Root());
    ASSERT_EQ(devices.size(), 3U);
    EXPECT_EQ(devices[0].name, "1-2:1.0");
    EXPECT_EQ(devices[1].hardwareIds,
              (std::vector<std::string>{"USB\\VID_1D57&PID_FA60&REV_0100&MI_01",
                                        "USB\\VID_1D57&PID_FA60&MI_01"}));
    EXPECT_EQ(devices[2].hardwareIds, (std::vector<std::string>{"USB\\VID_046D&PID_C077&REV_7200",
                                                                "USB\\VID_046D&PID_C077"}));
    EXPECT_TRUE(EnumerateUsbHidDevices(sysfs.Root() / "absent").empty());
}

}  // namespace
}  // namespace zor
