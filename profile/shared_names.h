#pragma once

#include <string_view>

namespace zor {

// Names through which the two programs find each other. The window class doubles as the
// single-instance lock name.
inline constexpr std::string_view kConfigWindowClass = "TZORCFGMAIN";
inline constexpr std::string_view kConfigExecutable = "zorcfg";
inline constexpr std::string_view kMonitorWindowClass = "TZORMONMAIN";
inline constexpr std::string_view kMonitorExecutable = "zormon";
inline constexpr std::string_view kConfigTitle = "GAMING MOUSE CONFIG";
inline constexpr std::string_view kMonitorTitle = "GAMING MOUSE MONITOR";
inline constexpr std::string_view kTrayHint = "GAMING MOUSE DRIVER";

}  // namespace zor
