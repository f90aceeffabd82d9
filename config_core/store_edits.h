#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "macro/tui_macro_set_class.h"
#include "profile/tdm.h"

namespace zor {

// What one program changed in memory since it last read or saved the store. A save writes these
// and reads everything else again: another program may have stored it meanwhile.
struct StoreEdits {
    std::array<bool, kProfileCount> profiles{};
    bool macroSet = false;
    // The digests of the stored values when this program read them (StoredValueDigests; none:
    // nothing was stored): an edited one that differs now was saved by another program
    // meanwhile, and is overwritten.
    std::array<std::optional<std::uint64_t>, kProfileCount> readProfiles{};
    std::optional<std::uint64_t> readMacroSet;

    [[nodiscard]] static StoreEdits All() {
        StoreEdits edits;
        edits.profiles.fill(true);
        edits.macroSet = true;
        return edits;
    }
};

struct StoredDigests {
    std::array<std::optional<std::uint64_t>, kProfileCount> profiles{};
    std::optional<std::uint64_t> macroSet;
};
// The stored values as they are now (nullopt: missing or unreadable).
[[nodiscard]] StoredDigests StoredValueDigests(const TDM& dm, const std::string& macroDatabase);
[[nodiscard]] std::optional<std::uint64_t> StoredProfileDigest(const TDM& dm, int slot);
[[nodiscard]] std::optional<std::uint64_t> MacroSetFileDigest(const std::string& file);

// What the profiles in memory hold now, one digest each (the current profile's working copy for
// the current slot): compared with the same taken after the last read or save, it tells which
// profiles this program edited, whatever control edited them.
using MemoryDigests = std::array<std::uint64_t, kProfileCount>;
[[nodiscard]] MemoryDigests MemoryProfileDigests(const TDM& dm);
[[nodiscard]] std::uint64_t MemoryProfileDigest(const TDM& dm, int slot);

// Loads the macro database again, keeping the current set; throws as the load does.
void ReadMacroSetsAgain(TuiMacroSetClass& sets);

// The edits since `memory` and `stored` were taken.
[[nodiscard]] StoreEdits EditsSince(const TDM& dm, const MemoryDigests& memory,
                                    const StoredDigests& stored, bool macroSetEdited);

// Reads again every profile that is not in `edits`, and the macro set unless edited; the caller
// holds the settings lock. Returns whether anything read differs from what memory held.
bool TakeOverFromStore(TDM& dm, TuiMacroSetClass& sets, const StoreEdits& edits);

struct StoreSaveResult {
    std::vector<int> overwrittenProfiles;  // edited here and, meanwhile, elsewhere
    bool overwrittenMacroSet = false;
    bool tookOver = false;  // something not edited here was read again and differs
};

// Saves the edited profiles (settings value and profile file) and, when edited, the macro set;
// reads the other profiles and the macro set again; then re-resolves every profile's macro
// buttons against the set that is now stored and saves the profiles that changed by it. The
// caller holds the settings lock. The bookkeeping records (slots, active profile) are saved too.
[[nodiscard]] StoreSaveResult SaveEditsTakeOverTheRest(TDM& dm, TuiMacroSetClass& sets,
                                                       const StoreEdits& edits);

}  // namespace zor
