/*
 * Exercises the hidraw backend without hardware, from listing collections to reading, writing and
 * error codes. Enumeration runs on a fake sysfs tree in a temporary folder; opening uses ordinary
 * files, FIFOs, a folder or a symlink in place of device nodes. Where a test needs exact control
 * of the descriptor or of the ioctl answer, it skips the paths and builds the device with
 * MakeHidrawDevice. Tests that write to a FIFO must open the device first, since the writer needs
 * a reader on the other end.
 */
#include "device/hidraw_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "device/stop_event.h"
#include "device/tui_hid_data.h"
#include "device/win_error.h"
#include "tests/device/fake_hidraw_sysfs.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using namespace test;  // the fake sysfs tree

// Six nodes give five entries: hidraw3 has a descriptor that ends inside its collection and
// hidraw4 has none, so both drop out, while hidraw2 counts twice for its two collections. The
// order is by node number, which puts hidraw10 last and not after hidraw1.
TEST(HidrawBackend, EnumeratesEveryCollectionWithItsHardwareIds) {
    test::TempDir dir;
    const fs::path sys = dir.Path() / "sys";
    // The blanks and newlines are deliberate: the attributes must still read as numbers. An
    // interface count of 1 leaves out the MI part of the IDs, a count of 2 brings it in.
    const UsbPlace single{"1-1", "1-1:1.0", "00\n", " 1\n", "0302\n"};
    const UsbPlace compositeMouse{"1-2", "1-2:1.0", "00\n", " 2\n", "0100\n"};
    const UsbPlace compositeVendor{"1-2", "1-2:1.1", "01\n", " 2\n", "0100\n"};
    BuildSysfs(sys, {
                        {"hidraw0", "0003:0000046D:0000C077", single, kMouse},
                        {"hidraw1", "0003:00001D57:0000FA60", compositeMouse, kMouse},
                        {"hidraw2", "0003:00001D57:0000FA60", compositeVendor, kKeyboardAndVendor},
                        {"hidraw3", "0003:00001D57:0000FA61", single, Bytes{0xA1, 0x01}},
                        {"hidraw4", "0003:00001D57:0000FA62", single, std::nullopt},
                        {"hidraw10", "0005:0000046D:0000B015", std::nullopt, kMouse},
                    });
    HidrawBackend backend(sys, "/devroot");
    const std::vector<HidInterfaceInfo> infos = backend.Enumerate();

    // Lengths include the report ID byte even where the device sends none. The mouse has 3 data
    // bytes, so 4; the keyboard has 8 fields of 8 bits, so 9; the vendor feature report has 0x3F,
    // or 63, bytes, so 64.
    struct Want {
        std::string path;
        std::vector<std::string> ids;
        std::uint16_t usagePage, usage, input, feature;
    };
    const std::vector<Want> want = {
        {"/devroot/hidraw0",
         {"HID\\VID_046D&PID_C077&REV_0302", "HID\\VID_046D&PID_C077",
          "HID\\VID_046D&UP:0001_U:0002", "HID_DEVICE_UP:0001_U:0002", "HID_DEVICE"},
         0x01,
         0x02,
         4,
         0},
        {"/devroot/hidraw1",
         {"HID\\VID_1D57&PID_FA60&REV_0100&MI_00", "HID\\VID_1D57&PID_FA60&MI_00",
          "HID\\VID_1D57&PID_FA60", "HID\\VID_1D57&UP:0001_U:0002", "HID_DEVICE_UP:0001_U:0002",
          "HID_DEVICE"},
         0x01,
         0x02,
         4,
         0},
        {"/devroot/hidraw2#col01",
         {"HID\\VID_1D57&PID_FA60&REV_0100&MI_01&Col01", "HID\\VID_1D57&PID_FA60&MI_01&Col01",
          "HID\\VID_1D57&PID_FA60&MI_01", "HID\\VID_1D57&PID_FA60", "HID\\VID_1D57&UP:0001_U:0006",
          "HID_DEVICE_UP:0001_U:0006", "HID_DEVICE"},
         0x01,
         0x06,
         9,
         0},
        {"/devroot/hidraw2#col02",
         {"HID\\VID_1D57&PID_FA60&REV_0100&MI_01&Col02", "HID\\VID_1D57&PID_FA60&MI_01&Col02",
          "HID\\VID_1D57&PID_FA60&MI_01", "HID\\VID_1D57&PID_FA60", "HID\\VID_1D57&UP:FFA0_U:0001",
          "HID_DEVICE_UP:FFA0_U:0001", "HID_DEVICE"},
         0xFFA0,
         0x01,
         0,
         64},
        // Not on USB: no revision, no interface.
        {"/devroot/hidraw10",
         {"HID\\VID_046D&PID_B015", "HID\\VID_046D&UP:0001_U:0002", "HID_DEVICE_UP:0001_U:0002",
          "HID_DEVICE"},
         0x01,
         0x02,
         4,
         0},
    };
    // Must stop the test on a mismatch, because the loop indexes infos by the size of want.
    ASSERT_EQ(infos.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].path);
        EXPECT_EQ(infos[i].path, want[i].path);
        EXPECT_EQ(infos[i].hardwareIds, want[i].ids);
        EXPECT_EQ(infos[i].collection.usagePage, want[i].usagePage);
        EXPECT_EQ(infos[i].collection.usage, want[i].usage);
        EXPECT_EQ(infos[i].collection.inputReportLength, want[i].input);
        EXPECT_EQ(infos[i].collection.featureReportLength, want[i].feature);
    }
}

