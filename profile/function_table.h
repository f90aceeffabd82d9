#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zor {

// Device function codes: what the mouse receives for a button.
enum DeviceFunction : std::int32_t {
    kFnLeftClick = 1,
    kFnRightClick = 2,
    kFnMiddleButton = 3,
    kFnBackward = 4,
    kFnForward = 5,
    kFnDpiCycle = 8,
    kFnDpiDown = 9,
    kFnDpiUp = 10,
    kFnProfileSwitch = 13,
    kFnConsumerKey = 14,  // usage 0 disables the button
    kFnKeyCombo = 15,
    kFnSingleKey = 16,
    kFnMacro = 17,
    kFnFireKey = 18,
    kFnMicMute = 19,
};

// Kind of data a button entry carries.
enum FunctionCategory : std::uint8_t {
    kCatNone = 0,
    kCatPlain = 1,
    kCatCombo = 3,
    kCatMacro = 4,
    kCatFireKey = 5,
    kCatSingleKey = 8,
    kCatConsumer = 10,
    kCatMicMute = 11,
};

// Menu item identifiers that other code refers to by meaning.
inline constexpr std::int32_t kMenuSingleKey = 6;
inline constexpr std::int32_t kMenuComboKey = 7;
inline constexpr std::int32_t kMenuMacro = 11;
inline constexpr std::int32_t kMenuMicMute = 1008;

// One row: the device function code, the menu item that assigns it and that item's caption.
struct FunctionRow {
    std::int32_t code;
    std::int32_t menuItemId;
    std::string_view caption;
};

inline constexpr int kFunctionRowCount = 37;
extern const std::array<FunctionRow, kFunctionRowCount> FunctionTable;

// First row whose menu item id equals `menuItemId`; the argument itself when none does.
[[nodiscard]] int FindFunctionRow(std::int32_t menuItemId);

// The row, or nullopt for a row number outside the table (stored entries may carry any value).
[[nodiscard]] std::optional<FunctionRow> FunctionRowAt(int row);

// Caption of a menu item (top-level id < 100, else 100 * top + sub), or empty when unknown.
[[nodiscard]] std::string_view MenuItemCaption(std::int32_t menuItemId);

// Row i: input report ID 7 then the three bytes of a one-hot mask of button i, low byte first.
inline constexpr int kMicMuteMaskRows = 24;
inline constexpr std::uint8_t kMicMuteReportId = 7;
extern const std::array<std::array<std::uint8_t, 4>, kMicMuteMaskRows> MicMuteMaskTable;

}  // namespace zor
