/*
 * Translates the mouse's vendor reports into event codes, and event codes into what the monitor
 * should do. DecodeInputReport depends on the report alone; ActionForDeviceKeyEvent takes the
 * resulting code later, together with the current profile, so the same button can mean different
 * things under different profiles.
 */
#include "monitor_app/device_input.h"

#include <algorithm>

#include "profile/function_table.h"

namespace zor {

namespace {

// The FunctionTable row of MUTE(MICROPHONE): what a button's stored FunctionIndex holds.
[[nodiscard]] int MicMuteFunctionRow() {
    // Looked up on the first call and kept, so later key events don't search the table again.
    static const int row = FindFunctionRow(kMenuMicMute);
    return row;
}

// Gives the index of the first row whose bytes after element 0 equal the mask; element 0 takes no
// part in the comparison.
[[nodiscard]] std::optional<std::uint32_t> MatchMaskRow(std::span<const std::uint8_t> mask) {
    for (std::size_t i = 0; i < MicMuteMaskTable.size(); ++i) {
        const auto& row = MicMuteMaskTable[i];
        if (std::equal(row.begin() + 1, row.end(), mask.begin())) {
            return static_cast<std::uint32_t>(i);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<DecodedInput> DecodeInputReport(std::uint8_t reportId,
                                              std::span<const std::uint8_t> data) {
    // The exact length also keeps the reads of the first three bytes below in range.
    if (data.size() != kDeviceEventDataSize) return std::nullopt;
    if (reportId == kButtonMaskReportId) {
        const auto row = MatchMaskRow(data.first(3));
        if (!row) return std::nullopt;
        return DecodedInput{DecodedInput::Kind::DeviceKeyEvent, *row};
    }
    if (reportId == kDeviceSwitchReportId) {
        const std::uint8_t kind = data[0];
        const std::uint8_t value = data[1];
        if (kind == kSwitchKindDpiLevel)
            return DecodedInput{DecodedInput::Kind::DpiLevelChanged, value};
        // Value 4 becomes code 25; a value of 5 or more falls through to nullopt.
        if (kind == kSwitchKindProfile && value < kProfileCount) {
            return DecodedInput{DecodedInput::Kind::DeviceKeyEvent, kProfileEventFirst + value};
        }
    }
    return std::nullopt;
}

DeviceKeyAction ActionForDeviceKeyEvent(std::uintptr_t code, const TMouseProfileInfo& current) {
    // Tested before the button rows, so code 22 switches to profile 1 and is never looked up as a
    // button.
    if (code >= kProfileEventFirst && code <= kProfileEventLast) {
        return {DeviceKeyAction::Kind::SwitchProfile,
                static_cast<std::int32_t>(code - kProfileEventFirst)};
    }
    // The code arrives as a message parameter and can be any number, so it is bounded before it
    // indexes the button table.
    if (code < static_cast<std::uintptr_t>(kButtonEntryCount)) {
        const int function = current.ConfigInfo.ButtonFuncInfo[code].FunctionIndex;
        if (function == MicMuteFunctionRow()) return {DeviceKeyAction::Kind::ToggleMicrophone, 0};
    }
    return {};
}

}  // namespace zor
