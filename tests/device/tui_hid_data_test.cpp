/*
 * Runs TuiHIDData against a fake backend whose collections record what is opened, sent and read.
 * Requests go from the calling thread straight to the matching collections, while reading starts a
 * thread per device that hands its reports to OnData through an invoker. The invoker's queue is
 * worked off only when a test calls RunFor, so a test decides when the main thread handles a
 * delivery and can stop reading or destroy the object before that.
 */
#include "device/tui_hid_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <thread>

#include "tests/device/fake_hid_backend.h"
#include "tests/support/queue_invoker.h"

namespace zor::test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Stands in for the program's event loop: work waits until the test's thread runs it.

template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = 2000ms) {
    // The condition is tried before the deadline is looked at, so one that already holds gives
    // true even with a limit of zero.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Builds a request whose bytes can be recognised by their place: the report ID 2, then each index
// as its own value, so a size of 16 gives 2, 1, 2 and so on up to 15. Beyond 255 the values wrap,
// and index 256 holds 0. DATASIZE is the size passed in, whether or not the call under test counts
// the report ID in it.
std::unique_ptr<THIDDataParam> Request(std::uint32_t size, std::string deviceId = {}) {
    auto r = std::make_unique<THIDDataParam>();
    r->UsageAndPage = VENDOR_USAGE_AND_PAGE;
    r->DeviceID = std::move(deviceId);
    r->Data.ReportID() = 2;
    for (std::uint32_t i = 1; i < size; ++i) r->Data.raw[i] = static_cast<std::uint8_t>(i);
    r->Data.DATASIZE = size;
    return r;
}

// Each test starts with one vendor collection, /dev/hidraw1, and changes or adds collections as it
// needs. The object from Make is a local of the test body, so it is destroyed before the backend,
// invoker and config it was given.
class TransportTest : public ::testing::Test {
protected:
    TransportTest() { backend.collections.push_back(VendorCollection("/dev/hidraw1")); }
    std::unique_ptr<TuiHIDData> Make(const std::string& ini = "") {
        // Kept in a member so that the settings outlive the object built from them. A second Make
        // overwrites them; the filter test lets its previous object go out of scope first.
        config = IniFile::Parse(ini);
        return std::make_unique<TuiHIDData>(backend, config, &invoker);
    }
    FakeHidBackend backend;
    QueueInvoker invoker;
    IniFile config;
};

// Keys are read as id1, id2 and so on until one is absent or empty: id3 is ignored when id2 is
// missing, id4 when id3 is empty, and without id1 the list is empty. Section and key names match
// in any case.
TEST(IncludeList, StopsAtTheFirstMissingOrEmptyKey) {
    struct Case {
        const char* ini;
        std::vector<std::string> list;
    };
    const Case cases[] = {
        {"", {}},
        {"[IncludeHIDDeviceList]\nid1=HID\\VID_1D57&PID_FA60\nid3=X\n", {"HID\\VID_1D57&PID_FA60"}},
        {"[includehiddevicelist]\nID1=a\nid2=b\nid3=\nid4=d\n", {"a", "b"}},
        {"[IncludeHIDDeviceList]\nid2=b\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadIncludeHidDeviceList(IniFile::Parse(c.ini)), c.list) << c.ini;
}

// For Transfer, an empty device ID or "*" leaves the decision to the include list, where an empty
// list admits the device, and an explicit ID must equal one of the device's own. Read differs when
// the list is empty: it then matches even though the explicit ID names another device. Any matches
// although neither the list nor the ID fits.
TEST_F(TransportTest, DeviceFilterPerKindOfOperation) {
    const std::vector<std::string> ids{"HID\\VID_1D57&PID_FA60&MI_01", "HID\\VID_1D57&PID_FA60"};
    struct Case {
        const char* ini;
        const char* deviceId;
        TuiHIDData::FilterKind kind;
        bool match;
    };
    const char* include = "[IncludeHIDDeviceList]\nid1=hid\\vid_1d57&pid_fa60\n";
    const char* other = "[IncludeHIDDeviceList]\nid1=HID\\VID_0000&PID_0000\n";
    using K = TuiHIDData::FilterKind;
    const Case cases[] = {
        {"", "", K::Transfer, true},
        {"", "*", K::Transfer, true},
        {other, "", K::Transfer, false},
        {include, "*", K::Transfer, true},  // case-insensitive whole-string match
        {other, "HID\\VID_1D57&PID_FA60", K::Transfer, true},  // an explicit ID wins
        {"", "HID\\VID_1D57", K::Transfer, false},             // no prefix matching
        {"", "HID\\VID_0000&PID_0000", K::Read, true},         // empty list: every device
        {other, "*", K::Read, false},
        {include, "*", K::Read, true},
        {other, "HID\\VID_1D57&PID_FA60&MI_01", K::Read, true},
        {other, "", K::Read, false},
        {other, "x", K::Any, true},
    };
    for (const Case& c : cases) {
        auto hid = Make(c.ini);
        EXPECT_EQ(hid->MatchesDeviceFilter(ids, c.deviceId, c.kind), c.match)
            << c.ini << " / " << c.deviceId;
    }
}

TEST_F(TransportTest, FeatureReportGoesToEveryMatchingCollection) {
    backend.collections.push_back(VendorCollection("/dev/hidraw2"));
    backend.collections[1].transferResult = kErrorGenFailure;
    auto hid = Make();
    auto request = Request(16);
    // A result does not end the walk over the collections, and each one replaces the result before
    // it: success from hidraw1, then the failure from hidraw2. The return value therefore says
    // nothing about the earlier collections.
    EXPECT_EQ(hid->HidFindAndSetFeatureReport(*request), kErrorGenFailure);  // the last one's
    ASSERT_EQ(backend.collections[0].setFeatures.size(), 1U);
    ASSERT_EQ(backend.collections[1].setFeatures.size(), 1U);
    EXPECT_EQ(backend.collections[0].setFeatures[0],
              Bytes(request->Data.raw.begin(), request->Data.raw.begin() + 16));
}

TEST_F(TransportTest, ReportsLongerThanTheCollectionAreNotSent) {
    // The limit counts the report ID, so a request of 64 bytes just fits, while 1024 is refused
    // for both setting and getting.
    backend.collections[0].info.collection.featureReportLength = 64;
    auto hid = Make();
    auto request = Request(1024);
    EXPECT_NE(hid->HidFindAndSetFeatureReport(*request), kErrorSuccess);
    EXPECT_NE(hid->HidFindAndGetFeatureReport(*request), kErrorSuccess);
    EXPECT_TRUE(backend.collections[0].setFeatures.empty());
    EXPECT_EQ(hid->HidFindAndSetFeatureReport(*Request(64)), kErrorSuccess);
}

TEST_F(TransportTest, GetFeatureCopiesTheAnswerOverTheRequest) {
    backend.collections[0].featureAnswer = {2, 3, 0x43, 0, 1, 0, 0xFA, 0xFA, 0x04};
    // Padded to the 16 bytes requested. The request held 8 and 9 at these two places, so copying
    // only the nine given bytes back would leave the 9 standing where the answer has 0.
    backend.collections[0].featureAnswer.resize(16);
    auto hid = Make();
    auto request = Request(16);
    ASSERT_EQ(hid->HidFindAndGetFeatureReport(*request), kErrorSuccess);
    EXPECT_EQ(request->Data.raw[8], 0x04);
    EXPECT_EQ(request->Data.raw[9], 0);  // the whole report, not just the head
}

TEST_F(TransportTest, OutputReportLengthsCountTheReportIdDifferently) {
    auto hid = Make();
    // The same size of 8 is read in two ways: HidFindAndWriteDevice takes it as data alone and
    // sends 8 + 1 = 9 bytes, HidFindAndWriteDeviceBYHID takes it as the whole report, ID included,
    // and sends 8.
    auto request = Request(8);
    EXPECT_TRUE(hid->HidFindAndWriteDevice(*request));
    EXPECT_TRUE(hid->HidFindAndWriteDeviceBYHID(*request));
    ASSERT_EQ(backend.collections[0].outputs.size(), 2U);
    EXPECT_EQ(backend.collections[0].outputs[0].size(), 9U);
    EXPECT_EQ(backend.collections[0].outputs[1].size(), 8U);
}

TEST_F(TransportTest, OtherCollectionsAreNeverOpened) {
    FakeCollection mouse = VendorCollection("/dev/hidraw0");
    mouse.info.collection.usagePage = 1;
    mouse.info.collection.usage = 2;
    // Put in front, so a search in order meets the mouse collection first and must reject it by
    // usage page and usage without opening it. The vendor collection moves to index 1.
    backend.collections.insert(backend.collections.begin(), mouse);
    auto hid = Make();
    EXPECT_TRUE(hid->IsDeviceExist(*Request(0)));
    EXPECT_EQ(backend.collections[0].opens, 0);
    EXPECT_EQ(backend.collections[1].opens, 1);
}

TEST_F(TransportTest, MissingPermissionIsRemembered) {
    backend.collections[0].openError = kErrorAccessDenied;
    auto hid = Make();
    EXPECT_FALSE(hid->IsDeviceExist(*Request(0)));
    EXPECT_EQ(hid->AccessDeniedDevices(), std::vector<std::string>{"/dev/hidraw1"});
    backend.collections[0].openError = kErrorSuccess;
    // Each search makes the list of refused devices anew, so the path is gone as soon as an open
    // succeeds.
    EXPECT_TRUE(hid->IsDeviceExist(*Request(0)));
    EXPECT_TRUE(hid->AccessDeniedDevices().empty());
}

TEST_F(TransportTest, ReportsReachTheMainThreadWhileTheReaderWaits) {
    auto hid = Make();
    std::vector<std::pair<std::uint8_t, Bytes>> seen;
    std::thread::id handlerThread;
    hid->OnData = [&](const std::string& id, const std::string& path, std::uint8_t reportId,
                      const std::uint8_t* data, std::uint16_t size) {
        EXPECT_EQ(id, "HID\\VID_1D57&PID_FA60&MI_01&Col02");
        EXPECT_EQ(path, "/dev/hidraw1");
        handlerThread = std::this_thread::get_id();
        seen.emplace_back(reportId, Bytes(data, data + size));
    };
    hid->HidFindAndReadDevice(VENDOR_USAGE_AND_PAGE, "*");
    backend.PushInput({8, 1, 3, 0, 0, 0, 0, 0});
    backend.PushInput({7});
    ASSERT_TRUE(WaitFor([&] { return backend.Reads(0) == 1; }));
    // Gives a reader that did not wait the time to take the second report, which would raise the
    // count to 2.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(backend.Reads(0), 1);  // the second report waits for the first to be handled
    // Handling the first delivery releases the reader, which then reads and queues the second, so
    // both can be run by this one call.
    EXPECT_EQ(invoker.RunFor(2), 2);
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
    // The first byte is split off as the report ID: the 8 bytes pushed arrive as ID 8 and 7 bytes
    // of data.
    EXPECT_EQ(seen[0], (std::pair<std::uint8_t, Bytes>{8, {1, 3, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(seen[1], (std::pair<std::uint8_t, Bytes>{7, {}}));  // only the report ID
    hid->HidStopRead();
}

TEST_F(TransportTest, ReportsLongerThanTheCollectionArriveLongerNotCut) {
    auto hid = Make();
    std::vector<std::size_t> sizes;
    hid->OnData = [&](const std::string&, const std::string&, std::uint8_t, const std::uint8_t*,
                      std::uint16_t size) { sizes.push_back(size); };
    hid->HidFindAndReadDevice(VENDOR_USAGE_AND_PAGE, "*");
    backend.PushInput({7, 0, 1, 0, 0, 0, 0, 0});     // as declared: 7 data bytes
    backend.PushInput({7, 0, 1, 0, 0, 0, 0, 0, 0});  // one byte too many
    backend.PushInput(Bytes(64, 7));
    ASSERT_TRUE(WaitFor([&] { return backend.Reads(0) == 1; }));
    EXPECT_EQ(invoker.RunFor(3), 3);
    // A 9-byte report gives 8 data bytes, and so does the one of 64. The size thus tells a handler
    // that a report was longer than declared, but not by how much.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{7, 8, 8}));
    hid->HidStopRead();
}

TEST_F(TransportTest, FastOnDataRunsOnTheReader) {
    auto hid = Make();
    // The handler is now called straight from the reader, so this test never runs the invoker, and
    // the flag it sets must be atomic.
    hid->FastOnData = true;
    std::atomic<bool> onReader{false};
    const auto testThread = std::this_thread::get_id();
    hid->OnData = [&](const std::string&, const std::string&, std::uint8_t, const std::uint8_t*,
                      std::uint16_t) { onReader = std::this_thread::get_id() != testThread; };
    hid->HidFindAndReadDevice(VENDOR_USAGE_AND_PAGE, "*");
    backend.PushInput({8, 2, 1, 0, 0, 0, 0, 0});
    EXPECT_TRUE(WaitFor([&] { return onReader.load(); }));
    hid->HidStopRead();
}

// The node of the vendor collection also carries the keyboard and consumer reports of the
// mouse's key functions; they are not the vendor collection's and wake nobody.
TEST_F(TransportTest, ReportsOfOtherCollectionsOnTheNodeAreDropped) {
    auto hid = Make();
    std::vector<std::uint8_t> ids;
    hid->OnData = [&](const std::string&, const std::string&, std::uint8_t reportId,
                      const std::uint8_t*, std::uint16_t) { ids.push_back(reportId); };
    hid->HidFindAndReadDevice(VENDOR_USAGE_AND_PAGE, "*");
    backend.PushInput({1, 0, 0, 4, 0, 0, 0, 0});  // a keyboard report
    backend.PushInput({2, 0xE9, 0});              // a consumer report
    backend.PushInput({8, 1, 3, 0, 0, 0, 0, 0});
    // Dropped reports do not wait for the main thread: all three are read before the invoker has
    // run, and only the last has queued a delivery.
    ASSERT_TRUE(WaitFor([&] { return backend.Reads(0) == 3; }));
    EXPECT_EQ(invoker.RunFor(1), 1);
    EXPECT_EQ(ids, std::vector<std::uint8_t>{8});
    hid->HidStopRead();
}

TEST_F(TransportTest, RefusedDevicesAreThoseOfTheLastStartOfReading) {
    backend.collections[0].openError = kErrorAccessDenied;
    auto hid = Make();
    // Three starts with the same refused device must leave one entry and not three, so the list
    // may not grow from start to start.
    for (int start = 0; start < 3; ++start) {
        hid->HidFindAndReadDevice(VENDOR_USAGE_AND_PAGE, "*");
        hid->HidStopRead();
    }
    EXPECT_EQ(hid->AccessDeniedDevices(), std::vector<std::string>{"/dev/hidraw1"});
    backend.collections[0].openError = kErrorSuccess;
    hid->HidFindAndReadDevice(VENDOR_USAGE_AND_PAGE, "*");
    EXPECT_TRUE(hid->AccessDeniedDevices().empty());
    hid->HidStopRead();
}

TEST_F(TransportTest, StopThenReadGivesOneReaderPerDevice) {
    auto hid = Make();
    hid->HidFindAndReadDevice(VENDOR_USAGE_AND_PAGE, "*");
    EXPECT_EQ(hid->RunningReaderCount(), 1);
    hid->HidStopRead();
    // Stopping is complete when the call returns, so the count is checked without waiting.
    EXPECT_EQ(hid->RunningReaderCount(), 0);
    hid->HidFindAndReadDevice(VENDOR_USAGE_AND_PAGE, "*");
    // Leaves time for a surplus reader to appear, or for the new one to end because of the earlier
    // stop.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(hid->RunningReaderCount(), 1);
    hid->HidStopRead();
}

TEST_F(TransportTest, StopWakesAReaderWaitingForTheMainThread) {
    auto hid = Make();
    int handled = 0;
    hid->OnData = [&](const std::string&, const std::string&, std::uint8_t, const std::uint8_t*,
                      std::uint16_t) { ++handled; };
    hid->HidFindAndReadDevice(VENDOR_USAGE_AND_PAGE, "*");
    backend.PushInput({8, 1, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(WaitFor([&] { return backend.Reads(0) == 1; }));
    // The reader is waiting for a delivery that only this thread could run. The stop has to
    // release it by other means, because waiting here for the handler would be a deadlock.
    hid->HidStopRead();  // the main thread never ran the delivery
    EXPECT_EQ(hid->RunningReaderCount(), 0);
    // The number of calls run is not checked: the delivery may be withdrawn or run without effect,
    // as long as the handler is not reached.
    invoker.RunFor(1, 50ms);
    EXPECT_EQ(handled, 0);  // a report queued before the stop is not handed out after it
}

TEST_F(TransportTest, UnplugEndsTheReaderWithOneNotice) {
    auto hid = Make();
    std::atomic<int> notices{0};
    std::atomic<bool> onReader{false};
    const auto testThread = std::this_thread::get_id();
    // This notice is given on the reader thread even without FastOnData, so a handler must not
    // count on being on the main thread. The counter and the flag are atomic for that reason.
    hid->OnDeviceNotConnected = [&](const std::string&, const std::string& path) {
        EXPECT_EQ(path, "/dev/hidraw1");
        onReader = std::this_thread::get_id() != testThread;
        ++notices;
    };
    hid->HidFindAndReadDevice(VENDOR_USAGE_AND_PAGE, "*");
    backend.Unplug();
    // Nobody calls HidStopRead here; the reader ends by itself. The checks below rely on the
    // notice being given before the reader stops counting as running.
    ASSERT_TRUE(WaitFor([&] { return hid->RunningReaderCount() == 0; }));
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(onReader);
}

TEST_F(TransportTest, DestroyingWithPendingDeliveryDoesNotHang) {
    auto hid = Make();
    hid->OnData = [](const std::string&, const std::string&, std::uint8_t, const std::uint8_t*,
                     std::uint16_t) { ADD_FAILURE() << "handler ran after destruction"; };
    hid->HidFindAndReadDevice(VENDOR_USAGE_AND_PAGE, "*");
    backend.PushInput({8, 1, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(WaitFor([&] { return backend.Reads(0) == 1; }));
    // The destructor must end a reader whose delivery is still pending. If that call is still
    // queued afterwards, running it must not reach the handler of the destroyed object.
    hid.reset();
    invoker.RunFor(1, 50ms);
}

}  // namespace
}  // namespace zor::test

namespace zor::test {
namespace {

TEST_F(TransportTest, ParsedDataNamesTheButtonThatChanged) {
    // Describes a report of 2 bytes, the ID 1 and one byte of button states, in which the lowest
    // bit is button 1.
    HidTopCollection& c = backend.collections[0].info.collection;
    c.inputReportLength = 2;
    c.inputReportIds = {1};
    HidButtonField buttons;
    buttons.reportId = 1;
    buttons.count = 3;
    buttons.usagePage = 9;
    buttons.usageMin = 1;
    buttons.usageMax = 3;
    c.inputButtons.push_back(buttons);
    auto hid = Make();
    hid->FastOnData = true;
    std::mutex mutex;
    std::vector<std::uint32_t> parsed;
    hid->OnParsedData = [&](const std::string&, const std::string&, std::uint8_t reportId,
                            std::uint32_t data) {
        EXPECT_EQ(reportId, 1);
        const std::lock_guard lock(mutex);
        parsed.push_back(data);
    };
    hid->HidFindAndReadDevice(VENDOR_USAGE_AND_PAGE, "*");
    // Each state is compared with the one before it, starting from nothing pressed: 001 presses
    // button 1, 011 adds button 2, 010 releases 1, 000 releases 2, and the repeated 000 changes
    // nothing and gives 0.
    for (const int state : {0b001, 0b011, 0b010, 0b000, 0b000}) {
        backend.PushInput({1, static_cast<std::uint8_t>(state)});
    }
    ASSERT_TRUE(WaitFor([&] {
        const std::lock_guard lock(mutex);
        return parsed.size() == 5;
    }));
    // After the stop no reader can append any more, so the vector is compared below without the
    // lock.
    hid->HidStopRead();
    // Pressed buttons come in the high half, released ones in the low half.
    EXPECT_EQ(parsed, (std::vector<std::uint32_t>{1U << 16, 2U << 16, 1, 2, 0}));
}

}  // namespace
}  // namespace zor::test
