#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

namespace zor::sim {

enum class UsbTiming { kNone, kFullSpeed, kHighSpeed };

// "none", "full-speed", "high-speed".
[[nodiscard]] std::optional<UsbTiming> ParseUsbTiming(std::string_view text);

// Bus time of one control transfer on endpoint 0 (64-byte packets) whose data stage carries
// dataBytes, from its start at a (micro)frame boundary to the end of the (micro)frame in which
// its status stage completes. Zero for kNone.
[[nodiscard]] std::chrono::microseconds ControlTransferTime(UsbTiming timing,
                                                            std::size_t dataBytes);

}  // namespace zor::sim
