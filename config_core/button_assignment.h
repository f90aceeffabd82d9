#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "macro/tui_macro_set_class.h"
#include "profile/function_table.h"
#include "profile/profile_records.h"
#include "profile/tdm.h"
#include "ui/shown_text.h"

namespace zor {

// The rules of the button menu without the window: from a menu item and what its dialog captured
// to the stored entry, and the guards that refuse an assignment. zorctl applies the same ones.

inline constexpr std::int32_t kMenuFireKey = 12;
inline constexpr std::int32_t kMenuDisable = 17;
inline constexpr std::int32_t kMacroManagerItem = kMenuMacro * 100 + 1;
inline constexpr std::int32_t kMacroFirst = 1102;  // the first macro of the list
inline constexpr std::int32_t kMacroLast = 1199;
inline constexpr int kMacroSlotsInList = 30;
inline constexpr int kMaxMacrosPerProfile = 5;

inline constexpr int kFireDefaultTimes = 2;
inline constexpr int kFireDefaultDelayMs = 60;
inline constexpr int kFireMinimum = 1;
inline constexpr int kFireMaximum = 255;

inline constexpr const char* kLastClickTitle = ZOR_TEXT("WARNING");
inline constexpr const char* kLastClickText =
    ZOR_TEXT("AT LEAST ONE \"CLICK\" FUNCTION TO BE RETAINED.");
inline constexpr const char* kMacroLimitTitle = ZOR_TEXT("WARNING!");
inline constexpr const char* kMacroLimitText =
    ZOR_TEXT("YOU CAN ASSIGN MACROS TO BUTTONS SHALL NOT EXCEED 5 .");

using ButtonEntries = std::span<TBUTTONFUNCINFO>;
using ConstButtonEntries = std::span<const TBUTTONFUNCINFO>;

[[nodiscard]] int CountClickButtons(ConstButtonEntries entries);
// Different macros on the buttons: one macro on two buttons counts once.
[[nodiscard]] int CountAssignedMacros(ConstButtonEntries entries);
// True when `button` holds the only CLICK: nothing may be assigned to it, not even CLICK.
[[nodiscard]] bool HoldsLastClick(ConstButtonEntries entries, int button);

// Stores menu item `id` (not a macro) into `entry` of `button`. For SINGLE KEY, COMBO KEY and
// FIRE KEY the entry already holds what the dialog captured. A sub-menu head only has its
// function code recomputed.
void AssignMenuItem(TBUTTONFUNCINFO& entry, int button, std::int32_t id);

// Stores macro `macro` of `macros` (the list of set `setName`) on `button`; false, with the
// entry as it was, when that makes more than five different macros.
[[nodiscard]] bool AssignMacro(ButtonEntries entries, int button, int macro,
                               const TuiMacroClass& macros, const std::u16string& setName,
                               const std::u16string& macroName);

// The DISABLE entry, keeping only the button's number.
void MakeDisableEntry(TBUTTONFUNCINFO& entry);

// Takes the macros' current steps into the entries that name them; an entry whose macro or set
// is gone becomes DISABLE. Leaves the set of the last macro entry current.
void RefreshMacroEntries(ButtonEntries entries, TuiMacroSetClass& sets);

// The same for all five profiles: the current profile's working copy and the other slots'
// records, so that no profile's button keeps a macro number that now names another macro. The
// slots whose buttons changed are marked changed and returned; the current set stays current.
std::vector<int> RefreshMacroEntriesOfAllProfiles(TDM& dm, TuiMacroSetClass& sets);

}  // namespace zor
