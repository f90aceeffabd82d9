// Start-up of the profile manager on stored values made of arbitrary bytes: the group record,
// the all-settings record and the five profiles, each cut from the input; file slots read and
// write inside a temporary folder.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/ini_file.h"
#include "profile/tdm.h"
#include "profile/wide_text.h"
#include "tests/profile/confined_file_slot.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/temp_env.h"

namespace {

constexpr const char* kKey = "software\\software\\vivozururi";

// Each value: a 3-byte little-endian length (taken modulo what is left), then its bytes.
std::vector<std::uint8_t> Take(std::span<const std::uint8_t>& in) {
    if (in.size() < 3) return {};
    std::size_t n = in[0] | in[1] << 8 | static_cast<std::size_t>(in[2]) << 16;
    in = in.subspan(3);
    n = in.empty() ? 0 : n % (in.size() + 1);
    std::vector<std::uint8_t> out(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
    in = in.subspan(n);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zor::test::TempDir dir;
    zor::test::MemorySettingsStore store;
    std::span<const std::uint8_t> in(data, size);

    std::vector<std::uint8_t> group = Take(in);
    {
        // File slots are fuzzed too, inside the fuzzer's folder.
        std::vector<std::uint8_t> whole(group);
        whole.resize(sizeof(zor::TProfileSettingGroup));
        auto record = std::make_unique<zor::TProfileSettingGroup>();
        std::memcpy(record.get(), whole.data(), whole.size());
        for (auto& item : record->ProfileSettingList) {
            zor::test::ConfineFileSlot(item, dir.Path(), item.FilePath[0]);
        }
        std::memcpy(whole.data(), record.get(), whole.size());
        std::copy_n(whole.begin(), std::min(group.size(), whole.size()), group.begin());
    }
    store.Put(kKey, "ProfileSettingGroup.pfd", group);
    store.Put(kKey, "allsettings.pfd", Take(in));
    for (int n = 1; n <= zor::kProfileCount; ++n) {
        store.Put(kKey, "QELProfile" + std::to_string(n) + ".pfd", Take(in));
    }

    const zor::test::FixedFolders folders(dir.Path() / "Documents", dir.Path() / "registry");
    const zor::test::FixedClock clock(std::chrono::system_clock::time_point{});
    const zor::IniFile config;
    auto dm = std::make_unique<zor::TDM>(zor::TDMServices{store, folders, clock, config});
    (void)dm->GetAllProfilesMacroIndexList();
    (void)dm->SwitchToProfileGroup(1);
    dm->RestoreAllProfileInfoToDefault();
    dm->SaveBackAllProfileInfoToRegistry();
    return 0;
}
