/*
 * Checks the lookups over the table of button functions and the mic mute masks. FindFunctionRow
 * turns a menu item id into a row number, FunctionRowAt gives bounds-checked access to a row, and
 * MicMuteMaskTable is indexed by button.
 */
#include "profile/function_table.h"

#include <gtest/gtest.h>

#include <array>

namespace zor {
namespace {

TEST(FunctionTable, FindFunctionRowMapsMenuItemsToRows) {
    struct Case {
        std::int32_t menuItemId;
        int row;
        std::int32_t code;
    };
    const Case cases[] = {
        {1, 0, kFnLeftClick},       {4, 3, kFnForward},         {5, 4, kFnBackward},
        {6, 5, kFnSingleKey},       {801, 7, kFnKeyCombo},      {906, 20, kFnKeyCombo},
        {1001, 21, kFnConsumerKey}, {1008, 28, kFnMicMute},     {1009, 29, kFnConsumerKey},
        {11, 30, kFnMacro},         {12, 31, kFnFireKey},       {14, 33, kFnDpiUp},
        {15, 34, kFnDpiDown},       {16, 35, kFnProfileSwitch}, {17, 36, kFnConsumerKey},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindFunctionRow(c.menuItemId), c.row) << c.menuItemId;
        EXPECT_EQ(FunctionTable[static_cast<std::size_t>(c.row)].code, c.code) << c.menuItemId;
    }
}

TEST(FunctionTable, UnknownMenuItemComesBackUnchanged) {
    EXPECT_EQ(FindFunctionRow(1102), 1102);
    // A miss returns the id itself, so the result alone does not prove a hit: 0 comes back as 0,
    // which is also the row of id 1.
    EXPECT_EQ(FindFunctionRow(0), 0);  // row 0's id is 1, so 0 is not found
}

TEST(FunctionTable, RowLookupRejectsRowsOutsideTheTable) {
    EXPECT_FALSE(FunctionRowAt(-1));
    EXPECT_FALSE(FunctionRowAt(kFunctionRowCount));
    EXPECT_FALSE(FunctionRowAt(65535));
    ASSERT_TRUE(FunctionRowAt(kFunctionRowCount - 1));
    EXPECT_EQ(FunctionRowAt(kFunctionRowCount - 1)->caption, "DISABLE");
}

TEST(FunctionTable, MicMuteMaskIsOneHotOnTheButtonIndex) {
    struct Case {
        int button;
        std::array<std::uint8_t, 4> row;
    };
    // Byte 0 is 7 in these rows. The button sets bit button % 8 of byte 1 + button / 8: for 17
    // that is bit 1 of byte 3, hence 0x02.
    const Case cases[] = {
        {0, {7, 0x01, 0x00, 0x00}},  {8, {7, 0x00, 0x01, 0x00}},  {9, {7, 0x00, 0x02, 0x00}},
        {17, {7, 0x00, 0x00, 0x02}}, {23, {7, 0x00, 0x00, 0x80}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MicMuteMaskTable[static_cast<std::size_t>(c.button)], c.row) << c.button;
    }
}

}  // namespace
}  // namespace zor
