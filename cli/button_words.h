#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/profile_records.h"

namespace zor {

// The words zorctl takes for a button's function: the menu's captions and the key table's names.
// Both match case-insensitively, with '_' standing for a space.

struct MenuFunction {
    std::string caption;  // as the menu shows it, without a trailing "..."
    std::int32_t menuItemId = 0;
};

// Every function of the button menu, in the menu's order (MACRO is the head of the macro list).
[[nodiscard]] const std::vector<MenuFunction>& MenuFunctions();
[[nodiscard]] std::optional<std::int32_t> FindMenuFunction(std::string_view caption);

struct NamedKey {
    std::string name;
    std::uint16_t vk = 0;
    std::uint16_t extended = 0;  // 1 for a key reported with the extended bit
};

// The keys the mouse can send, by the names the capture dialogs show; a name two keys share
// (the keypad's PAGE UP) is the one of the dedicated key.
[[nodiscard]] const std::vector<NamedKey>& NamedKeys();
[[nodiscard]] std::optional<NamedKey> FindNamedKey(std::string_view name);

// "Ctrl+Shift+Z", "Alt+F4", "Win+D", "A+B": modifiers (Ctrl, Alt, Shift, Win) then one or two
// keys that are no modifiers, as the combo dialog captures them.
[[nodiscard]] std::optional<TCOMBOKEYINFO> ParseCombination(std::string_view text);

// A whole decimal number in [low, high].
[[nodiscard]] std::optional<int> NumberIn(std::string_view text, int low, int high);

// A word as the matching compares it: upper case, '_' as space.
[[nodiscard]] std::string NormalWord(std::string_view word);
// A name as one shell word: spaces as '_'.
[[nodiscard]] std::string ShellWord(std::string_view name);

}  // namespace zor
