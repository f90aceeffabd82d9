// The translation tables, without an X server: the rows where a wrong value would send the
// capture dialogs or the recorders a different key.
#include "hookcore/key_map.h"

#include <QtCore/qnamespace.h>
#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "hook/hook_abi.h"

namespace zor::hookcore {
namespace {

struct KeysymCase {
    std::uint32_t keysym;
    VirtualKey expected;
};

TEST(KeyMapTest, KeysymsGiveTheVirtualKeyAndTheExtendedBitWindowsReports) {
    const KeysymCase cases[] = {
        {XK_a, {0x41}},
        {XK_Z, {0x5A}},
        {XK_0, {0x30}},
        {XK_9, {0x39}},
        {XK_F1, {0x70}},
        {XK_F12, {0x7B}},
        {XK_F24, {0x87}},
        {XK_Escape, {0x1B}},
        {XK_Return, {0x0D}},
        {XK_space, {0x20}},
        // Navigation cluster extended, the same keys on the keypad not.
        {XK_Insert, {0x2D, true}},
        {XK_Delete, {0x2E, true}},
        {XK_Home, {0x24, true}},
        {XK_End, {0x23, true}},
        {XK_Prior, {0x21, true}},
        {XK_Next, {0x22, true}},
        {XK_Left, {0x25, true}},
        {XK_Up, {0x26, true}},
        {XK_Right, {0x27, true}},
        {XK_Down, {0x28, true}},
        {XK_KP_Insert, {0x2D}},
        {XK_KP_Delete, {0x2E}},
        {XK_KP_Home, {0x24}},
        {XK_KP_Down, {0x28}},
        {XK_KP_Begin, {0x0C}},
        {XK_KP_0, {0x60}},
        {XK_KP_9, {0x69}},
        {XK_KP_Enter, {0x0D, true}},
        {XK_KP_Divide, {0x6F, true}},
        {XK_KP_Multiply, {0x6A}},
        {XK_KP_Add, {0x6B}},
        {XK_KP_Subtract, {0x6D}},
        {XK_KP_Decimal, {0x6E}},
        {XK_Num_Lock, {0x90, true}},
        {XK_Pause, {0x13}},
        {XK_Print, {0x2C, true}},
        // Modifiers left and right: the right Ctrl and Alt are extended, the right Shift not.
        {XK_Shift_L, {0xA0}},
        {XK_Shift_R, {0xA1}},
        {XK_Control_L, {0xA2}},
        {XK_Control_R, {0xA3, true}},
        {XK_Alt_L, {0xA4}},
        {XK_Alt_R, {0xA5, true}},
        {XK_ISO_Level3_Shift, {0xA5, true}},
        {XK_Super_L, {0x5B, true}},
        {XK_Super_R, {0x5C, true}},
        {XK_Menu, {0x5D, true}},
        {XK_semicolon, {0xBA}},
        {XK_equal, {0xBB}},
        {XK_comma, {0xBC}},
        {XK_minus, {0xBD}},
        {XK_period, {0xBE}},
        {XK_slash, {0xBF}},
        {XK_grave, {0xC0}},
        {XK_bracketleft, {0xDB}},
        {XK_backslash, {0xDC}},
        {XK_bracketright, {0xDD}},
        {XK_apostrophe, {0xDE}},
        {XK_less, {0xE2}},
        {XF86XK_AudioMute, {0xAD, true}},
        {XF86XK_AudioRaiseVolume, {0xAF, true}},
        {XF86XK_AudioPlay, {0xB3, true}},
        {XF86XK_Back, {0xA6, true}},
        {XK_dead_acute, {}},
        {0, {}},
    };
    for (const KeysymCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "keysym 0x" << std::hex << c.keysym);
        const VirtualKey key = VirtualKeyFromKeysym(c.keysym);
        EXPECT_EQ(key.vk, c.expected.vk);
        EXPECT_EQ(key.extended, c.expected.extended);
    }
}

struct TranslateCase {
    const char* what;
    std::vector<std::uint32_t> keysyms;
    std::uint32_t evdev;
    KeyIdentity expected;
};

TEST(KeyMapTest, KeysAreTranslatedFromKeysymsAndPositionToVirtualKeyAndScanCode) {
    const TranslateCase cases[] = {
        {"letter", {XK_a, XK_A}, 30, {0x41, 0x1E, false}},
        {"right Ctrl", {XK_Control_R}, 97, {0xA3, 0x1D, true}},
        {"Insert", {XK_Insert}, 110, {0x2D, 0x52, true}},
        {"keypad Enter", {XK_KP_Enter}, 96, {0x0D, 0x1C, true}},
        {"keypad divide", {XK_KP_Divide}, 98, {0x6F, 0x35, true}},
        {"left Windows", {XK_Super_L}, 125, {0x5B, 0x5B, true}},
        {"Print", {XK_Print, XK_Sys_Req}, 99, {0x2C, 0x37, true}},
        {"F13", {XK_F13}, 183, {0x7C, 0x64, false}},
        {"Pause is plain 45", {XK_Pause, XK_Break}, 119, {0x13, 0x45, false}},
        {"Num Lock is E0 45", {XK_Num_Lock}, 69, {0x90, 0x45, true}},
        {"keypad 1, Num Lock off", {XK_KP_End, XK_KP_1}, 79, {0x23, 0x4F, false}},
        {"keypad 1, Num Lock on", {XK_KP_1, XK_KP_End}, 79, {0x61, 0x4F, false}},
        {"AZERTY: the letter decides, not the place", {XK_a, XK_A}, 16, {0x41, 0x10, false}},
        {"AZERTY digit row: second level", {XK_ampersand, XK_1}, 2, {0x31, 0x02, false}},
        {"Cyrillic: the place decides", {XK_Cyrillic_ef, XK_Cyrillic_EF}, 30, {0x41, 0x1E, false}},
        {"no position: scan code of the usual key", {XK_Control_R}, 0, {0xA3, 0x1D, true}},
        {"nothing known", {XK_dead_grave}, 0, {0, 0, false}},
    };
    for (const TranslateCase& c : cases) {
        SCOPED_TRACE(c.what);
        const KeyIdentity key = TranslateKey(c.keysyms, c.evdev);
        EXPECT_EQ(key.vk, c.expected.vk);
        EXPECT_EQ(key.scan, c.expected.scan);
        EXPECT_EQ(key.extended, c.expected.extended);
    }
}

struct QtKeyCase {
    int key;
    bool keypad;
    VirtualKey expected;
};

TEST(KeyMapTest, QtKeysFollowTheSameRules) {
    const QtKeyCase cases[] = {
        {Qt::Key_A, false, {0x41}},          {Qt::Key_5, false, {0x35}},
        {Qt::Key_5, true, {0x65}},           {Qt::Key_F24, false, {0x87}},
        {Qt::Key_Return, false, {0x0D}},     {Qt::Key_Enter, true, {0x0D, true}},
        {Qt::Key_Slash, false, {0xBF}},      {Qt::Key_Slash, true, {0x6F, true}},
        {Qt::Key_Asterisk, true, {0x6A}},    {Qt::Key_Home, false, {0x24, true}},
        {Qt::Key_Home, true, {0x24}},        {Qt::Key_Insert, false, {0x2D, true}},
        {Qt::Key_Control, false, {0xA2}},    {Qt::Key_AltGr, false, {0xA5, true}},
        {Qt::Key_Meta, false, {0x5B, true}}, {Qt::Key_BracketLeft, false, {0xDB}},
        {Qt::Key_unknown, false, {}},
    };
    for (const QtKeyCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Qt key 0x" << std::hex << c.key << " keypad " << c.keypad);
        const VirtualKey key = VirtualKeyFromQtKey(c.key, c.keypad);
        EXPECT_EQ(key.vk, c.expected.vk);
        EXPECT_EQ(key.extended, c.expected.extended);
        if (key.vk != 0) {
            EXPECT_NE(ScanCodeFromVirtualKey(key), 0U) << "no scan code";
        }
    }
}

struct ButtonCase {
    unsigned button;
    bool press;
    std::optional<MouseMessage> expected;
};

TEST(KeyMapTest, ButtonsGiveTheMouseMessagesWheelDeltasAndXButtonNumbers) {
    const ButtonCase cases[] = {
        {1, true, MouseMessage{ZOR_WM_LBUTTONDOWN, 0}},
        {1, false, MouseMessage{ZOR_WM_LBUTTONUP, 0}},
        {2, true, MouseMessage{ZOR_WM_MBUTTONDOWN, 0}},
        {2, false, MouseMessage{ZOR_WM_MBUTTONUP, 0}},
        {3, true, MouseMessage{ZOR_WM_RBUTTONDOWN, 0}},
        {3, false, MouseMessage{ZOR_WM_RBUTTONUP, 0}},
        {4, true, MouseMessage{ZOR_WM_MOUSEWHEEL, 0x00780000}},
        {4, false, std::nullopt},
        {5, true, MouseMessage{ZOR_WM_MOUSEWHEEL, 0xFF880000}},
        {5, false, std::nullopt},
        {6, true, MouseMessage{ZOR_WM_MOUSEHWHEEL, 0xFF880000}},
        {7, true, MouseMessage{ZOR_WM_MOUSEHWHEEL, 0x00780000}},
        {8, true, MouseMessage{ZOR_WM_XBUTTONDOWN, 0x00010000}},
        {8, false, MouseMessage{ZOR_WM_XBUTTONUP, 0x00010000}},
        {9, true, MouseMessage{ZOR_WM_XBUTTONDOWN, 0x00020000}},
        {9, false, MouseMessage{ZOR_WM_XBUTTONUP, 0x00020000}},
        {10, true, std::nullopt},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " press " << c.press);
        EXPECT_EQ(MouseMessageFromX11Button(c.button, c.press), c.expected);
    }
}

TEST(KeyMapTest, WheelDataKeepsTheSignedDeltaInTheHighWord) {
    EXPECT_EQ(WheelData(240), 0x00F00000U);
    EXPECT_EQ(WheelData(-1), 0xFFFF0000U);
    EXPECT_EQ(WheelData(100000), 0x7FFF0000U);
    EXPECT_EQ(WheelData(-100000), 0x80000000U);
}

}  // namespace
}  // namespace zor::hookcore
