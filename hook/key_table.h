#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zor {

// Modifier mask of captured and stored key combinations.
inline constexpr std::uint16_t kModAlt = 1;
inline constexpr std::uint16_t kModCtrl = 2;
inline constexpr std::uint16_t kModShift = 4;
inline constexpr std::uint16_t kModWin = 8;

// TKeyboardInfoTable::Extended values; stored key settings use them as lookup selectors too.
inline constexpr std::int32_t kExtendedOrdinary = 0xE0;
// On an ordinary-table row: the key keeps this row when reported with the extended bit.
inline constexpr std::int32_t kExtendedMarked = 0xE1;

inline constexpr std::int32_t kNoHidCode = -1;
inline constexpr int kKeyTableRows = 300;

struct TKeyboardInfoTable {
    std::string VKName;  // never displayed
    std::int32_t VKCode = 0;
    std::int32_t ScanCode = 0;  // never consulted
    std::int32_t Extended = kExtendedOrdinary;
    std::int32_t HIDCode = kNoHidCode;
    std::string KeyDescription;
};

using KeyTable = std::array<TKeyboardInfoTable, kKeyTableRows>;

// Builds both tables unless built already; safe from any thread. The lookups call it themselves.
void InitKeyboardInfoTables();

// Rows indexed by virtual key: keys reported without / with the extended bit.
[[nodiscard]] const KeyTable& KeyInfoTable();
[[nodiscard]] const KeyTable& ExtendedKeyInfoTable();

// How many times the tables were built in this process: 0 before first use, then 1.
[[nodiscard]] int KeyInfoTablesBuildCount();

// `extended` selects the table: 0 or 0xE0 ordinary, 1 or 0xE1 extended unless the ordinary row
// is marked, anything else extended. A key outside 0..299 gives "" / 0; a row without code gives 0.
[[nodiscard]] std::string GetKeyDescription(int vk, int extended);
[[nodiscard]] int GetKeyHIDCode(int vk, int extended);

// "Alt+", "Ctrl+", "Shift+", "WIN+" for the bits set, in that order.
[[nodiscard]] std::string GetModifierText(std::uint16_t mask);

// HID keyboard modifier byte (Ctrl 0x01, Shift 0x02, Alt 0x04, Win 0x08); other bits dropped.
[[nodiscard]] std::uint8_t ModifierToHIDModifier(std::uint16_t mask);

}  // namespace zor
