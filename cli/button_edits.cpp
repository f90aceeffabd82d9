/*
 * Changes one button entry from the words of the command line. EditButton resolves the button
 * number, then the function caption, then the data that function takes; it returns an EditError
 * with exit code and message, or nullopt on success. Functions other than MACRO are built on a
 * copy that is stored as the last step, so an error leaves the entry as it was. MACRO goes through
 * AssignNamedMacro, which hands the entries themselves to the assignment.
 */
#include "cli/button_edits.h"

#include <memory>

#include "cli/button_words.h"
#include "cli/exit_codes.h"
#include "profile/wide_text.h"

namespace zor {

namespace {

using Words = std::vector<std::string>;

// An empty range gives an empty string; otherwise the words are parted by single spaces, however
// they were spaced when typed.
std::string Join(Words::const_iterator first, Words::const_iterator last) {
    std::string text;
    for (auto it = first; it != last; ++it) text += (text.empty() ? "" : " ") + *it;
    return text;
}

EditError Error(int code, const std::string& text) {
    return {code, "button: " + text};
}

// The fire dialog opens with the stored values, or its defaults for an entry without repeats.
std::optional<EditError> CaptureFire(TFIREKEYINFO& fire, const Words& data) {
    if (data.size() > 2) return Error(kExitUsage, "FIRE KEY takes TIMES and DELAY (ms)");
    // A loop count of 0 marks an entry without repeats, and then both values start from the
    // defaults. Otherwise a word left out keeps its stored value: with 5 times and 20 ms stored,
    // one word "8" gives 8 times and still 20 ms.
    const bool stored = fire.nLoopCount != 0;
    int values[2] = {stored ? fire.nLoopCount : kFireDefaultTimes,
                     stored ? fire.DelyValue : kFireDefaultDelayMs};
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::optional<int> value = NumberIn(data[i], kFireMinimum, kFireMaximum);
        if (!value) {
            return Error(kExitOutOfRange, "'" + data[i] +
                                              "' is out of range: " + std::to_string(kFireMinimum) +
                                              " to " + std::to_string(kFireMaximum));
        }
        values[i] = *value;
    }
    fire.nLoopCount = static_cast<std::uint16_t>(values[0]);
    fire.DelyValue = static_cast<std::uint16_t>(values[1]);
    return std::nullopt;
}

// The name is looked up in the current macro set only. Both refusals by index come before
// AssignMacro, so they leave the entries alone.
std::optional<EditError> AssignNamedMacro(ButtonEntries entries, int button, TuiMacroSetClass& sets,
                                          const std::string& name) {
    const std::u16string wide = Utf8ToUtf16(name);
    TuiMacroClass& macros = sets.CurrentMacroClass();
    const int macro = macros.IndexOfMacroName(wide);
    if (macro < 0) {
        return Error(kExitUnknownName, "no macro '" + name + "' in the macro set '" +
                                           Utf16ToUtf8(sets.CurrentMacroSetName()) + "'");
    }
    // The index counts from 0, so kMacroSlotsInList itself is already the first macro past the
    // menu's list.
    if (macro >= kMacroSlotsInList) {
        return Error(kExitOutOfRange, "the button menu lists the first " +
                                          std::to_string(kMacroSlotsInList) + " macros only");
    }
    if (!AssignMacro(entries, button, macro, macros, sets.CurrentMacroSetName(), wide)) {
        return Error(kExitMacroLimit, kMacroLimitText);
    }
    // Runs after the assignment has succeeded, so that the refresh sees the new macro entry too.
    RefreshMacroEntries(entries, sets);
    return std::nullopt;
}

}  // namespace

std::optional<EditError> EditButton(ButtonEntries entries, TuiMacroSetClass& sets,
                                    const Words& words) {
    if (words.size() < 2) return Error(kExitUsage, "give BUTTON and FUNCTION");
    const std::optional<int> number = NumberIn(words[0], 1, kShownButtonCount);
    if (!number) {
        return Error(kExitOutOfRange, "button '" + words[0] + "' is out of range: 1 to " +
                                          std::to_string(kShownButtonCount));
    }
    const int button = *number - 1;
    // The longest run of words that is a caption: "single key page up" is SINGLE KEY, PAGE UP.
    std::optional<std::int32_t> id;
    auto end = words.end();
    // For "single key page up" this tries all four words, then "single key page", then "single
    // key", which matches and leaves `end` at "page". The words from `end` on become the data. At
    // least one word is always tried, since the size check above guarantees a FUNCTION word.
    for (; end != words.begin() + 1; --end) {
        id = FindMenuFunction(Join(words.begin() + 1, end));
        if (id) break;
    }
    if (!id) {
        return Error(kExitUnknownName, "no function '" + words[1] + "' in the button menu");
    }
    const Words data(end, words.end());
    const std::string joined = Join(end, words.end());
    // Checked before the data is looked at and before the MACRO branch, so a refused button is
    // reported as such even when the data is wrong as well.
    if (HoldsLastClick(entries, button)) return Error(kExitLastClick, kLastClickText);
    // The macro name is the data joined with spaces, so a name of several words needs no quotes.
    if (*id == kMenuMacro) {
        if (data.empty()) return Error(kExitUsage, "MACRO takes the macro's name");
        return AssignNamedMacro(entries, button, sets, joined);
    }
    // All captured data goes into this copy; the returns below on bad data simply drop it.
    auto working = std::make_unique<TBUTTONFUNCINFO>(entries[static_cast<std::size_t>(button)]);
    TBUTTONFUNCINFO& w = *working;
    if (*id == kMenuSingleKey) {
        // With no data `joined` is empty. No named key has an empty name, so a missing key ends
        // here as an unknown one.
        const std::optional<NamedKey> key = FindNamedKey(joined);
        if (!key) return Error(kExitUnknownName, "no key '" + joined + "'");
        w.SingleKeyInfo.nKeyValue1 = key->vk;
        w.SingleKeyInfo.nKey1Extended = key->extended;
    } else if (*id == kMenuComboKey) {
        const std::optional<TCOMBOKEYINFO> combo = ParseCombination(joined);
        if (!combo) return Error(kExitUnknownName, "no key combination '" + joined + "'");
        // Both keys are copied even for a combination of one key: ParseCombination leaves the
        // second at 0, which clears a second key stored earlier.
        w.ComboKeyInfo.nKeyValue1 = combo->nKeyValue1;
        w.ComboKeyInfo.nKey1Extended = combo->nKey1Extended;
        w.ComboKeyInfo.nKeyValue2 = combo->nKeyValue2;
        w.ComboKeyInfo.nKey2Extended = combo->nKey2Extended;
        w.ComboKeyInfo.nModifier = combo->nModifier;
    } else if (*id == kMenuFireKey) {
        if (std::optional<EditError> error = CaptureFire(w.FireKeyInfo, data)) return error;
    } else if (!data.empty()) {
        return Error(kExitUsage, "'" + joined + "' is more than the function takes");
    }
    // The item is assigned once its data is in place, and only then does the copy replace the
    // entry.
    AssignMenuItem(w, button, *id);
    entries[static_cast<std::size_t>(button)] = w;
    return std::nullopt;
}

}  // namespace zor
