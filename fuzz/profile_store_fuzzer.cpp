// Start-up of the profile manager on stored values made of arbitrary bytes: the group record,
// the all-settings record and the five profiles, each cut from the input; file slots read and
// write inside the fuzzer's scratch folder. Whatever is stored, start-up must leave five working
// profiles of the right size, indices in range, and write back nothing but sound records.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_temp_dir.h"
#include "platform/ini_file.h"
#include "profile/tdm.h"
#include "profile/wide_text.h"
#include "tests/profile/confined_file_slot.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/memory_settings_store.h"

namespace {

using Store = zor::test::MemorySettingsStore;

constexpr const char* kKey = "software\\software\\vivozururi";

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// Each value: a 3-byte little-endian length (taken modulo what is left), then its bytes.
std::span<const std::uint8_t> Take(std::span<const std::uint8_t>& in) {
    if (in.size() < 3) return {};
    std::size_t n = in[0] | in[1] << 8 | static_cast<std::size_t>(in[2]) << 16;
    in = in.subspan(3);
    n = in.empty() ? 0 : n % (in.size() + 1);
    const std::span<const std::uint8_t> out = in.first(n);
    in = in.subspan(n);
    return out;
}

// File slots name real paths; keep them inside the scratch folder.
void ConfineFileSlots(std::vector<std::uint8_t>& group) {
    std::vector<std::uint8_t> whole(group);
    whole.resize(sizeof(zor::TProfileSettingGroup));
    auto record = std::make_unique<zor::TProfileSettingGroup>();
    std::memcpy(record.get(), whole.data(), whole.size());
    for (auto& item : record->ProfileSettingList) {
        zor::test::ConfineFileSlot(item, zor::fuzz::ScratchDir(), item.FilePath[0]);
    }
    std::memcpy(whole.data(), record.get(), whole.size());
    std::copy_n(whole.begin(), std::min(group.size(), whole.size()), group.begin());
}

template <typename T>
std::unique_ptr<T> AsRecord(const std::vector<std::uint8_t>& bytes) {
    Require(bytes.size() == sizeof(T));
    auto record = std::make_unique<T>();
    std::memcpy(record.get(), bytes.data(), sizeof(T));
    return record;
}

bool SoundGroup(const zor::TProfileSettingGroup& group) {
    return zor::TDM::IsProfileGroupIndexInRange(group.CurrentProfileGroup) &&
           std::all_of(std::begin(group.ProfileIndexOfProfileGroup),
                       std::end(group.ProfileIndexOfProfileGroup), zor::TDM::IsProfileIndexInRange);
}

// A value start-up wrote: the record its name stands for, with what the code reads from it sound.
void RequireSoundWrite(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    if (name == zor::kProfileSettingGroupValueName) {
        Require(SoundGroup(*AsRecord<zor::TProfileSettingGroup>(bytes)));
    } else if (name == zor::kAllSettingsValueName) {
        Require(zor::TDM::IsProfileIndexInRange(AsRecord<zor::TALLGAMESINFO>(bytes)->CurrentGame));
    } else {
        Require(bytes.size() == sizeof(zor::TMouseProfileInfo));
    }
}

void RequireSoundStart(const zor::TDM& dm, const Store& store) {
    Require(zor::TDM::IsProfileIndexInRange(dm.FProfileIndex));
    Require(zor::TDM::IsProfileGroupIndexInRange(dm.FProfileGroupIndex));
    Require(dm.FProfileSettingGroup.CurrentProfileGroup == dm.FProfileGroupIndex);
    Require(SoundGroup(dm.FProfileSettingGroup));
    Require(dm.FAllProfileSettingInfo.CurrentGame == dm.FProfileIndex);

    for (int slot = 0; slot < zor::kProfileCount; ++slot) {
        const zor::TuiProfile& profile = *dm.FProfileGroup[static_cast<std::size_t>(slot)];
        Require(profile.StreamData().size() == sizeof(zor::TMouseProfileInfo));
        // A registry slot holding a value of the right size starts with exactly those bytes.
        const zor::TProfileSettingItem& item = dm.FProfileSettingGroup.ProfileSettingList[slot];
        const Store::Value* stored = store.Find(kKey, zor::ReadWideTextUtf8(item.FileName));
        if (item.UseFile == 0 && stored != nullptr && stored->type == Store::RegType::Binary &&
            stored->data.size() == sizeof(zor::TMouseProfileInfo)) {
            Require(profile.StreamData() == stored->data);
        }
    }
    const auto& current =
        dm.FProfileGroup[static_cast<std::size_t>(dm.FProfileIndex)]->StreamData();
    Require(std::memcmp(current.data(), &dm.FCurrentProfileInfo, current.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zor::fuzz::ClearScratchDir();
    std::span<const std::uint8_t> in(data, size);
    const std::span<const std::uint8_t> groupBytes = Take(in);
    std::vector<std::uint8_t> group(groupBytes.begin(), groupBytes.end());
    ConfineFileSlots(group);
    std::map<std::string, std::span<const std::uint8_t>> put;
    put[zor::kProfileSettingGroupValueName] = group;
    put[zor::kAllSettingsValueName] = Take(in);
    for (int n = 1; n <= zor::kProfileCount; ++n) {
        put["QELProfile" + std::to_string(n) + ".pfd"] = Take(in);
    }
    Store store;
    for (const auto& [name, bytes] : put) store.Put(kKey, name, {bytes.begin(), bytes.end()});

    const std::filesystem::path& dir = zor::fuzz::ScratchDir();
    const zor::test::FixedFolders folders(dir / "Documents", dir / "registry");
    const zor::test::FixedClock clock(std::chrono::system_clock::time_point{});
    static const zor::IniFile config;
    // The manager is large; building it in the same place every time spares a fresh mapping
    // per input.
    static std::optional<zor::TDM> dm;
    dm.emplace(zor::TDMServices{store, folders, clock, config});
    Require(dm->RegistryKeyPath() == kKey);
    RequireSoundStart(*dm, store);

    for (const std::string& name : store.Names(kKey)) {
        const Store::Value* value = store.Find(kKey, name);
        const auto given = put.find(name);
        if (given != put.end() && std::ranges::equal(value->data, given->second)) continue;
        Require(value->type == Store::RegType::Binary);
        RequireSoundWrite(name, value->data);
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (entry.is_regular_file()) Require(entry.file_size() == sizeof(zor::TMouseProfileInfo));
    }

    // What the window does first with a started manager.
    (void)dm->GetAllProfilesMacroIndexList();
    Require(dm->SwitchToProfileGroup(1));
    Require(dm->FProfileIndex == dm->FProfileSettingGroup.ProfileIndexOfProfileGroup[1]);
    dm.reset();
    return 0;
}
