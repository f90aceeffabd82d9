#pragma once

#include <cstdint>
#include <span>

namespace zor::sim {

// The USB identity zorsim presents.
inline constexpr std::uint16_t kVendorId = 0x1D57;
inline constexpr std::uint16_t kProductId = 0xFA60;
inline constexpr std::uint16_t kRevision = 0x0100;

inline constexpr std::uint8_t kMouseInterface = 0;
inline constexpr std::uint8_t kVendorInterface = 1;

// Interface 1 also carries a keyboard collection; its LED output report is the one output
// report the mouse accepts.
inline constexpr std::uint8_t kKeyboardReportId = 1;
inline constexpr std::size_t kKeyboardInputLength = 9;
inline constexpr std::size_t kKeyboardOutputLength = 2;

// Interface 0: a 3-button mouse with wheel, no report IDs (4-byte input report).
[[nodiscard]] std::span<const std::uint8_t> MouseReportDescriptor();
// Interface 1: a keyboard collection (report ID 1), then the vendor collection (usage page
// 0xFFA0, usage 1) with feature reports 2..6 and input reports 7 and 8.
[[nodiscard]] std::span<const std::uint8_t> VendorReportDescriptor();

}  // namespace zor::sim
