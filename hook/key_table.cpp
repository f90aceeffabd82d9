#include "hook/key_table.h"

#include <atomic>
#include <cstddef>
#include <string_view>
#include <utility>

namespace zor {
namespace {

struct ListedKey {
    int vk;
    std::string_view name;
    std::string_view text;
    std::int32_t hid = kNoHidCode;
    bool marked = false;
    std::int32_t scan = 0;
};

// Ordinary rows that no range below generates.
constexpr ListedKey kOrdinaryKeys[] = {
    {0x00, "VK_NULL", ""},
    {0x01, "VK_LBUTTON", "Mouse Left Click"},
    {0x02, "VK_RBUTTON", "Mouse Right Click"},
    {0x03, "VK_CANCEL", "Control Break"},
    {0x04, "VK_MBUTTON", "Mouse Middle Click"},
    {0x08, "VK_BACK", "BACKSPACE", 0x2A},
    {0x09, "VK_TAB", "TAB", 0x2B},
    {0x0C, "VK_CLEAR", "CLEAR", 0x9C},
    {0x0D, "VK_RETURN", "ENTER", 0x28},
    {0x10, "VK_SHIFT", "SHIFT"},
    {0x11, "VK_CONTROL", "CTRL"},
    {0x12, "VK_MENU", "ALT"},
    {0x13, "VK_PAUSE", "PAUSE", 0x48},
    {0x14, "VK_CAPITAL", "CAPS LOCK", 0x39},
    {0x1B, "VK_ESCAPE", "ESC", 0x29},
    {0x20, "VK_SPACE", "SPACEBAR", 0x2C},
    // Without the extended bit these come from the numeric keypad.
    {0x21, "VK_PRIOR", "PAGE UP", 0x61},
    {0x22, "VK_NEXT", "PAGE DOWN", 0x5B},
    {0x23, "VK_END", "END", 0x59},
    {0x24, "VK_HOME", "HOME", 0x5F},
    {0x25, "VK_LEFT", "LEFT ARROW", 0x5C},
    {0x26, "VK_UP", "UP ARROW", 0x60},
    {0x27, "VK_RIGHT", "RIGHT ARROW", 0x5E},
    {0x28, "VK_DOWN", "DOWN ARROW", 0x5A},
    {0x29, "VK_SELECT", "SELECT"},
    {0x2A, "VK_PRINT", "PRINT"},
    {0x2B, "VK_EXECUTE", "EXECUTE"},
    {0x2C, "VK_SNAPSHOT", "PRINT SCREEN", 0x46, true},
    {0x2D, "VK_NUMPAD0_INSERT", "Keypad 0 Insert", 0x62},
    {0x2E, "VK_DELETE", "Keypad DEL", 0x63},
    {0x2F, "VK_HELP", "HELP"},
    {0x5B, "VK_LWIN", "L WIN", 0xE3, true},
    {0x5C, "VK_RWIN", "R WIN", 0xE7, true},
    {0x5D, "VK_APP", "APP", 0x65, true},
    {0x6A, "VK_MULTIPLY", "*", 0x55},
    {0x6B, "VK_ADD", "+", 0x57},
    {0x6C, "VK_SEPARATOR", "Separator", 0x97},
    {0x6D, "VK_SUBTRACT", "-", 0x56},
    {0x6E, "VK_DECIMAL", "+", 0x63},  // the keypad decimal key really is captioned "+"
    {0x6F, "VK_DIVIDE", "/", 0x54, true},
    {0x90, "VK_NUMLOCK", "NUM LOCK", 0x53, true},
    {0x91, "VK_SCROLL", "Scroll Lock", 0x47},
    {0xA0, "VK_LSHIFT", "L SHIFT", 0xE1},
    {0xA1, "VK_RSHIFT", "R SHIFT", 0xE5, true},
    {0xA2, "VK_LCONTROL", "L CTRL", 0xE0},
    {0xA3, "VK_RCONTROL", "R CTRL", 0xE4, true},
    {0xA4, "VK_LMENU", "L ALT", 0xE2},
    {0xA5, "VK_RMENU", "R ALT", 0xE6, true},
    // Consumer page usages, not keyboard page.
    {0xA6, "VK_BROWSER_BACK", "BROWSER_BACK", 0x224, true},
    {0xA7, "VK_BROWSER_FORWARD", "BROWSER_FORWARD", 0x225, true},
    {0xA8, "VK_BROWSER_REFRESH", "BROWSER_REFRESH", 0x227, true},
    {0xA9, "VK_BROWSER_STOP", "BROWSER_STOP", 0x226, true},
    {0xAA, "VK_BROWSER_SEARCH", "BROWSER_SEARCH", 0x221, true},
    {0xAB, "VK_BROWSER_FAVORITES", "BROWSER_FAVORITES", 0x22A, true},
    {0xAC, "VK_BROWSER_HOME", "BROWSER_HOME", 0x223, true},
    {0xAD, "VK_VOLUME_MUTE", "VOLUME_MUTE", 0xE2, true},
    {0xAE, "VK_VOLUME_DOWN", "VOLUME_DOWN", 0xEA, true},
    {0xAF, "VK_VOLUME_UP", "VOLUME_UP", 0xE9, true},
    {0xB0, "VK_MEDIA_NEXT_TRACK", "MEDIA_NEXT_TRACK", 0xB5, true},
    {0xB1, "VK_MEDIA_PREV_TRACK", "MEDIA_PREV_TRACK", 0xB6, true},
    {0xB2, "VK_MEDIA_STOP", "MEDIA_STOP", 0xB7, true},
    {0xB3, "VK_MEDIA_PLAY_PAUSE", "MEDIA_PLAY_PAUSE", 0xCD, true},
    {0xB4, "VK_LAUNCH_MAIL", "LAUNCH_MAIL", 0x18A, true},
    {0xB5, "VK_LAUNCH_MEDIA_SELECT", "LAUNCH_MEDIA_SELECT", 0x183, true},
    {0xB6, "VK_LAUNCH_APP1", "LAUNCH_APP1", 0x194, true},
    {0xB7, "VK_LAUNCH_APP2", "LAUNCH_APP2", 0x192, true},
    {0xBA, "VK_OEM_1", ";:", 0x33, false, 0x27},
    {0xBB, "VK_OEM_PLUS", "=", 0x2E, false, 0x0D},
    {0xBC, "VK_OEM_COMMA", ",<", 0x36, false, 0x33},
    {0xBD, "VK_OEM_MINUS", "-_", 0x2D, false, 0x0C},
    {0xBE, "VK_OEM_PERIOD", ".", 0x37, false, 0x34},
    {0xBF, "VK_OEM_2", "/?", 0x38, false, 0x35},
    {0xC0, "VK_OEM_3", "~`", 0x35, false, 0x29},
    {0xDB, "VK_OEM_4", "[{", 0x2F, false, 0x1A},
    {0xDC, "VK_OEM_5", "\\|", 0x31, false, 0x2B},
    {0xDD, "VK_OEM_6", "]}", 0x30, false, 0x1B},
    {0xDE, "VK_OEM_7", "'\"", 0x34, false, 0x28},
    {0xDF, "VK_OEM_8", "None"},
    {0xE1, "VK_OEM_AX", "AX"},
    {0xE2, "VK_OEM_102", "Europe 2 (Note 2)", 0x64, false, 0x56},
};

constexpr std::pair<int, int> kUndefinedRanges[] = {
    {0x05, 0x07}, {0x0A, 0x0B}, {0x0E, 0x0F}, {0x15, 0x1A}, {0x1C, 0x1F},
    {0x3A, 0x40}, {0x5E, 0x5F}, {0x88, 0x8F}, {0x92, 0x9F}, {0xE0, 0xE0},
};

// The cluster keys; the same virtual keys without the extended bit are the keypad's.
constexpr ListedKey kExtendedKeys[] = {
    {0x0D, "VK_RETURN", "ENTER", 0x58},    {0x21, "VK_PRIOR", "PAGE UP", 0x4B},
    {0x22, "VK_NEXT", "PAGE DOWN", 0x4E},  {0x23, "VK_END", "END", 0x4D},
    {0x24, "VK_HOME", "HOME", 0x4A},       {0x25, "VK_LEFT", "LEFT ARROW", 0x50},
    {0x26, "VK_UP", "UP ARROW", 0x52},     {0x27, "VK_RIGHT", "RIGHT ARROW", 0x4F},
    {0x28, "VK_DOWN", "DOWN ARROW", 0x51}, {0x2D, "VK_INSERT", "INS", 0x49},
    {0x2E, "VK_DELETE", "DEL", 0x4C},      {0xFF, "VK_DELETE", "DEL", 0x4C},
};

std::string Hex(int value, int digits) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (std::size_t i = text.size(); i-- > 0; value >>= 4) {
        text[i] = kDigits[static_cast<std::size_t>(value & 0xF)];
    }
    return text;
}

void Put(KeyTable& table, int vk, std::string name, std::string text, std::int32_t hid,
         std::int32_t extended, std::int32_t scan = 0) {
    table[static_cast<std::size_t>(vk)] = {.VKName = std::move(name),
                                           .VKCode = vk,
                                           .ScanCode = scan,
                                           .Extended = extended,
                                           .HIDCode = hid,
                                           .KeyDescription = std::move(text)};
}

void PutListed(KeyTable& table, const ListedKey& key, std::int32_t extended) {
    Put(table, key.vk, std::string(key.name), std::string(key.text), key.hid, extended, key.scan);
}

KeyTable Generated(std::int32_t extended) {
    KeyTable table;
    for (int vk = 0; vk < kKeyTableRows; ++vk) {
        const std::string digits = Hex(vk, 3);
        Put(table, vk, "VK_UNDEFINED_" + digits, "UNDEFINED_" + digits, kNoHidCode, extended);
    }
    return table;
}

// Puts keys first..first+count-1 with names/texts prefix+number and consecutive codes.
void PutRun(KeyTable& table, int first, int count, std::string_view namePrefix,
            std::string_view textPrefix, int firstNumber, std::int32_t firstHid) {
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(firstNumber + i);
        Put(table, first + i, std::string(namePrefix) + number, std::string(textPrefix) + number,
            firstHid + i, kExtendedOrdinary);
    }
}