// The temporary folder is empty, so the class folder is missing altogether; that has to give an
// empty list and not an exception.
TEST(HidrawBackend, NoHidrawClassMeansNoDevices) {
    test::TempDir dir;
    HidrawBackend backend(dir.Path() / "sys", dir.Path() / "dev");
    EXPECT_TRUE(backend.Enumerate().empty());
}

// A sysfs tree and a dev folder whose nodes are ordinary files or FIFOs.
class HidrawOpen : public ::testing::Test {
protected:
    // Runs after backend_ is constructed, so these tests rely on the backend reading sysfs when it
    // is called, not in its constructor. Here hidraw1 gets only a sysfs entry; a test that opens
    // it makes the file or FIFO itself.
    void SetUp() override {
        BuildSysfs(sys_, {{"hidraw0", "0003:00001D57:0000FA60", std::nullopt, kKeyboardAndVendor},
                          {"hidraw1", "0003:00001D57:0000FA60", std::nullopt, kMouse}});
        test::WriteFileBytes(dev_ / "hidraw0", {});
        // Exists but cannot be opened for writing, unlike hidraw9, which is not there at all.
        fs::create_directories(dev_ / "hidraw7");
    }

    [[nodiscard]] std::unique_ptr<IHidDevice> Open(const std::string& name, std::uint32_t& error) {
        return backend_.Open((dev_ / name).string(), error);
    }

