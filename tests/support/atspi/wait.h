#pragma once

#include <chrono>
#include <functional>

namespace zor::test::atspi {

// How long the waits give a condition by default: a guard against a hang on a loaded machine,
// never the thing waited for.
inline constexpr std::chrono::milliseconds kWaitLimit{20000};

// Polls `condition` until it holds (true) or `limit` has passed (false).
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds limit = kWaitLimit);

}  // namespace zor::test::atspi
