/*
 * Covers the event used to end waits and the two mappings that turn a failed system call into a
 * numeric code and the code into a sentence for the user. The event stays set until it is reset,
 * and its descriptor becomes readable for poll, also when another thread sets it.
 */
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
    // poll returns the number of ready descriptors, so 1 means woken and 0 would mean that the 5
    // seconds ran out.
    EXPECT_EQ(::poll(&p, 1, 5000), 1);
    // A std::thread destroyed while joinable terminates the program, and the lambda uses event by
    // reference, so the join must be reached even when the check above fails.
    setter.join();
}

TEST(WinError, ErrnoMapsToTheCodesCallersTest) {
    struct Case {
        int error;
        std::uint32_t code;
    };
    const Case cases[] = {{0, 0},     {ENODEV, 1167}, {ENOENT, 1167}, {ECANCELED, 995},
                          {EBADF, 6}, {EACCES, 5},    {EPERM, 5},     {EIO, 31}};
    for (const Case& c : cases) EXPECT_EQ(WinErrorFromErrno(c.error), c.code) << c.error;
}

// What reaches the user says what happened in words; the code stands in brackets only.
TEST(WinError, EveryTransferErrorIsToldInWords) {
    // The last two rows share their words: an unlisted code gets the general sentence but keeps
    // its own number in the brackets.
    const struct {
        std::uint32_t code;
        const char* text;
    } rows[] = {
        {1167, "the mouse was unplugged (transfer error 1167)"},
        {5, "no access to the mouse (transfer error 5)"},
        {995, "the transfer was cancelled (transfer error 995)"},
        {6, "the connection to the mouse was lost (transfer error 6)"},
        {87, "the mouse refused the request (transfer error 87)"},
        {31, "the mouse gave no usable answer (transfer error 31)"},
        {12345, "the mouse gave no usable answer (transfer error 12345)"},
    };
    for (const auto& row : rows) EXPECT_EQ(TransferErrorText(row.code), row.text);
}

}  // namespace
}  // namespace zor
