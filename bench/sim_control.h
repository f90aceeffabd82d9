#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace zor::bench {

// One command on zorsim's control channel, on a connection of its own; the reply's text, empty
// when no reply came.
[[nodiscard]] std::string SimControl(const std::string& socket, const std::string& command);

// Waits until zorsim listens on `socket`; false when `running` says it has ended or `limit`
// has passed.
[[nodiscard]] bool WaitUntilListening(const std::string& socket, std::chrono::milliseconds limit,
                                      const std::function<bool()>& running);

// A whole number from zorsim's JSON dump; -1 when the key is missing.
[[nodiscard]] long JsonNumber(const std::string& json, const std::string& key);

}  // namespace zor::bench
