#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "profile/profile_records.h"

namespace zor {

// The mouse's own events on its vendor collection. Every handled report is the report ID and
// exactly this many data bytes.
inline constexpr std::uint16_t kDeviceEventDataSize = 7;
inline constexpr std::uint8_t kButtonMaskReportId = 7;
inline constexpr std::uint8_t kDeviceSwitchReportId = 8;
// Data byte 0 of report 8.
inline constexpr std::uint8_t kSwitchKindProfile = 1;
inline constexpr std::uint8_t kSwitchKindDpiLevel = 2;

// Event codes of MSG_DEVICE_KEY_EVENT: 0..23 the matched mask row (0..18 a button),
// 21..25 a profile switch to code - 21. Rows 21..23 overlap the profile codes on purpose: the
// handler treats every 21..25 as a profile switch.
inline constexpr std::uint32_t kProfileEventFirst = 21;
inline constexpr std::uint32_t kProfileEventLast = kProfileEventFirst + kProfileCount - 1;

// What one input report asks of the monitor.
struct DecodedInput {
    enum class Kind {
        DeviceKeyEvent,   // post MSG_DEVICE_KEY_EVENT(value) to the monitor's own window
        DpiLevelChanged,  // post MSG_DPI_LEVEL_CHANGED(value) to the configuration window
    };
    Kind kind = Kind::DeviceKeyEvent;
    std::uint32_t value = 0;

    friend bool operator==(const DecodedInput&, const DecodedInput&) = default;
};

// Decodes an input report; nullopt for everything the monitor ignores (other lengths or IDs,
// masks matching no row, unknown kinds, profile values above 4).
[[nodiscard]] std::optional<DecodedInput> DecodeInputReport(std::uint8_t reportId,
                                                            std::span<const std::uint8_t> data);

// What a MSG_DEVICE_KEY_EVENT code means against the current profile.
struct DeviceKeyAction {
    enum class Kind {
        None,
        SwitchProfile,  // write "ProfileID" = profile, ask the configuration program to select it
        ToggleMicrophone,  // the button carries MUTE(MICROPHONE)
    };
    Kind kind = Kind::None;
    std::int32_t profile = 0;

    friend bool operator==(const DeviceKeyAction&, const DeviceKeyAction&) = default;
};

[[nodiscard]] DeviceKeyAction ActionForDeviceKeyEvent(std::uintptr_t code,
                                                      const TMouseProfileInfo& current);

}  // namespace zor
