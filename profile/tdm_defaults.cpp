// Factory-default handlers of the profile manager's stores and the restore operations.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/private_folders.h"
#include "profile/factory_defaults.h"
#include "profile/tdm.h"

namespace zor {

namespace {

// Runs `fill` on the stream's image of a T, built in `record`, which the caller may reuse as
// everything it held is replaced first. A stream shorter than the record (a short stored value)
// is first grown with zeros so no handler writes past its memory.
template <typename T, typename Fill>
void FillStreamRecord(TuiProfile::Stream& stream, T& record, Fill fill) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
    const std::size_t kept = std::min(stream.size(), sizeof(T));
    if (kept > 0) std::memcpy(bytes, stream.data(), kept);
    std::memset(bytes + kept, 0, sizeof(T) - kept);
    fill(record);
    if (stream.size() < sizeof(T)) stream.resize(sizeof(T));
    std::memcpy(stream.data(), bytes, sizeof(T));
}

}  // namespace

void TDM::RestoreGameProfile(TuiProfile::Stream& stream, int slot) const {
    FillStreamRecord(stream, FRestoreScratch,
                     [&](TMouseProfileInfo& info) { FillGameProfileDefaults(info, slot, Now()); });
}

void TDM::uiProfileAllSettingInfoRestoreToDefault(TuiProfile::Stream& stream) const {
    FillStreamRecord(stream, *std::make_unique_for_overwrite<TALLGAMESINFO>(),
                     [](TALLGAMESINFO& info) { FillAllSettingsDefaults(info); });
}

void TDM::uiProfileSettingGroupRestoreToDefault(TuiProfile::Stream& stream) const {
    // A manager that only reads makes no folder.
    const std::string profileFolder = DocumentProfileFolder();
    for (int n = 1; n <= kProfileCount && use_ == StoreUse::ReadWrite; ++n) {
        MakePrivateFoldersOrThrow(SlotMacroFolder(profileFolder, FOptionsFromConfigFile, n));
    }
    FillStreamRecord(stream, *std::make_unique_for_overwrite<TProfileSettingGroup>(),
                     [&](TProfileSettingGroup& group) {
                         FillProfileSettingGroupDefaults(group, FOptionsFromConfigFile,
                                                         profileFolder);
                     });
}

void TDM::uiProfileGame1RestoreToDefault(TuiProfile::Stream& stream) const {
    RestoreGameProfile(stream, 0);
}

void TDM::uiProfileGame2RestoreToDefault(TuiProfile::Stream& stream) const {
    RestoreGameProfile(stream, 1);
}

void TDM::uiProfileGame3RestoreToDefault(TuiProfile::Stream& stream) const {
    RestoreGameProfile(stream, 2);
}

void TDM::uiProfileGame4RestoreToDefault(TuiProfile::Stream& stream) const {
    RestoreGameProfile(stream, 3);
}

void TDM::uiProfileGame5RestoreToDefault(TuiProfile::Stream& stream) const {
    RestoreGameProfile(stream, 4);
}

void TDM::uiProfileTestRestoreToDefault(TuiProfile::Stream& stream) const {
    if (stream.empty()) return;
    FillStreamRecord(stream, FRestoreScratch,
                     [&](TMouseProfileInfo& info) { FillTestProfileDefaults(info, Now()); });
}

void TDM::RestoreCurrentProfileInfoToDefault() {
    TuiProfile& store = Slot(FProfileIndex);
    store.RestoreToDefault();
    store.ReadRecord(FCurrentProfileInfo);
    SetProfileChanged(FProfileIndex, true);
}

void TDM::RestoreAllProfileInfoToDefault() {
    for (std::int32_t slot = 0; slot < kProfileCount; ++slot) {
        Slot(slot).RestoreToDefault();
        SetProfileChanged(slot, true);
    }
    ReadCurrentProfileInfo();
}

bool TDM::RestoreProfileInfoToDefault(std::int32_t index) {
    if (!IsProfileIndexInRange(index)) return false;
    Slot(index).RestoreToDefault();
    SetProfileChanged(index, true);
    return true;
}

bool TDM::RestoreProfileGroupToDefault(std::int32_t group) {
    if (!IsProfileGroupIndexInRange(group)) return false;
    const std::int32_t slot = FProfileSettingGroup.ProfileIndexOfProfileGroup[group];
    if (!IsProfileIndexInRange(slot)) return true;  // sanitized at load; a later edit may not be
    if (slot == FProfileIndex) {
        RestoreCurrentProfileInfoToDefault();
    } else {
        Slot(slot).RestoreToDefault();
    }
    return true;
}

void TDM::RestoreToDefaultCPISetting() {
    RestoreCpiDefaults(FCurrentProfileInfo);
}

void TDM::RestoreToDefaultLightAndReportAdvancedSetting() {
    RestoreLightAndReportDefaults(FCurrentProfileInfo);
}

void TDM::InitTestDefaultValue() {
    ConfigureStore(uiProfileTest, kTestProfileValueName, sizeof(TMouseProfileInfo));
    ConfigureStore(uiProfileDefaultGame, kDefaultGameValueName, sizeof(TMouseProfileInfo));
    uiProfileTest.WriteRecord(FTestProfileInfo);
    uiProfileDefaultGame.WriteRecord(FDefaultProfileInfo);
    uiProfileTest.RestoreToDefault();
    uiProfileDefaultGame.RestoreToDefault();
    uiProfileTest.ReadRecord(FTestProfileInfo);
    uiProfileDefaultGame.ReadRecord(FDefaultProfileInfo);
}

}  // namespace zor