    // A FIFO at dev/<name>, and a writer for it once the device holds it open.
    void MakeFifo(const std::string& name) { ASSERT_EQ(::mkfifo((dev_ / name).c_str(), 0600), 0); }
    // A non-blocking open for writing fails with ENXIO while nobody has the FIFO open for reading,
    // so call this only after Open has succeeded.
    [[nodiscard]] UniqueFd FifoWriter(const std::string& name) {
        return UniqueFd(::open((dev_ / name).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    }

    // The order of these members matters: each initialiser uses the ones above it, and the
    // temporary folder is destroyed last.
    test::TempDir dir_;
    fs::path sys_ = dir_.Path() / "sys";
    fs::path dev_ = dir_.Path() / "dev";
    HidrawBackend backend_{sys_, dev_};
};

TEST_F(HidrawOpen, PathsAndErrors) {
    struct Case {
        const char* name;
        std::uint32_t error;
    };
    // A suffix is "#col" and two digits counting from 01. A well-formed number beyond the node's
    // collections means not connected, a malformed one is an invalid parameter, and no suffix
    // opens the node even though it has two collections.
    const Case cases[] = {
        {"hidraw0", kErrorSuccess},
        {"hidraw0#col01", kErrorSuccess},
        {"hidraw0#col02", kErrorSuccess},
        {"hidraw0#col03", kErrorDeviceNotConnected},  // the node has two collections
        {"hidraw0#col00", kErrorInvalidParameter},
        {"hidraw0#col1", kErrorInvalidParameter},
        {"hidraw0#colxx", kErrorInvalidParameter},
        {"hidraw0#", kErrorInvalidParameter},
        {"hidraw9", kErrorDeviceNotConnected},  // gone
        {"hidraw7", kErrorGenFailure},          // a folder
    };
    for (const Case& c : cases) {
        // A value that no row expects, so a row passes only if Open sets the code, on success too.
        std::uint32_t error = 12345;
        const auto device = Open(c.name, error);
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(device != nullptr, c.error == kErrorSuccess) << c.name;
    }
}

// A read-only sysfs attribute refuses O_RDWR with EACCES even to root, which a file's mode
// bits do not.
const fs::path kRefusingNode = "/sys/kernel/uevent_seqnum";

TEST_F(HidrawOpen, MissingPermissionIsAccessDeniedAndTheTransportNamesTheCollection) {
    if (!fs::exists(kRefusingNode)) GTEST_SKIP() << "no sysfs here";
    // The ordinary file from SetUp has to go first, or the symlink could not take its name.
    fs::remove(dev_ / "hidraw0");
    fs::create_symlink(kRefusingNode, dev_ / "hidraw0");
    std::uint32_t error = 0;
    EXPECT_EQ(Open("hidraw0#col02", error), nullptr);
    EXPECT_EQ(error, kErrorAccessDenied);

    const IniFile config;
    TuiHIDData hid(backend_, config, nullptr);
    auto probe = std::make_unique<THIDDataParam>();
    // Only the vendor collection matches, so the list below holds hidraw0#col02 alone and not the
    // keyboard collection of the same refused node.
    probe->UsageAndPage = VENDOR_USAGE_AND_PAGE;
    EXPECT_FALSE(hid.IsDeviceExist(*probe));
    const std::vector<std::string> denied = hid.AccessDeniedDevices();
    ASSERT_EQ(denied, std::vector<std::string>{(dev_ / "hidraw0#col02").string()});
    EXPECT_EQ(HidrawNodeOf(denied[0]), (dev_ / "hidraw0").string());
}

TEST(HidrawNode, IsThePathWithoutItsCollection) {
    const std::pair<const char*, const char*> cases[] = {
        {"/dev/hidraw3#col02", "/dev/hidraw3"},
        {"/dev/hidraw3", "/dev/hidraw3"},
        {"/tmp/a#b/hidraw3#col10", "/tmp/a#b/hidraw3"},  // only the last part has a suffix
        {"/dev/hidraw3#colxx", "/dev/hidraw3#colxx"},    // not a collection: shown as it is
    };
    for (const auto& [path, node] : cases) EXPECT_EQ(HidrawNodeOf(path), node) << path;
}

TEST_F(HidrawOpen, FeatureIoctlsOnANonHidrawNodeFailWithACode) {
    std::uint32_t error = 1;
    const auto device = Open("hidraw0#col02", error);
    ASSERT_NE(device, nullptr);
    // As long as the vendor collection's feature report, with its ID 2 in front, so the request
    // itself is well formed and the failure comes from the ioctl on an ordinary file.
    Bytes report(64, 0);
    report[0] = 2;
    EXPECT_EQ(device->SetFeature(report), kErrorGenFailure);
    EXPECT_EQ(device->GetFeature(report), kErrorGenFailure);
    // An empty report has no ID byte to send or ask for, so it is refused with a code of its own.
    EXPECT_EQ(device->SetFeature({}), kErrorInvalidParameter);
    EXPECT_EQ(device->GetFeature(std::span(report).first(0)), kErrorInvalidParameter);
}

// The kernel says how many bytes the device answered; only a whole answer of the report asked
// for is one (the USB gadget's HID function answers every report in full with ID 0).
TEST(HidrawFeatureAnswer, OnlyAWholeAnswerOfTheReportAskedForIsTaken) {
    // Its 16 bytes set the length asked for in each row; an answer of 15 is already too short.
    const Bytes whole = {2, 3, 0x43, 0, 1, 0, 0xFA, 0xFA, 7, 0, 0, 0, 0, 0, 0, 0};
    const auto withId = [&](std::uint8_t id) {
        Bytes answer = whole;
        answer[0] = id;
        return answer;
    };
    struct Case {
        const char* what;
        std::uint8_t asked;
        Bytes answer;
        std::uint32_t result;
    };
    const Case cases[] = {
        {"whole", 2, whole, kErrorSuccess},
        {"only the report ID", 2, {2}, kErrorSpoiltAnswer},
        {"no bytes", 2, {}, kErrorSpoiltAnswer},
        {"one byte short", 2, Bytes(whole.begin(), whole.end() - 1), kErrorSpoiltAnswer},
        {"full length with report ID 0", 2, withId(0), kErrorSpoiltAnswer},
        {"another report", 2, withId(3), kErrorSpoiltAnswer},
        {"a device without report IDs", 0, withId(0), kErrorSuccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unsigned long request = 0;
        // The null device only supplies a valid descriptor. The callback takes the place of the
        // ioctl: it fills the buffer and returns the byte count, as the kernel does. It copies
        // without a bound, so an answer must not be longer than the 16-byte report.
        const auto device =
            MakeHidrawDevice(UniqueFd(::open("/dev/null", O_RDWR | O_CLOEXEC)), true,
                             [&](int, unsigned long r, void* data) {
                                 request = r;
                                 std::ranges::copy(c.answer, static_cast<std::uint8_t*>(data));
                                 return static_cast<int>(c.answer.size());
                             });
        Bytes report(whole.size(), 0);
        // The same byte carries the ID asked for on the way in and the ID answered on the way out,
        // so the device has to remember it before the call to tell them apart.
        report[0] = c.asked;
        EXPECT_EQ(device->GetFeature(report), c.result);
        // The request number encodes the buffer length, so this checks the command and the 16
        // bytes together.
        EXPECT_EQ(request, HIDIOCGFEATURE(whole.size()));
        if (c.result == kErrorSuccess) {
            EXPECT_EQ(report, c.answer);
        }
    }
}

TEST_F(HidrawOpen, OutputGoesOutWithItsReportIdByte) {
    // Even without report IDs hidraw expects the ID byte (0) first on writes.
    test::WriteFileBytes(dev_ / "hidraw1", {});
    std::uint32_t error = 1;
    const auto device = Open("hidraw1", error);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->WriteOutput(Bytes{0x00, 0x11, 0x22}), kErrorSuccess);
    EXPECT_EQ(test::ReadFileBytes(dev_ / "hidraw1"), (Bytes{0x00, 0x11, 0x22}));
}

TEST_F(HidrawOpen, InputCarriesItsReportIdFirst) {
    struct Case {
        const char* node;
        Bytes onWire;
        Bytes seen;
    };
    const Case cases[] = {
        {"hidraw0", {0x01, 0x04, 0x05}, {0x01, 0x04, 0x05}},        // IDs on the wire: as they come
        {"hidraw1", {0x01, 0xFF, 0x02}, {0x00, 0x01, 0xFF, 0x02}},  // none: 0 put in front
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        // SetUp left an ordinary file at hidraw0, on which mkfifo would fail; for hidraw1 there is
        // nothing to remove, which is no error.
        fs::remove(dev_ / c.node);
        MakeFifo(c.node);
        std::uint32_t error = 1;
        const auto device = Open(c.node, error);
        ASSERT_NE(device, nullptr);
        // Stays open to the end of the pass, so the read meets a report and no hang-up.
        const UniqueFd writer = FifoWriter(c.node);
        ASSERT_TRUE(writer.Valid());
        ASSERT_EQ(::write(writer.Get(), c.onWire.data(), c.onWire.size()),
                  static_cast<ssize_t>(c.onWire.size()));
        StopEvent stop;
        // The filler shows up in the comparison if the reported length is too large. For hidraw1,
        // 3 bytes on the wire must give a length of 4.
        Bytes buffer(16, 0xEE);
        std::size_t read = 0;
        EXPECT_EQ(device->ReadInput(buffer, read, stop), kErrorSuccess);
        buffer.resize(read);
        EXPECT_EQ(buffer, c.seen);
    }
}

TEST_F(HidrawOpen, StopEndsAWaitingRead) {
    MakeFifo("hidraw1");
    std::uint32_t error = 1;
    const auto device = Open("hidraw1", error);
    ASSERT_NE(device, nullptr);
    StopEvent stop;
    // The delay lets the read below start waiting first; if it does not, the result is the same.
    // Use only EXPECT until the join, since a failed ASSERT would return with the thread still
    // joinable and end the program.
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        stop.Set();
    });
    Bytes buffer(8);
    // Starts non-zero to show that an aborted read sets the count to 0.
    std::size_t read = 99;
    EXPECT_EQ(device->ReadInput(buffer, read, stop), kErrorOperationAborted);
    EXPECT_EQ(read, 0U);
    stopper.join();

    // A set stop wins over a waiting report.
    const UniqueFd writer = FifoWriter("hidraw1");
    ASSERT_EQ(::write(writer.Get(), "\x01\x02", 2), 2);
    EXPECT_EQ(device->ReadInput(buffer, read, stop), kErrorOperationAborted);
}

// Closing the write end leaves two bytes in the pipe, so poll signals data and hang-up together.
// The data must be delivered first; only the next read, with the pipe empty, may say not
// connected.
TEST(HidrawDevice, ReportsBeforeTheHangUpThenNotConnected) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    UniqueFd readEnd(ends[0]);
    UniqueFd writeEnd(ends[1]);
    const auto device = MakeHidrawDevice(std::move(readEnd), true);
    ASSERT_EQ(::write(writeEnd.Get(), "\x07\x01", 2), 2);
    writeEnd = UniqueFd();

    StopEvent stop;
    Bytes buffer(8);
    std::size_t read = 0;
    EXPECT_EQ(device->ReadInput(buffer, read, stop), kErrorSuccess);
    EXPECT_EQ(read, 2U);
    EXPECT_EQ(device->ReadInput(buffer, read, stop), kErrorDeviceNotConnected);
    EXPECT_EQ(read, 0U);
}

}  // namespace
}  // namespace zor
