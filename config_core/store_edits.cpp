#include "config_core/store_edits.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <span>

#include "config_core/button_assignment.h"
#include "platform/atomic_file.h"
#include "platform/digest.h"

namespace zor {

std::optional<std::uint64_t> StoredProfileDigest(const TDM& dm, int slot) {
    const TuiProfile& store = *dm.FProfileGroup[static_cast<std::size_t>(slot)];
    try {
        const auto bytes =
            dm.Store().ReadBinary(store.RootKey(), store.KeyPath(), store.FileName());
        if (!bytes) return std::nullopt;
        return Fnv1a(*bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::uint64_t> MacroSetFileDigest(const std::string& file) {
    if (file.empty()) return std::nullopt;
    try {
        return Fnv1a(ReadWholeFile(file));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {

void SaveSlot(TDM& dm, int slot) {
    if (slot == dm.FProfileIndex) dm.SaveBackToCurrentProfileInfo();
    (void)dm.SaveProfileInfoToRegistry(slot);
    (void)dm.FProfileGroup[static_cast<std::size_t>(slot)]->SaveStreamToFile();
}

}  // namespace

StoredDigests StoredValueDigests(const TDM& dm, const std::string& macroDatabase) {
    StoredDigests digests;
    for (int p = 0; p < kProfileCount; ++p) {
        digests.profiles[static_cast<std::size_t>(p)] = StoredProfileDigest(dm, p);
    }
    digests.macroSet = MacroSetFileDigest(macroDatabase);
    return digests;
}

std::uint64_t MemoryProfileDigest(const TDM& dm, int slot) {
    const auto digest = [](const TMouseProfileInfo& info) {
        return Fnv1a(
            std::span(reinterpret_cast<const std::uint8_t*>(&info), sizeof(TMouseProfileInfo)));
    };
    if (slot == dm.FProfileIndex) return digest(dm.FCurrentProfileInfo);
    // The digest of the record ReadProfileInfo would give (a short stream's tail zeroed),
    // without making and filling a copy of it.
    const std::span<const std::uint8_t> stream =
        dm.FProfileGroup[static_cast<std::size_t>(slot)]->Bytes();
    const std::size_t taken = std::min(stream.size(), sizeof(TMouseProfileInfo));
    return Fnv1aThenZeros(stream.first(taken), sizeof(TMouseProfileInfo) - taken);
}

MemoryDigests MemoryProfileDigests(const TDM& dm) {
    MemoryDigests digests{};
    for (int p = 0; p < kProfileCount; ++p) {
        digests[static_cast<std::size_t>(p)] = MemoryProfileDigest(dm, p);
    }
    return digests;
}

void ReadMacroSetsAgain(TuiMacroSetClass& sets) {
    const std::u16string current = sets.CurrentMacroSetName();
    sets.LoadMacrosetDB(sets.DatabaseFile());
    if (sets.MacroSetExist(current)) sets.SwitchToMacroSet(current);
}

StoreEdits EditsSince(const TDM& dm, const MemoryDigests& memory, const StoredDigests& stored,
                      bool macroSetEdited) {
    const MemoryDigests now = MemoryProfileDigests(dm);
    StoreEdits edits;
    for (std::size_t p = 0; p < now.size(); ++p) edits.profiles[p] = now[p] != memory[p];
    edits.macroSet = macroSetEdited;
    edits.readProfiles = stored.profiles;
    edits.readMacroSet = stored.macroSet;
    return edits;
}

bool TakeOverFromStore(TDM& dm, TuiMacroSetClass& sets, const StoreEdits& edits) {
    bool tookOver = false;
    auto before = std::make_unique<TMouseProfileInfo>();
    auto after = std::make_unique<TMouseProfileInfo>();
    for (int p = 0; p < kProfileCount; ++p) {
        if (edits.profiles[static_cast<std::size_t>(p)]) continue;
        (void)dm.ReadProfileInfo(*before, p);
        if (!dm.LoadProfileInfoFromRegistry(p)) continue;  // nothing stored: ours stands
        (void)dm.ReadProfileInfo(*after, p);
        if (std::memcmp(before.get(), after.get(), sizeof *after) != 0) tookOver = true;
        if (p == dm.FProfileIndex) (void)dm.ReadCurrentProfileInfo();
    }
    const std::string database = sets.DatabaseFile();
    if (!edits.macroSet && !database.empty() &&
        MacroSetFileDigest(database) != edits.readMacroSet) {
        try {
            ReadMacroSetsAgain(sets);
        } catch (const std::exception&) {
            return tookOver;  // unreadable now: what memory holds stays, and is not saved
        }
        tookOver = true;
    }
    return tookOver;
}

StoreSaveResult SaveEditsTakeOverTheRest(TDM& dm, TuiMacroSetClass& sets, const StoreEdits& edits) {
    StoreSaveResult result;
    for (int p = 0; p < kProfileCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        if (!edits.profiles[i]) {
            // Nothing stored yet (a first start): what this program made of it is stored.
            if (!StoredProfileDigest(dm, p)) SaveSlot(dm, p);
            continue;
        }
        if (StoredProfileDigest(dm, p) != edits.readProfiles[i]) {
            result.overwrittenProfiles.push_back(p);
        }
        SaveSlot(dm, p);
    }
    // A database that could not be read is never written over (the window has told the user).
    if (edits.macroSet && sets.Loaded()) {
        const std::string database = sets.DatabaseFile();
        if (MacroSetFileDigest(database) != edits.readMacroSet) {
            result.overwrittenMacroSet = true;
        }
        sets.SaveMacroSetDB();
    }
    result.tookOver = TakeOverFromStore(dm, sets, edits);

    // A macro renumbered by either side must not leave a button on another macro.
    for (const int p : RefreshMacroEntriesOfAllProfiles(dm, sets)) SaveSlot(dm, p);

    dm.SaveBackToProfileGroupSettingInfo();
    dm.SaveProfileGroupSettingInfoToRegistry();
    return result;
}

}  // namespace zor
