#include "hook/key_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zor {
namespace {

std::string Hex3(int vk) {
    char text[8];
    std::snprintf(text, sizeof text, "%03X", static_cast<unsigned>(vk));
    return text;
}

const TKeyboardInfoTable& Ordinary(int vk) {
    return KeyInfoTable()[static_cast<std::size_t>(vk)];
}
const TKeyboardInfoTable& Extended(int vk) {
    return ExtendedKeyInfoTable()[static_cast<std::size_t>(vk)];
}

TEST(KeyLookup, SelectorChoosesTheTable) {
    struct Case {
        int vk;
        int selector;
        const char* text;
        int hid;
    };
    const Case cases[] = {
        {0x41, 0, "A", 0x04},
        {0x41, 1, "UNDEFINED_041", 0},  // letters have no extended row
        {0x21, 0, "PAGE UP", 0x61},     // keypad 9
        {0x21, 1, "PAGE UP", 0x4B},     // navigation cluster
        {0x0D, 0, "ENTER", 0x28},
        {0x0D, 1, "ENTER", 0x58},
        {0xA3, 0, "R CTRL", 0xE4},
        {0xA3, 1, "R CTRL", 0xE4},  // marked: keeps the ordinary row
        {0xB3, 1, "MEDIA_PLAY_PAUSE", 0xCD},
        {0xB8, 0, "UNDEFINED_0B8", 0},
        {0x00, 0, "", 0},
        {0xFF, 0, "UNDEFINED_0FF", 0},
        {0xFF, 1, "DEL", 0x4C},
        {299, 0, "UNDEFINED_12B", 0},
        {299, 1, "UNDEFINED_12B", 0},
        // Stored settings carry the Extended markers themselves.
        {0x21, 0xE0, "PAGE UP", 0x61},
        {0x21, 0xE1, "PAGE UP", 0x4B},
        {0xA3, 0xE1, "R CTRL", 0xE4},
        {0x41, 0xE1, "UNDEFINED_041", 0},
        // Any other selector reads the extended table, marked or not.
        {0xA3, 2, "UNDEFINED_0A3", 0},
        {0x21, 2, "PAGE UP", 0x4B},
        {0x41, 2, "UNDEFINED_041", 0},
        {0x0D, -1, "ENTER", 0x58},
        {0x2C, 0xE2, "UNDEFINED_02C", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetKeyDescription(c.vk, c.selector), c.text) << c.vk << " / " << c.selector;
        EXPECT_EQ(GetKeyHIDCode(c.vk, c.selector), c.hid) << c.vk << " / " << c.selector;
    }
}

TEST(KeyLookup, KeysOutsideTheTablesGiveNothing) {
    for (int vk : {-1, 300, INT_MIN, INT_MAX}) {
        for (int selector : {0, 1, 2, 0xE0, 0xE1}) {
            EXPECT_EQ(GetKeyDescription(vk, selector), "") << vk << " / " << selector;
            EXPECT_EQ(GetKeyHIDCode(vk, selector), 0) << vk << " / " << selector;
        }
    }
}

TEST(KeyInfoTable, ListedRowsByGroup) {
    struct Case {
        int vk;
        const char* text;
        int hid;
    };
    // First and last of each run, plus the rows that break a pattern.
    const Case cases[] = {
        {0x00, "", -1},
        {0x01, "Mouse Left Click", -1},
        {0x03, "Control Break", -1},
        {0x04, "Mouse Middle Click", -1},
        {0x08, "BACKSPACE", 0x2A},
        {0x09, "TAB", 0x2B},
        {0x0C, "CLEAR", 0x9C},
        {0x0D, "ENTER", 0x28},
        {0x10, "SHIFT", -1},
        {0x12, "ALT", -1},
        {0x13, "PAUSE", 0x48},
        {0x14, "CAPS LOCK", 0x39},
        {0x1B, "ESC", 0x29},
        {0x20, "SPACEBAR", 0x2C},
        {0x22, "PAGE DOWN", 0x5B},
        {0x25, "LEFT ARROW", 0x5C},
        {0x28, "DOWN ARROW", 0x5A},
        {0x29, "SELECT", -1},
        {0x2B, "EXECUTE", -1},
        {0x2C, "PRINT SCREEN", 0x46},
        {0x2D, "Keypad 0 Insert", 0x62},
        {0x2E, "Keypad DEL", 0x63},
        {0x2F, "HELP", -1},
        {0x30, "0", 0x27},
        {0x31, "1", 0x1E},
        {0x39, "9", 0x26},
        {0x5A, "Z", 0x1D},
        {0x5B, "L WIN", 0xE3},
        {0x5C, "R WIN", 0xE7},
        {0x5D, "APP", 0x65},
        {0x60, "NUMPAD 0", 0x62},
        {0x61, "NUMPAD 1", 0x59},
        {0x69, "NUMPAD 9", 0x61},
        {0x6A, "*", 0x55},
        {0x6B, "+", 0x57},
        {0x6C, "Separator", 0x97},
        {0x6D, "-", 0x56},
        {0x6E, "+", 0x63},
        {0x6F, "/", 0x54},
        {0x70, "F1", 0x3A},
        {0x7B, "F12", 0x45},
        {0x7C, "F13", 0x68},
        {0x87, "F24", 0x73},
        {0x90, "NUM LOCK", 0x53},
        {0x91, "Scroll Lock", 0x47},
        {0xA0, "L SHIFT", 0xE1},
        {0xA2, "L CTRL", 0xE0},
        {0xA5, "R ALT", 0xE6},
        {0xA6, "BROWSER_BACK", 0x224},
        {0xA8, "BROWSER_REFRESH", 0x227},
        {0xA9, "BROWSER_STOP", 0x226},
        {0xAD, "VOLUME_MUTE", 0xE2},
        {0xAF, "VOLUME_UP", 0xE9},
        {0xB4, "LAUNCH_MAIL", 0x18A},
        {0xB7, "LAUNCH_APP2", 0x192},
        {0xBA, ";:", 0x33},
        {0xBB, "=", 0x2E},
        {0xBE, ".", 0x37},
        {0xC0, "~`", 0x35},
        {0xDB, "[{", 0x2F},
        {0xDC, "\\|", 0x31},
        {0xDD, "]}", 0x30},
        {0xDE, "'\"", 0x34},
        {0xDF, "None", -1},
        {0xE0, "Undefined", -1},
        {0xE1, "AX", -1},
        {0xE2, "Europe 2 (Note 2)", 0x64},
    };
    for (const Case& c : cases) {
        const TKeyboardInfoTable& row = Ordinary(c.vk);
        EXPECT_EQ(row.KeyDescription, c.text) << c.vk;
        EXPECT_EQ(row.HIDCode, c.hid) << c.vk;
    }
}

TEST(KeyInfoTable, MarkedRowsAreExactlyTheKeysThatIgnoreTheExtendedBit) {
    std::set<int> expected = {0x2C, 0x5B, 0x5C, 0x5D, 0x6F, 0x90, 0xA1, 0xA3, 0xA5};
    for (int vk = 0xA6; vk <= 0xB7; ++vk) expected.insert(vk);

    std::set<int> marked;
    for (int vk = 0; vk < kKeyTableRows; ++vk) {
        const std::int32_t flag = Ordinary(vk).Extended;
        if (flag == kExtendedMarked) {
            marked.insert(vk);
        } else {
            EXPECT_EQ(flag, kExtendedOrdinary) << vk;
        }
        EXPECT_EQ(Extended(vk).Extended, kExtendedMarked) << vk;
    }
    EXPECT_EQ(marked, expected);
}

TEST(KeyInfoTable, UnlistedKeysKeepTheGeneratedRow) {
    auto expectGenerated = [](const TKeyboardInfoTable& row, int vk) {
        EXPECT_EQ(row.VKName, "VK_UNDEFINED_" + Hex3(vk)) << vk;
        EXPECT_EQ(row.KeyDescription, "UNDEFINED_" + Hex3(vk)) << vk;
        EXPECT_EQ(row.HIDCode, kNoHidCode) << vk;
    };
    for (int vk = 0; vk < kKeyTableRows; ++vk) {
        EXPECT_EQ(Ordinary(vk).VKCode, vk);
        EXPECT_EQ(Extended(vk).VKCode, vk);
        const bool unlisted = vk == 0xB8 || vk == 0xB9 || (vk >= 0xC1 && vk <= 0xDA) || vk >= 0xE3;
        if (unlisted) {
            expectGenerated(Ordinary(vk), vk);
        } else {
            EXPECT_NE(Ordinary(vk).KeyDescription, "UNDEFINED_" + Hex3(vk)) << vk;
        }
    }
    const std::set<int> extendedListed = {0x0D, 0x21, 0x22, 0x23, 0x24, 0x25,
                                          0x26, 0x27, 0x28, 0x2D, 0x2E, 0xFF};
    for (int vk = 0; vk < kKeyTableRows; ++vk) {
        if (!extendedListed.contains(vk)) expectGenerated(Extended(vk), vk);
    }
}

TEST(KeyInfoTable, UndefinedRowsHaveNoCodeAndTwoDigitNames) {
    const std::pair<int, int> ranges[] = {{0x05, 0x07}, {0x0A, 0x0B}, {0x0E, 0x0F}, {0x15, 0x1A},
                                          {0x1C, 0x1F}, {0x3A, 0x40}, {0x5E, 0x5F}, {0x88, 0x8F},
                                          {0x92, 0x9F}, {0xE0, 0xE0}};
    std::set<int> expected;
    for (const auto& [first, last] : ranges) {
        for (int vk = first; vk <= last; ++vk) expected.insert(vk);
    }
    std::set<int> undefined;
    for (int vk = 0; vk < kKeyTableRows; ++vk) {
        const TKeyboardInfoTable& row = Ordinary(vk);
        if (row.KeyDescription != "Undefined") continue;
        undefined.insert(vk);
        EXPECT_EQ(row.VKName, "VK_UNDEFINED_" + Hex3(vk).substr(1)) << vk;
        EXPECT_EQ(row.HIDCode, kNoHidCode) << vk;
    }
    EXPECT_EQ(undefined, expected);
}

TEST(KeyInfoTable, VirtualKeyNames) {
    struct Case {
        int vk;
        const char* ordinary;
        const char* extended;
    };
    const Case cases[] = {
        {0x00, "VK_NULL", "VK_UNDEFINED_000"},
        {0x05, "VK_UNDEFINED_05", "VK_UNDEFINED_005"},
        {0x0A, "VK_UNDEFINED_0A", "VK_UNDEFINED_00A"},
        {0x09, "VK_TAB", "VK_UNDEFINED_009"},
        {0x0D, "VK_RETURN", "VK_RETURN"},
        {0x21, "VK_PRIOR", "VK_PRIOR"},
        {0x2D, "VK_NUMPAD0_INSERT", "VK_INSERT"},
        {0x30, "VK_0", "VK_UNDEFINED_030"},
        {0x39, "VK_9", "VK_UNDEFINED_039"},
        {0x41, "VK_A", "VK_UNDEFINED_041"},
        {0x5A, "VK_Z", "VK_UNDEFINED_05A"},
        {0x5D, "VK_APP", "VK_UNDEFINED_05D"},
        {0x60, "VK_NUMPAD0", "VK_UNDEFINED_060"},
        {0x69, "VK_NUMPAD9", "VK_UNDEFINED_069"},
        {0x70, "VK_F1", "VK_UNDEFINED_070"},
        {0x87, "VK_F24", "VK_UNDEFINED_087"},
        {0xA3, "VK_RCONTROL", "VK_UNDEFINED_0A3"},
        {0xB7, "VK_LAUNCH_APP2", "VK_UNDEFINED_0B7"},
        {0xBA, "VK_OEM_1", "VK_UNDEFINED_0BA"},
        {0xE2, "VK_OEM_102", "VK_UNDEFINED_0E2"},
        {0xE0, "VK_UNDEFINED_E0", "VK_UNDEFINED_0E0"},
        {0xFE, "VK_UNDEFINED_0FE", "VK_UNDEFINED_0FE"},
        {299, "VK_UNDEFINED_12B", "VK_UNDEFINED_12B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ordinary(c.vk).VKName, c.ordinary) << c.vk;
        EXPECT_EQ(Extended(c.vk).VKName, c.extended) << c.vk;
    }
}

TEST(KeyInfoTable, OnlyThePunctuationRowsCarryScanCodes) {
    const std::map<int, int> expected = {
        {0xBA, 0x27}, {0xBB, 0x0D}, {0xBC, 0x33}, {0xBD, 0x0C}, {0xBE, 0x34}, {0xBF, 0x35},
        {0xC0, 0x29}, {0xDB, 0x1A}, {0xDC, 0x2B}, {0xDD, 0x1B}, {0xDE, 0x28}, {0xE2, 0x56},
    };
    std::map<int, int> scanCodes;
    for (int vk = 0; vk < kKeyTableRows; ++vk) {
        if (Ordinary(vk).ScanCode != 0) scanCodes[vk] = Ordinary(vk).ScanCode;
        EXPECT_EQ(Extended(vk).ScanCode, 0) << vk;
    }
    EXPECT_EQ(scanCodes, expected);
}

TEST(ExtendedKeyInfoTable, ListedRows) {
    struct Case {
        int vk;
        const char* text;
        int hid;
    };
    const Case cases[] = {
        {0x0D, "ENTER", 0x58},    {0x21, "PAGE UP", 0x4B},     {0x22, "PAGE DOWN", 0x4E},
        {0x23, "END", 0x4D},      {0x24, "HOME", 0x4A},        {0x25, "LEFT ARROW", 0x50},
        {0x26, "UP ARROW", 0x52}, {0x27, "RIGHT ARROW", 0x4F}, {0x28, "DOWN ARROW", 0x51},
        {0x2D, "INS", 0x49},      {0x2E, "DEL", 0x4C},         {0xFF, "DEL", 0x4C},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Extended(c.vk).KeyDescription, c.text) << c.vk;
        EXPECT_EQ(Extended(c.vk).HIDCode, c.hid) << c.vk;
    }
}

TEST(ModifierMask, TextAndHidModifierByte) {
    struct Case {
        std::uint16_t mask;
        const char* text;
        std::uint8_t hid;
    };
    const Case cases[] = {
        {0, "", 0x00},
        {kModAlt, "Alt+", 0x04},
        {kModCtrl, "Ctrl+", 0x01},
        {kModShift, "Shift+", 0x02},
        {kModWin, "WIN+", 0x08},
        {15, "Alt+Ctrl+Shift+WIN+", 0x0F},
        {kModShift | kModAlt, "Alt+Shift+", 0x06},
        {kModWin | kModCtrl, "Ctrl+WIN+", 0x09},
        {0xFFF0, "", 0x00},
        {0xFFFF, "Alt+Ctrl+Shift+WIN+", 0x0F},
        {0x8012, "Ctrl+", 0x01},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetModifierText(c.mask), c.text) << c.mask;
        EXPECT_EQ(ModifierToHIDModifier(c.mask), c.hid) << c.mask;
    }
}

