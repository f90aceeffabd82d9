/*
 * Turns a menu choice into a stored button entry and keeps the macro entries in step with the
 * macro database. An assignment sets an entry's category and payload, then its FunctionIndex, from
 * which the function code is looked up. The macro limit is checked by writing first and counting
 * afterwards, with a rollback. The refresh functions look macros up again by their stored names,
 * because the stored numbers go stale when a list changes, and they switch the shared macro set
 * object from set to set as they go.
 */
#include "config_core/button_assignment.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "device/shortcut_tables.h"
#include "profile/wide_text.h"

namespace zor {

namespace {

// Each First/Last pair is an inclusive range of menu ids, and the distance from First is the row
// passed to the shortcut or media lookup: id 803 asks for basic row 2.
constexpr std::int32_t kBasicFirst = 801;
constexpr std::int32_t kBasicLast = 808;
constexpr std::int32_t kAdvancedFirst = 901;
constexpr std::int32_t kAdvancedLast = 906;
constexpr std::int32_t kMediaFirst = 1001;
constexpr std::int32_t kMediaLast = 1007;
constexpr std::int32_t kMenuRefresh = 1009;
constexpr std::uint16_t kRefreshUsage = 0x0227;
constexpr int kDisableRow = 36;

// Splits the 16-bit usage into two fields holding one byte each: 0x0227 is stored as low 0x27 and
// high 0x02.
void SetConsumerUsage(TBUTTONFUNCINFO& entry, std::uint16_t usage) {
    constexpr std::uint16_t kLowByte = 0xFF;
    constexpr int kHighShift = 8;
    entry.MediaKeyLow = usage & kLowByte;
    entry.MediaKeyHigh = static_cast<std::uint16_t>(usage >> kHighShift);
    entry.MediaKeyReserved = 0;
}

// Derives FunctionType from the entry's FunctionIndex, so the index must be set first. An index
// without a row leaves the old type in place.
void SetFunctionCode(TBUTTONFUNCINFO& entry) {
    const std::optional<FunctionRow> row = FunctionRowAt(entry.FunctionIndex);
    if (row) entry.FunctionType = row->code;
}

// The entry keeps only the first characters of a long macro name: a name that fills the field
// stands for the first macro whose name begins with it.
[[nodiscard]] int IndexOfStoredMacroName(const TuiMacroClass& macros, const std::u16string& name) {
    // The exact match goes first, so a macro whose name is exactly the stored text wins over an
    // earlier one that merely begins with it. A name shorter than the field was not cut, so it
    // gets no prefix search.
    const int exact = macros.IndexOfMacroName(name);
    if (exact >= 0 || name.size() < static_cast<std::size_t>(kButtonTextChars)) return exact;
    const std::vector<TMACROKEYINFO>& list = macros.MacroKeyInfoList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (ReadWideText(list[i].szMacroName).starts_with(name)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

int CountClickButtons(ConstButtonEntries entries) {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const auto& e) {
        return e.FunctionCategory == kCatPlain && e.FunctionType == kFnLeftClick;
    }));
}

int CountAssignedMacros(ConstButtonEntries entries) {
    // The set is keyed by nMacroIndex, so that number must be current in an entry before it is
    // counted.
    std::set<int> macros;
    for (const TBUTTONFUNCINFO& entry : entries) {
        if (entry.FunctionCategory == kCatMacro) macros.insert(entry.MacroKeyInfo.nMacroIndex);
    }
    return static_cast<int>(macros.size());
}

// `button` indexes the entries directly and must be in range. Row 0 of the function table is taken
// as the click row here.
bool HoldsLastClick(ConstButtonEntries entries, int button) {
    return CountClickButtons(entries) <= 1 &&
           entries[static_cast<std::size_t>(button)].FunctionIndex == 0;
}

// Each branch chooses the category and fills the payload that goes with it; the shared tail then
// records which menu item it was. The dialog items set the category alone, so that what the dialog
// captured survives.
void AssignMenuItem(TBUTTONFUNCINFO& entry, int button, std::int32_t id) {
    TBUTTONFUNCINFO& w = entry;
    if ((id >= 1 && id <= 5) || (id >= 13 && id <= 16)) {
        w.FunctionCategory = kCatPlain;
    } else if (id == kMenuSingleKey) {
        w.FunctionCategory = kCatSingleKey;
    } else if (id == kMenuComboKey) {
        w.FunctionCategory = kCatCombo;
    } else if (id == kMenuFireKey) {
        w.FunctionCategory = kCatFireKey;
    } else if (id == kMenuDisable) {
        w.FunctionCategory = kCatConsumer;
        // A disabled button is a consumer key entry with usage 0, the same form that
        // MakeDisableEntry builds.
        SetConsumerUsage(w, 0);
    } else if (id >= kBasicFirst && id <= kBasicLast) {
        w.FunctionCategory = kCatCombo;
        GetBasicShortcut(id - kBasicFirst, w.ComboKeyInfo);
    } else if (id >= kAdvancedFirst && id <= kAdvancedLast) {
        w.FunctionCategory = kCatCombo;
        GetAdvancedShortcut(id - kAdvancedFirst, w.ComboKeyInfo);
    } else if (id >= kMediaFirst && id <= kMediaLast) {
        THID_CODE_INFO code{};
        GetMediaKeyCode(id - kMediaFirst, code);
        w.FunctionCategory = kCatConsumer;
        SetConsumerUsage(w, code.nKeyValue1);
    } else if (id == kMenuMicMute) {
        w.FunctionCategory = kCatMicMute;
        // The table has one row for each button, and the first element of the row is left out of
        // the stored mask.
        const auto& mask = MicMuteMaskTable[static_cast<std::size_t>(button)];
        std::copy(mask.begin() + 1, mask.end(), std::begin(w.MicMuteMask));
    } else if (id == kMenuRefresh) {
        w.FunctionCategory = kCatConsumer;
        SetConsumerUsage(w, kRefreshUsage);
    } else {
        // An id that no branch takes keeps its category, index and menu id, and the early return
        // keeps the tail from overwriting them.
        SetFunctionCode(w);
        return;
    }
    // The index has to be stored before SetFunctionCode runs, since the code is looked up from it.
    w.FunctionIndex = static_cast<std::uint16_t>(FindFunctionRow(id));
    w.MenuItemId = id;
    SetFunctionCode(w);
}

bool AssignMacro(ButtonEntries entries, int button, int macro, const TuiMacroClass& macros,
                 const std::u16string& setName, const std::u16string& macroName) {
    TBUTTONFUNCINFO& stored = entries[static_cast<std::size_t>(button)];
    // The whole entry is saved because the assignment below overwrites several of its fields
    // before the limit is known to hold.
    auto backup = std::make_unique<TBUTTONFUNCINFO>(stored);
    TBUTTONFUNCINFO& w = stored;
    // The menu id encodes the place in the list: macro 3 becomes 1105.
    w.MenuItemId = kMacroFirst + macro;
    w.FunctionIndex = static_cast<std::uint16_t>(FindFunctionRow(kMenuMacro));
    w.FunctionCategory = kCatMacro;
    WriteWideText(w.MacroSetName, setName);
    WriteWideText(w.MacroName, macroName);
    w.MacroKeyInfo = macros.MacroKeyInfoList()[static_cast<std::size_t>(macro)];
    // This must follow the copy above, which replaces the whole structure including its index. The
    // count below relies on it.
    w.MacroKeyInfo.nMacroIndex = static_cast<std::uint16_t>(macro);
    w.FunctionType = kFnMacro;
    // Counting after the write leaves out the macro that was just replaced. With five different
    // macros assigned, a sixth is accepted on a button whose old macro was used nowhere else, but
    // refused on a button that held a click.
    if (CountAssignedMacros(entries) > kMaxMacrosPerProfile) {
        stored = *backup;
        return false;
    }
    return true;
}

void MakeDisableEntry(TBUTTONFUNCINFO& entry) {
    // Read before the memset, which would wipe it.
    const std::uint16_t button = entry.ButtonIndex;
    std::memset(&entry, 0, kButtonFuncDataSize);
    entry.FunctionCategory = kCatConsumer;
    // Index, type and menu id are set directly, without the table lookup AssignMenuItem uses, so
    // the three must agree with the table's disable row.
    entry.FunctionIndex = kDisableRow;
    entry.FunctionType = kFnConsumerKey;
    entry.MenuItemId = kMenuDisable;
    entry.ButtonIndex = button;
}

void RefreshMacroEntries(ButtonEntries entries, TuiMacroSetClass& sets) {
    for (TBUTTONFUNCINFO& entry : entries) {
        if (entry.FunctionCategory != kCatMacro) continue;
        const std::u16string set = ReadWideText(entry.MacroSetName);
        const std::u16string name = ReadWideText(entry.MacroName);
        // The set's existence is checked before switching to it, so an entry naming a deleted set
        // never changes the current one.
        if (!sets.MacroSetExist(set)) {
            MakeDisableEntry(entry);
            continue;
        }
        sets.SwitchToMacroSet(set);
        TuiMacroClass& macros = sets.CurrentMacroClass();
        const int index = IndexOfStoredMacroName(macros, name);
        if (index < 0) {
            MakeDisableEntry(entry);
            continue;
        }
        // Copying the list item brings in the current steps; the index is then set to the place
        // where the name was found, which may differ from the stored one.
        entry.MacroKeyInfo = macros.MacroKeyInfoList()[static_cast<std::size_t>(index)];
        entry.MacroKeyInfo.nMacroIndex = static_cast<std::uint16_t>(index);
    }
}

std::vector<int> RefreshMacroEntriesOfAllProfiles(TDM& dm, TuiMacroSetClass& sets) {
    const std::u16string current = sets.CurrentMacroSetName();
    std::vector<int> changed;
    auto before = std::make_unique<TMouseProfileInfo>();
    auto info = std::make_unique<TMouseProfileInfo>();
    for (int slot = 0; slot < kProfileCount; ++slot) {
        // The current profile is taken from the working copy in memory, so edits not yet in its
        // record are kept rather than replaced by the stored state.
        const bool working = slot == dm.FProfileIndex;
        if (working) {
            *info = dm.FCurrentProfileInfo;
        } else if (!dm.ReadProfileInfo(*info, slot)) {
            continue;
        }
        *before = *info;
        RefreshMacroEntries(info->ConfigInfo.ButtonFuncInfo, sets);
        // Compares the whole record byte for byte, so a profile whose macros are all up to date is
        // neither written back nor marked.
        if (std::memcmp(before.get(), info.get(), sizeof *info) == 0) continue;
        if (working) {
            dm.FCurrentProfileInfo = *info;
            dm.SaveBackToCurrentProfileInfo();
        } else {
            (void)dm.SaveBackToProfileInfo(*info, slot);
            dm.SetProfileChanged(slot, true);
        }
        changed.push_back(slot);
    }
    // The refresh switches sets while it resolves names, so the set remembered at the start is
    // selected again.
    if (sets.MacroSetExist(current)) sets.SwitchToMacroSet(current);
    return changed;
}

}  // namespace zor
