// TuiHIDEvent over a fake arrival source fed through a pipe: one byte per event.
#include "device/qt/tui_hid_event.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <array>
#include <ostream>
#include <stdexcept>
#include <string>

#include "tests/device_qt/wait_for.h"

namespace zor {
namespace {

using namespace std::chrono_literals;

constexpr char kArrivalByte = 'A';
constexpr char kRemovalByte = 'R';
constexpr char kCloseByte = 'X';  // the source loses its fd
constexpr auto kShortStart = 100ms;
constexpr auto kWait = 3000ms;

// Bytes written to the pipe become events: 'A' arrival, 'R' removal, 'X' loses the fd.
class PipeSource final : public IArrivalSource {
public:
    PipeSource() {
        std::array<int, 2> fds{};
        // Non-blocking, because ReadEvents reads until the pipe is empty; a blocking read would
        // then hang the event loop.
        if (::pipe2(fds.data(), O_NONBLOCK | O_CLOEXEC) == 0) {
            read_ = fds[0];
            write_ = fds[1];
        }
    }
    ~PipeSource() override {
        // An 'X' may already have closed this end. Closing the old number again could hit a
        // descriptor opened since.
        if (read_ >= 0) ::close(read_);
        ::close(write_);
    }
    PipeSource(const PipeSource&) = delete;
    PipeSource& operator=(const PipeSource&) = delete;

