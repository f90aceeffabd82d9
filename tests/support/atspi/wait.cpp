/*
 * Polls a condition against a steady-clock deadline. The condition is checked before the deadline,
 * so a zero limit still gets one try.
 */
#include "tests/support/atspi/wait.h"

#include <thread>

namespace zor::test::atspi {

namespace {

constexpr std::chrono::milliseconds kPollStep{20};

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollStep);
    }
    return true;
}

}  // namespace zor::test::atspi
