/*
 * Links menu items, device function codes and captions through one constant table, and holds the
 * mute masks for the buttons. Lookups scan the table from the top by menu item id or take a row
 * number with a range check.
 */
#include "profile/function_table.h"

namespace zor {

// Factory defaults address rows by position and store the row number in button entries, so
// inserting or reordering rows changes what those numbers mean. The code and the menu id are
// separate numberings: FORWARD is code 5 but menu item 4.
const std::array<FunctionRow, kFunctionRowCount> FunctionTable{{
    {kFnLeftClick, 1, "CLICK"},
    {kFnRightClick, 2, "RIGHT CLICK"},
    {kFnMiddleButton, 3, "MIDDLE BUTTON"},
    {kFnForward, 4, "FORWARD"},
    {kFnBackward, 5, "BACKWARD"},
    {kFnSingleKey, kMenuSingleKey, "SINGLE KEY"},
    {kFnKeyCombo, kMenuComboKey, "COMBO KEY"},
    {kFnKeyCombo, 801, "CUT"},
    {kFnKeyCombo, 802, "COPY"},
    {kFnKeyCombo, 803, "PASTE"},
    {kFnKeyCombo, 804, "SELECT ALL"},
    {kFnKeyCombo, 805, "FIND"},
    {kFnKeyCombo, 806, "NEW"},
    {kFnKeyCombo, 807, "PRINT"},
    {kFnKeyCombo, 808, "SAVE"},
    {kFnKeyCombo, 901, "SWITCH WINDOW"},
    {kFnKeyCombo, 902, "CLOSE WINDOW"},
    {kFnKeyCombo, 903, "OPEN EXPLORER"},
    {kFnKeyCombo, 904, "RUN"},
    {kFnKeyCombo, 905, "SHOW DESKTOP"},
    {kFnKeyCombo, 906, "LOCK PC"},
    {kFnConsumerKey, 1001, "PLAY/PAUSE"},
    {kFnConsumerKey, 1002, "STOP"},
    {kFnConsumerKey, 1003, "PREVIOUS TRACK"},
    {kFnConsumerKey, 1004, "NEXT TRACK"},
    {kFnConsumerKey, 1005, "VOLUME UP"},
    {kFnConsumerKey, 1006, "VOLUME DOWN"},
    {kFnConsumerKey, 1007, "MUTE"},
    {kFnMicMute, kMenuMicMute, "MUTE(MICROPHONE)"},
    {kFnConsumerKey, 1009, "REFRESH"},
    {kFnMacro, kMenuMacro, "MACRO"},
    {kFnFireKey, 12, "FIRE KEY..."},
    {kFnDpiCycle, 13, "DPI SWITCH"},
    {kFnDpiUp, 14, "DPI +"},
    {kFnDpiDown, 15, "DPI -"},
    {kFnProfileSwitch, 16, "PROFILE SWITCH"},
    {kFnConsumerKey, 17, "DISABLE"},
}};

// Id 16 gives row 35. The result alone does not prove a match: 8 has no row and comes back as 8,
// which is also a valid row number.
int FindFunctionRow(std::int32_t menuItemId) {
    for (int row = 0; row < kFunctionRowCount; ++row) {
        if (FunctionTable[static_cast<std::size_t>(row)].menuItemId == menuItemId) return row;
    }
    return menuItemId;
}

std::optional<FunctionRow> FunctionRowAt(int row) {
    if (row < 0 || row >= kFunctionRowCount) return std::nullopt;
    return FunctionTable[static_cast<std::size_t>(row)];
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view MenuItemCaption(std::int32_t menuItemId) {
    for (const FunctionRow& row : FunctionTable) {
        if (row.menuItemId == menuItemId) return row.caption;
    }
    // Heads of the sub-menus carry no function row of their own.
    switch (menuItemId) {
        case 8:
            return "BASIC";
        case 9:
            return "ADVANCED";
        case 10:
            return "MEDIA";
        default:
            return {};
    }
}

namespace {
constexpr std::array<std::array<std::uint8_t, 4>, kMicMuteMaskRows> BuildMicMuteMaskTable() {
    std::array<std::array<std::uint8_t, 4>, kMicMuteMaskRows> table{};
    for (int button = 0; button < kMicMuteMaskRows; ++button) {
        auto& row = table[static_cast<std::size_t>(button)];
        row[0] = kMicMuteReportId;
        // The 1 steps over the report ID. Button 10 sets byte 1 + 10 / 8 = 2 to 1 << 2 = 4; the
        // last button, 23, reaches byte 3, the end of the row.
        row[1 + static_cast<std::size_t>(button) / 8] =
            static_cast<std::uint8_t>(1U << (button % 8));
    }
    return table;
}
}  // namespace

const std::array<std::array<std::uint8_t, 4>, kMicMuteMaskRows> MicMuteMaskTable =
    BuildMicMuteMaskTable();

}  // namespace zor
