#include "device/stop_event.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <thread>

#include "device/win_error.h"

namespace zor {
namespace {

TEST(StopEvent, ManualResetSeenThroughPoll) {
    StopEvent event;
    EXPECT_FALSE(event.IsSet());
    event.Set();
    event.Set();  // setting twice still needs one reset
    EXPECT_TRUE(event.IsSet());
    EXPECT_TRUE(event.IsSet());  // looking does not consume it
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    event.Reset();  // resetting a clear event is harmless
    EXPECT_FALSE(event.IsSet());
}

TEST(StopEvent, WakesAPollerInAnotherThread) {
    StopEvent event;
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        event.Set();
    });
    pollfd p{event.Fd(), POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 5000), 1);
    setter.join();
}

TEST(WinError, ErrnoMapsToTheCodesCallersTest) {
    struct Case {
        int error;
        std::uint32_t code;
    };
    const Case cases[] = {{0, 0},         {ENODEV, 1167}, {ENOENT, 1167}, {ECANCELED, 995},
                          {EBADF, 6},     {EACCES, 5},    {EPERM, 5},     {EIO, 31}};
    for (const Case& c : cases) EXPECT_EQ(WinErrorFromErrno(c.error), c.code) << c.error;
}

}  // namespace
}  // namespace zor