KeyTable BuildOrdinary() {
    KeyTable table = Generated(kExtendedOrdinary);
    for (const auto& [first, last] : kUndefinedRanges) {
        for (int vk = first; vk <= last; ++vk) {
            Put(table, vk, "VK_UNDEFINED_" + Hex(vk, 2), "Undefined", kNoHidCode,
                kExtendedOrdinary);
        }
    }
    // Digit 0 and keypad 0 sit after 9 in the HID usages, not before 1.
    PutRun(table, 0x31, 9, "VK_", "", 1, 0x1E);
    Put(table, 0x30, "VK_0", "0", 0x27, kExtendedOrdinary);
    PutRun(table, 0x61, 9, "VK_NUMPAD", "NUMPAD ", 1, 0x59);
    Put(table, 0x60, "VK_NUMPAD0", "NUMPAD 0", 0x62, kExtendedOrdinary);
    for (int i = 0; i < 26; ++i) {
        const std::string letter(1, static_cast<char>('A' + i));
        Put(table, 0x41 + i, "VK_" + letter, letter, 0x04 + i, kExtendedOrdinary);
    }
    PutRun(table, 0x70, 12, "VK_F", "F", 1, 0x3A);
    PutRun(table, 0x7C, 12, "VK_F", "F", 13, 0x68);
    for (const ListedKey& key : kOrdinaryKeys) {
        PutListed(table, key, key.marked ? kExtendedMarked : kExtendedOrdinary);
    }
    return table;
}

