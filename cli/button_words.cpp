/*
 * Translates between typed words and the menu functions, keys and key combinations they name.
 * Lookups put both sides through NormalWord, so case does not matter and '_' equals a space. The
 * function and key lists are built from the profile and key tables on first use and then kept for
 * the life of the program. ParseCombination strips the modifiers and resolves what is left through
 * the same key list.
 */
#include "cli/button_words.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "hook/key_table.h"
#include "hook/modifier_state.h"
#include "profile/function_table.h"

namespace zor {

namespace {

// The navigation keys without the extended bit are the keypad's; the names mean the cluster.
constexpr int kClusterFirst = 0x21;
// Inclusive: BuildNamedKeys takes 14 rows, 0x21 up to and including 0x2E.
constexpr int kClusterLast = 0x2E;

// The test for a name also keeps an empty word from matching a key in FindNamedKey.
[[nodiscard]] bool Nameable(const TKeyboardInfoTable& row) {
    return row.HIDCode != kNoHidCode && !row.KeyDescription.empty();
}

// The first key added under a name keeps it and later ones are dropped, so the order of the calls
// decides which key a shared name means.
void AddKey(std::vector<NamedKey>& keys, const TKeyboardInfoTable& row, std::uint16_t extended) {
    const std::string normal = NormalWord(row.KeyDescription);
    const bool taken = std::any_of(keys.begin(), keys.end(), [&normal](const NamedKey& k) {
        return NormalWord(k.name) == normal;
    });
    if (!taken) {
        keys.push_back({row.KeyDescription, static_cast<std::uint16_t>(row.VKCode), extended});
    }
}

std::vector<NamedKey> BuildNamedKeys() {
    std::vector<NamedKey> keys;
    // The cluster goes in first so that its keys claim their names. When the general table then
    // offers a keypad row of the same name, AddKey ignores it.
    for (int vk = kClusterFirst; vk <= kClusterLast; ++vk) {
        const TKeyboardInfoTable& row = ExtendedKeyInfoTable()[static_cast<std::size_t>(vk)];
        if (Nameable(row)) AddKey(keys, row, 1);
    }
    for (const TKeyboardInfoTable& row : KeyInfoTable()) {
        if (Nameable(row)) AddKey(keys, row, row.Extended == kExtendedMarked ? 1 : 0);
    }
    return keys;
}

struct ModifierWord {
    std::string_view word;
    std::uint16_t mask;
};
// Upper case with the '+' included, because they are compared with the start of text that
// NormalWord has already converted.
constexpr std::array<ModifierWord, 4> kModifierWords{{
    {"CTRL+", kModCtrl},
    {"ALT+", kModAlt},
    {"SHIFT+", kModShift},
    {"WIN+", kModWin},
}};

// Looks a key up as the main key of a combination; a modifier key counts as not found, so
// modifiers can only come in as prefixes.
[[nodiscard]] std::optional<NamedKey> ComboKey(std::string_view name) {
    std::optional<NamedKey> key = FindNamedKey(name);
    if (key && IsModifierKey(key->vk)) return std::nullopt;
    return key;
}

}  // namespace

// Strict on purpose of the whole text: "12x" stops at the x and fails, as do a leading space, a
// leading '+' and a number too large for int. For 1 to 18, "18" passes and "19" does not.
std::optional<int> NumberIn(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

std::string NormalWord(std::string_view word) {
    std::string normal(word);
    for (char& c : normal) {
        // std::toupper is undefined for negative values other than EOF, hence the cast to unsigned
        // char for bytes above 127.
        c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return normal;
}

// Keeps the case and changes spaces alone: "PAGE UP" becomes "PAGE_UP", which NormalWord turns
// back into "PAGE UP" when the word is typed.
std::string ShellWord(std::string_view name) {
    std::string word(name);
    std::replace(word.begin(), word.end(), ' ', '_');
    return word;
}

const std::vector<MenuFunction>& MenuFunctions() {
    static const std::vector<MenuFunction> functions = [] {
        std::vector<MenuFunction> list;
        for (const FunctionRow& row : FunctionTable) {
            std::string caption(row.caption);
            if (caption.ends_with("...")) caption.resize(caption.size() - 3);
            list.push_back({caption, row.menuItemId});
        }
        return list;
    }();
    return functions;
}

std::optional<std::int32_t> FindMenuFunction(std::string_view caption) {
    if (caption.ends_with("...")) caption.remove_suffix(3);  // as the menu shows FIRE KEY...
    const std::string normal = NormalWord(caption);
    for (const MenuFunction& f : MenuFunctions()) {
        if (NormalWord(f.caption) == normal) return f.menuItemId;
    }
    return std::nullopt;
}

const std::vector<NamedKey>& NamedKeys() {
    static const std::vector<NamedKey> keys = BuildNamedKeys();
    return keys;
}

std::optional<NamedKey> FindNamedKey(std::string_view name) {
    const std::string normal = NormalWord(name);
    for (const NamedKey& key : NamedKeys()) {
        if (NormalWord(key.name) == normal) return key;
    }
    return std::nullopt;
}

std::optional<TCOMBOKEYINFO> ParseCombination(std::string_view text) {
    TCOMBOKEYINFO combo{};
    const std::string normal = NormalWord(text);
    std::string_view rest = normal;
    // Goes round until a pass finds no modifier, so their order is free: "SHIFT+CTRL+Z" loses
    // SHIFT+ in the first pass and CTRL+ in the second, which leaves "Z". A modifier given twice
    // sets the same bit again.
    for (bool found = true; found;) {
        found = false;
        for (const ModifierWord& m : kModifierWords) {
            // The strict size comparison keeps at least one character for the key, so a lone
            // "CTRL+" is not stripped to nothing.
            if (rest.size() > m.word.size() && rest.starts_with(m.word)) {
                combo.nModifier = static_cast<std::uint16_t>(combo.nModifier | m.mask);
                rest.remove_prefix(m.word.size());
                found = true;
            }
        }
    }
    // The whole rest is tried as one key first, so a key whose own name holds a '+' is not split.
    if (const std::optional<NamedKey> key = ComboKey(rest)) {
        combo.nKeyValue1 = key->vk;
        combo.nKey1Extended = key->extended;
        return combo;
    }
    // Two keys: the '+' between them may also be a key of its own ("A++").
    for (std::size_t plus = 1; plus + 1 < rest.size(); ++plus) {
        if (rest[plus] != '+') continue;
        // The loop bounds leave text on both sides. "A++" has three characters, so only the first
        // '+' is tried, giving "A" and "+". If either half is no key, the search moves on to the
        // next '+'.
        const std::optional<NamedKey> first = ComboKey(rest.substr(0, plus));
        const std::optional<NamedKey> second = ComboKey(rest.substr(plus + 1));
        if (first && second) {
            combo.nKeyValue1 = first->vk;
            combo.nKey1Extended = first->extended;
            combo.nKeyValue2 = second->vk;
            combo.nKey2Extended = second->extended;
            return combo;
        }
    }
    return std::nullopt;
}

}  // namespace zor
