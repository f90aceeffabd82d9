/*
 * Drives the window's mouse line through a pipe that stands in for the arrival source. A test
 * flips the fake backend's plugged flag, writes one byte, and waits until the label shows the new
 * text. The fixture keeps the write end, while the source handed to the window closes the read
 * end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLabel>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "tests/config_app/config_window_fixture.h"

namespace zor::test {
namespace {

// Each byte written is one event: 'A' a plug, 'R' an unplug.
class PipeArrivals final : public IArrivalSource {
public:
    explicit PipeArrivals(int readFd) : read_(readFd) {}
    ~PipeArrivals() override { ::close(read_); }
    PipeArrivals(const PipeArrivals&) = delete;
    PipeArrivals& operator=(const PipeArrivals&) = delete;
    [[nodiscard]] int Fd() const override { return read_; }
    [[nodiscard]] std::vector<ArrivalEvent> ReadEvents() override {
        std::vector<ArrivalEvent> events;
        char c = 0;
        // The pipe is non-blocking, so once it is drained read returns -1 and the loop ends. On a
        // blocking pipe this call would hang the window's thread.
        while (::read(read_, &c, 1) == 1) {
            events.push_back({c == 'A' ? ArrivalKind::Arrival : ArrivalKind::Removal, "fake"});
        }
        return events;
    }

private:
    int read_;
};

class MouseLineInTheWindow : public ConfigWindowTest {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe2(fds_.data(), O_NONBLOCK | O_CLOEXEC), 0);
        arrivalSource = [this] { return std::make_unique<PipeArrivals>(fds_[0]); };
        // No start arrival within the test: only the events it sends refresh the line.
        hidEventOptions.startInterval = std::chrono::hours(1);
        Open();
    }
    void TearDown() override {
        // The window goes first: closing the write end earlier would leave its source watching a
        // pipe at end of file.
        window.reset();
        ::close(fds_[1]);
    }
    void Tell(char event) const { ASSERT_EQ(::write(fds_[1], &event, 1), 1); }
    [[nodiscard]] std::string Line() const {
        return Find<QLabel>("MouseStatusLine")->text().toStdString();
    }

    std::array<int, 2> fds_{-1, -1};
};

TEST_F(MouseLineInTheWindow, FollowsUnplugAndPlug) {
    const std::string present = "MOUSE: ? AT " + backend.path;
    EXPECT_EQ(Line(), present);
    // The flag changes before the byte is sent, since the refresh that the byte sets off looks at
    // the backend.
    backend.plugged = false;
    Tell('R');
    EXPECT_TRUE(WaitForWindow([&] { return Line() == "NO MOUSE"; })) << Line();
    backend.plugged = true;
    Tell('A');
    EXPECT_TRUE(WaitForWindow([&] { return Line() == present; })) << Line();
}

}  // namespace
}  // namespace zor::test