// Exit code 0 when the threads, started together as the first users, all read correct rows and
// the tables were built once.
int FirstUseFromManyThreads() {
    if (KeyInfoTablesBuildCount() != 0) {
        std::fputs("tables were built before the threads started\n", stderr);
        return 1;
    }
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&start, &wrong, selector = t % 2] {
            start.arrive_and_wait();
            const int hid = GetKeyHIDCode(0x21, selector);
            const std::string text = GetKeyDescription(0xDC, selector);
            if (hid != (selector == 0 ? 0x61 : 0x4B)) ++wrong;
            if (text != (selector == 0 ? "\\|" : "UNDEFINED_0DC")) ++wrong;
        });
    }
    for (std::thread& thread : threads) thread.join();
    if (wrong != 0) {
        std::fprintf(stderr, "%d wrong lookups\n", wrong.load());
        return 1;
    }
    if (KeyInfoTablesBuildCount() != 1) {
        std::fprintf(stderr, "tables built %d times\n", KeyInfoTablesBuildCount());
        return 1;
    }
    return 0;
}

// Each run re-executes the program for this test alone, so its threads meet empty tables.
TEST(KeyTableDeathTest, ConcurrentFirstUseBuildsTheTablesOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int run = 0; run < 5; ++run) {
        EXPECT_EXIT(std::exit(FirstUseFromManyThreads()), testing::ExitedWithCode(0), "")
            << "run " << run;
    }
}

}  // namespace
}  // namespace zor
