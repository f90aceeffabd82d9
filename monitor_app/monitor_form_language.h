#pragma once

#include <cstdint>
#include <span>

namespace zor {

// The monitor's own language data ("US", "CH"), built into the program.
[[nodiscard]] std::span<const std::uint8_t> MonitorFormLanguageData();

}  // namespace zor
