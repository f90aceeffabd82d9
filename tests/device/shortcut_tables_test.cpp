/*
 * Checks three lookup tables row by row: two of keyboard combinations and one of media keys. Each
 * getter gets a struct already filled with other values, so a field it fails to write, or writes
 * where it should not, shows up in the comparison. The two keyboard tables share one helper that
 * takes the getter as a parameter, while the media table has its own loop because its rows are of
 * another type.
 */
#include "device/shortcut_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zor {
namespace {

struct ComboRow {
    std::uint16_t modifier;
    std::uint16_t vk;
};

// Every byte is 0x5A, so a row the getter never touched equals neither a listed row nor an
// all-zero one.
TCOMBOKEYINFO Sentinel() {
    TCOMBOKEYINFO row{};
    std::memset(&row, 0x5A, sizeof row);
    return row;
}

// Listed rows carry only the modifier and the key; every other row is all zero; indices
// outside the table leave the output as it was.
void ExpectComboTable(const std::function<void(int, TCOMBOKEYINFO&)>& get,
                      const std::vector<ComboRow>& listed, const std::string& table) {
    for (int i = 0; i < kShortcutTableRows; ++i) {
        TCOMBOKEYINFO row = Sentinel();
        get(i, row);
        TCOMBOKEYINFO expected{};
        // Past the list, expected stays zero: with 8 listed rows, row 8 onwards must have been
        // cleared by the getter.
        if (i < static_cast<int>(listed.size())) {
            expected.nModifier = listed[static_cast<std::size_t>(i)].modifier;
            expected.nKeyValue1 = listed[static_cast<std::size_t>(i)].vk;
        }
        EXPECT_EQ(std::memcmp(&row, &expected, sizeof row), 0) << table << " row " << i;
    }
    for (const int i : {-1, 50, 1000}) {
        TCOMBOKEYINFO row = Sentinel();
        get(i, row);
        const TCOMBOKEYINFO untouched = Sentinel();
        EXPECT_EQ(std::memcmp(&row, &untouched, sizeof row), 0) << table << " index " << i;
    }
}

TEST(ShortcutTables, BasicShortcutsAreCtrlCombinations) {
    ExpectComboTable(GetBasicShortcut,
                     {{2, 88}, {2, 67}, {2, 86}, {2, 65}, {2, 70}, {2, 78}, {2, 80}, {2, 83}},
                     "basic");
}

TEST(ShortcutTables, AdvancedShortcutsUseAltAndWin) {
    ExpectComboTable(GetAdvancedShortcut, {{1, 9}, {1, 115}, {8, 69}, {8, 82}, {8, 68}, {8, 76}},
                     "advanced");
}

TEST(ShortcutTables, MediaKeysAreConsumerUsages) {
    // The last usage, 0x183, needs more than 8 bits; cut to one byte it would come back as 0x83
    // and fail.
    const std::uint16_t usages[] = {0xCD, 0xB7, 0xB6, 0xB5, 0xE9, 0xEA, 0xE2, 0x183};
    for (int i = 0; i < kShortcutTableRows; ++i) {
        THID_CODE_INFO row{0xAAAA, 0xBBBB, 0xCCCC};
        GetMediaKeyCode(i, row);
        const std::uint16_t usage = i < 8 ? usages[i] : 0;
        EXPECT_EQ(row.nKeyValue1, usage) << "row " << i;
        EXPECT_EQ(row.nKeyValue2, 0) << "row " << i;
        EXPECT_EQ(row.nModifier, 0) << "row " << i;
    }
    for (const int i : {-1, 50}) {
        // Three different values, so fields written in each other's place would also be noticed.
        THID_CODE_INFO row{0xAAAA, 0xBBBB, 0xCCCC};
        GetMediaKeyCode(i, row);
        EXPECT_EQ(row.nKeyValue1, 0xAAAA) << i;
        EXPECT_EQ(row.nKeyValue2, 0xBBBB) << i;
        EXPECT_EQ(row.nModifier, 0xCCCC) << i;
    }
}

}  // namespace
}  // namespace zor