    // Tests fetch this before they move the source into TuiHIDEvent. The descriptor stays open as
    // long as the source lives.
    [[nodiscard]] int WriteFd() const { return write_; }
    [[nodiscard]] int Fd() const override { return read_; }
    // One wake-up may stand for several bytes, so the pipe is read until empty and the events keep
    // the order of the bytes. An unknown byte is consumed without giving an event.
    [[nodiscard]] std::vector<ArrivalEvent> ReadEvents() override {
        std::vector<ArrivalEvent> events;
        char c = 0;
        while (read_ >= 0 && ::read(read_, &c, 1) == 1) {
            if (c == kArrivalByte) events.push_back({ArrivalKind::Arrival, "fake"});
            if (c == kRemovalByte) events.push_back({ArrivalKind::Removal, "fake"});
            if (c == kCloseByte) {
                ::close(read_);
                // This also ends the loop, whose condition looks at read_ first, so bytes after
                // the 'X' stay unread. Events found before it are still returned: "AX" gives one
                // arrival.
                read_ = -1;
            }
        }
        return events;
    }

private:
    int read_ = -1;
    int write_ = -1;
};

// Returns void because ASSERT_EQ requires it; after a failed write the caller still goes on. The
// few bytes are written in one call, so the source finds them together.
void Feed(int fd, const std::string& bytes) {
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Records every event as one letter: C change, A arrival, R removal.
struct Recorder {
    std::string log;
    // The handlers keep a pointer to this recorder, so it has to outlive events. The tests declare
    // it first for that reason.
    void Attach(TuiHIDEvent& events) {
        events.SetOnDeviceChange([this](TuiHIDEvent&) { log += 'C'; });
        events.SetOnDeviceArrival([this](TuiHIDEvent&) { log += 'A'; });
        events.SetOnDeviceRemove([this](TuiHIDEvent&) { log += 'R'; });
    }
};

TEST(TuiHIDEventTest, StartTimerDefaultsToFifteenHundredMilliseconds) {
    // A null source is allowed: there is nothing to watch, but the start timer runs all the same.
    TuiHIDEvent events(nullptr);
    EXPECT_EQ(events.StartTimerInterval(), 1500ms);
    EXPECT_TRUE(events.StartTimerActive());
}

TEST(TuiHIDEventTest, ChangeSoonThenOneArrivalAfterTheStartInterval) {
    Recorder recorder;
    QElapsedTimer clock;
    // Started before the object is made, so the time measured cannot fall short of the interval
    // through a late start of the clock.
    clock.start();
    qint64 arrivalAt = -1;
    TuiHIDEvent events(nullptr, test::EventOptions(kShortStart));
    recorder.Attach(events);
    // Replaces the arrival handler that Attach has just set, so it must write the 'A' itself.
    events.SetOnDeviceArrival([&](TuiHIDEvent& sender) {
        EXPECT_EQ(&sender, &events);
        arrivalAt = clock.elapsed();
        recorder.log += 'A';
    });
    // The handlers were set after construction and still see the change, so it has to come from
    // the event loop and not from the constructor.
    ASSERT_TRUE(test::WaitFor([&] { return recorder.log == "C"; }, kWait));
    ASSERT_TRUE(test::WaitFor([&] { return recorder.log == "CA"; }, kWait));
    EXPECT_GE(arrivalAt, kShortStart.count());
    EXPECT_FALSE(events.StartTimerActive());
    test::Spin(3 * kShortStart);
    EXPECT_EQ(recorder.log, "CA");  // the start timer ticks only once
}

TEST(TuiHIDEventTest, UnassignedEventsAreSkipped) {
    auto source = std::make_unique<PipeSource>();
    const int feed = source->WriteFd();
    TuiHIDEvent events(std::move(source), test::EventOptions(kShortStart));
    // No handler is set, so these two events, the change at the start and the start arrival all
    // meet unassigned handlers. The check at the end shows that the start timer has ticked by
    // then.
    Feed(feed, "AR");
    test::Spin(3 * kShortStart);
    EXPECT_FALSE(events.StartTimerActive());
}

struct OrderCase {
    const char* fed;
    const char* expected;
};

// GoogleTest finds this function by the type of its argument and uses it to show the parameter;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << '"' << c.fed << '"';
}

class TuiHIDEventOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(TuiHIDEventOrderTest, SourceEventsArriveInOrder) {
    auto source = std::make_unique<PipeSource>();
    const int feed = source->WriteFd();
    Recorder recorder;
    // A long start interval keeps the start arrival out of the way.
    TuiHIDEvent events(std::move(source), test::EventOptions(60s));
    recorder.Attach(events);
    // The change reported at the start is awaited and cleared, so the log holds only what the fed
    // bytes cause.
    ASSERT_TRUE(test::WaitFor([&] { return recorder.log == "C"; }, kWait));
    recorder.log.clear();
    const std::string expected = GetParam().expected;
    Feed(feed, GetParam().fed);
    ASSERT_TRUE(test::WaitFor([&] { return recorder.log.size() >= expected.size(); }, kWait) ||
                expected.empty());
    // Gives surplus events time to show. For "?" this is the real test, because the wait above is
    // over at once: 0 letters are expected.
    test::Spin(20ms);
    EXPECT_EQ(recorder.log, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TuiHIDEventOrderTest,
                         testing::Values(OrderCase{"A", "A"}, OrderCase{"R", "R"},
                                         OrderCase{"ARRA", "ARRA"}, OrderCase{"RRRAAA", "RRRAAA"},
                                         OrderCase{"?", ""}));

TEST(TuiHIDEventTest, ThrowingHandlerIsReportedAndLaterEventsStillArrive) {
    auto source = std::make_unique<PipeSource>();
    const int feed = source->WriteFd();
    std::vector<std::string> reports;
    std::string log;
    TuiHIDEvent events(std::move(source),
                       test::EventOptions(60s, TuiHIDEvent::kReconnectInterval,
                                          [&](const std::string& m) { reports.push_back(m); }));
    int arrivals = 0;
    events.SetOnDeviceArrival([&](TuiHIDEvent&) {
        ++arrivals;
        log += 'A';
        // Thrown after the letter is logged, so the log shows that the handler ran. Later arrivals
        // do not throw.
        if (arrivals == 1) throw std::runtime_error("first arrival failed");
    });
    events.SetOnDeviceRemove([&](TuiHIDEvent&) { log += 'R'; });
    // An int carries no message as a std::exception does, so a fixed text has to be reported in
    // its place.
    events.SetOnDeviceChange([](TuiHIDEvent&) { throw 42; });

    // The change at the start comes without any byte being fed, so its report is the first one.
    ASSERT_TRUE(test::WaitFor([&] { return reports.size() == 1; }, kWait));
    EXPECT_EQ(reports[0], "unknown exception");
    // Both bytes are fed together: the exception from the arrival must not cost the removal behind
    // it.
    Feed(feed, "AR");
    ASSERT_TRUE(test::WaitFor([&] { return log == "AR"; }, kWait));
    Feed(feed, "A");
    ASSERT_TRUE(test::WaitFor([&] { return log == "ARA"; }, kWait));
    // The second arrival went through without an exception, so it added no report.
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_EQ(reports[1], "first arrival failed");
}

TEST(TuiHIDEventTest, SourceThatLosesItsFdIsNoLongerWatched) {
    auto source = std::make_unique<PipeSource>();
    const int feed = source->WriteFd();
    std::string log;
    TuiHIDEvent events(std::move(source), test::EventOptions(60s));
    events.SetOnDeviceArrival([&](TuiHIDEvent&) { log += 'A'; });
    ASSERT_TRUE(events.Watching());
    // The arrival and the loss of the descriptor come in one batch, so the arrival has to be
    // handed out although the source has no descriptor left when ReadEvents returns.
    Feed(feed, "AX");
    ASSERT_TRUE(test::WaitFor([&] { return !events.Watching(); }, kWait));
    EXPECT_EQ(log, "A");
}

}  // namespace
}  // namespace zor
