#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>

#include "device/device_commands.h"
#include "platform/byte_order.h"
#include "profile/macro_records.h"
#include "profile/profile_records.h"

namespace zor {

// A value the device memory cannot hold. Thrown before anything is sent, so the mouse never
// receives a half-encoded block.
class DeviceRangeError : public std::range_error {
public:
    using std::range_error::range_error;
};

// The fields of the device blocks, sized by their spans.
constexpr void StoreLE16(std::span<std::uint8_t, 2> out, std::uint16_t value) {
    StoreLE(std::span<std::uint8_t>(out), value);
}
[[nodiscard]] constexpr std::uint16_t LoadLE16(std::span<const std::uint8_t, 2> in) {
    return LoadLE<std::uint16_t>(in);
}
constexpr void StoreLE64(std::span<std::uint8_t, 8> out, std::uint64_t value) {
    StoreLE(std::span<std::uint8_t>(out), value);
}

// The editors leave a macro room for its loop step.
static_assert(kMaxMouseMacroSteps + 1 == kMaxDeviceMacroSteps);

using ButtonBlock = std::array<std::uint8_t, kButtonBlockSize>;
using PerformanceBlock = std::array<std::uint8_t, kPerformanceBlockSize>;
using LedBlock = std::array<std::uint8_t, kLedBlockSize>;
using DeviceMacroStep = std::array<std::uint8_t, 3>;

// Device slot s takes the profile's button entry DeviceButtonOrder[s].
inline constexpr std::array<int, kDeviceButtonSlots> DeviceButtonOrder = {
    0, 1, 2, 6, 7, 8, 3, 5, 4, 18, 9, 10, 11, 12, 13, 14, 15, 16, 17};

// Exchanges two whole button entries; indices outside 0..18 are a DeviceRangeError.
void SwapButtonEntries(TMouseProfileInfo& profile, int i, int j);
// The thirteen exchanges that put a working copy's entries into device slot order.
void ApplyDeviceButtonOrder(TMouseProfileInfo& profile);

// Groups 0..ButtonCount-1 from the entries as they stand (already in device order).
[[nodiscard]] ButtonBlock EncodeButtonBlock(const TMouseProfileInfo& profile);
[[nodiscard]] PerformanceBlock EncodePerformanceBlock(const TMouseProfileInfo& profile);
// The colour is sent complemented.
[[nodiscard]] LedBlock EncodeLedBlock(const TLEDCONFIG& led);
// 1000 / ReportRate; a rate outside 125..1000 gives the nearest of 8 and 1.
[[nodiscard]] std::uint8_t ReportRateCode(const TMouseProfileInfo& profile);

[[nodiscard]] DeviceMacroStep EncodeMacroStep(const TMACROKEY& step);
// The macro's steps plus the appended loop step; a stored count outside 0..128 is a
// DeviceRangeError.
[[nodiscard]] int DeviceMacroStepCount(const TMACROKEYINFO& macro);

struct DeviceMacroTable {
    std::array<std::array<std::uint8_t, kMacroImageSize>, kMacroSlots> images{};
    std::array<std::int32_t, kMacroSlots> lengths{};  // bytes; 0 = slot not written
};
static_assert(sizeof(DeviceMacroTable) == 5520);

// Replaces the whole table with the images of list's macros.
void EncodeMacroTable(const TMACROKEYINFOLIST& list, DeviceMacroTable& table);
// The same for the macros `wanted` names; the others stay empty and are not checked, so a
// macro the mouse could not take blocks nothing while no button uses it.
void EncodeMacroTable(const TMACROKEYINFOLIST& list, DeviceMacroTable& table,
                      const std::function<bool(int index)>& wanted);

}  // namespace zor
