/*
 * Checks that a worker gets its own copy of the buffer at the moment of the call, so the caller
 * may change its buffer straight away, and that an empty buffer leads to no call at all.
 */
#include "device/tui_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zor {
namespace {

TEST(TuiThread, EachCallRunsOnItsOwnCopy) {
    std::mutex mutex;
    std::condition_variable done;
    std::vector<std::vector<std::uint8_t>> seen;
    std::vector<std::thread::id> threads;
    auto record = [&](std::vector<std::uint8_t>& buffer, std::uint32_t size) {
        const std::lock_guard lock(mutex);
        EXPECT_EQ(size, buffer.size());
        seen.push_back(buffer);
        threads.push_back(std::this_thread::get_id());
        done.notify_all();
    };
    std::vector<std::uint8_t> buffer{1, 2, 3};
    {
        std::unique_lock lock(mutex);  // the workers cannot record before the caller changes it
        TuiThread::ThreadCallFunction(record, buffer);
        buffer[0] = 9;
        TuiThread::ThreadCallFunction(record, buffer);
        buffer.assign(3, 0);
        // Waiting releases the mutex, which is what lets the workers record. Both must have done
        // so before the locals they refer to go away.
        ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(5), [&] { return seen.size() == 2; }));
    }
    // The two workers may record in either order, so the result is sorted before it is compared.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::vector<std::uint8_t>>{{1, 2, 3}, {9, 2, 3}}));
    EXPECT_NE(threads[0], std::this_thread::get_id());
}

TEST(TuiThread, EmptyBufferStartsNothing) {
    bool ran = false;
    TuiThread::ThreadCallFunction([&](std::vector<std::uint8_t>&, std::uint32_t) { ran = true; },
                                  {});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace zor