KeyTable BuildExtended() {
    KeyTable table = Generated(kExtendedMarked);
    for (const ListedKey& key : kExtendedKeys) PutListed(table, key, kExtendedMarked);
    return table;
}

std::atomic<int> buildCount{0};

struct Tables {
    KeyTable ordinary = BuildOrdinary();
    KeyTable extended = BuildExtended();
    Tables() { buildCount.fetch_add(1); }
};

// The hook looks keys up from its own thread, so the first use may race with the UI's.
const Tables& TheTables() {
    static const Tables tables;
    return tables;
}

const TKeyboardInfoTable* Row(int vk, int extended) {
    const Tables& tables = TheTables();
    if (vk < 0 || vk >= kKeyTableRows) return nullptr;
    const auto index = static_cast<std::size_t>(vk);
    int selector = extended;
    if (selector == kExtendedOrdinary) selector = 0;
    if (selector == kExtendedMarked) selector = 1;
    if (selector == 0) return &tables.ordinary[index];
    if (selector == 1 && tables.ordinary[index].Extended == kExtendedMarked) {
        return &tables.ordinary[index];
    }
    return &tables.extended[index];
}

}  // namespace

void InitKeyboardInfoTables() {
    (void)TheTables();
}

const KeyTable& KeyInfoTable() {
    return TheTables().ordinary;
}

const KeyTable& ExtendedKeyInfoTable() {
    return TheTables().extended;
}

int KeyInfoTablesBuildCount() {
    return buildCount.load();
}

std::string GetKeyDescription(int vk, int extended) {
    const TKeyboardInfoTable* row = Row(vk, extended);
    return row ? row->KeyDescription : std::string();
}

int GetKeyHIDCode(int vk, int extended) {
    const TKeyboardInfoTable* row = Row(vk, extended);
    return row && row->HIDCode != kNoHidCode ? row->HIDCode : 0;
}

std::string GetModifierText(std::uint16_t mask) {
    std::string text;
    if (mask & kModAlt) text += "Alt+";
    if (mask & kModCtrl) text += "Ctrl+";
    if (mask & kModShift) text += "Shift+";
    if (mask & kModWin) text += "WIN+";
    return text;
}

std::uint8_t ModifierToHIDModifier(std::uint16_t mask) {
    std::uint8_t hid = 0;
    if (mask & kModCtrl) hid |= 0x01;
    if (mask & kModShift) hid |= 0x02;
    if (mask & kModAlt) hid |= 0x04;
    if (mask & kModWin) hid |= 0x08;
    return hid;
}

}  // namespace zor
