#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"
#include "profile/profile_records.h"
#include "profile/shared_types.h"
#include "profile/tui_profile.h"

namespace zor {

// The operating-system services the profile manager works on; both programs and zorctl pass
// the real ones, tests pass their own.
struct TDMServices {
    ISettingsStore& store;
    const IUserFolders& folders;
    const IClock& clock;
    const IniFile& config;  // the program's config.ini
};

// Value names and defaults of the stored bookkeeping records.
inline constexpr const char* kAllSettingsValueName = "allsettings.pfd";
inline constexpr const char* kProfileSettingGroupValueName = "ProfileSettingGroup.pfd";
inline constexpr const char* kRecordMacroValueName = "RecordRPROFILE.pfd";
inline constexpr const char* kDefaultGameValueName = "K3600ProfileDef.pfd";
inline constexpr const char* kTestProfileValueName = "K3600ProfileTest.pfd";
inline constexpr const char* kProfileIDValueName = "ProfileID";
inline constexpr const char* kMacroDatabaseFileName = "MacroSet.MSDB";

// How the manager may use the store while it loads.
enum class StoreUse : std::uint8_t {
    // A missing bookkeeping record or profile file is restored to factory values and saved, as
    // a first start does (the programs, and zorctl's commands that change the settings).
    ReadWrite,
    // Nothing is written and no folder is made: whatever is missing or unreadable stands in
    // memory as factory values (zorctl's commands that only read).
    ReadOnly,
};

// A stored record that is there but could not be read. Factory values stand in for it in
// memory; a stored profile is kept as it is until that profile is saved.
struct UnreadableRecord {
    std::string what;    // "PROFILE3", or the name of the bookkeeping value
    std::string reason;  // names the file and what is wrong with it
};

// One line for the user: which record, why, and that factory values stand in for it.
[[nodiscard]] std::string DescribeUnreadableRecord(const UnreadableRecord& record);

// The profile manager: owns the five profile slots with their stores, the working copy of the
// current profile that every page edits, the bookkeeping records and the config.ini options.
// Construction runs the start-up sequence and never throws for what it finds stored. Stored
// records are outside input: a value or file of another size than its record is unreadable, and
// indices read from them are checked before use and fall back to factory values.
class TDM {
public:
    explicit TDM(const TDMServices& services, StoreUse use = StoreUse::ReadWrite);
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;
    // Reads everything again as the start-up does, after another program changed the store.
    void ReloadFromStore() { DataModuleCreate(); }

    // What the last load (the start-up or ReloadFromStore) found stored but could not read, in
    // the order it was read; empty when everything was read or simply missing.
    std::vector<UnreadableRecord> FUnreadableRecords;

    TALLGAMESINFO FAllProfileSettingInfo{};
    std::array<TuiProfile*, 6> FProfileGroup{};
    std::array<bool, kProfileCount> FProfileChanged{};
    TProfileSettingGroup FProfileSettingGroup{};
    std::int32_t FProfileGroupIndex = 0;
    std::int32_t FProfileIndex = 0;
    TMouseProfileInfo FCurrentProfileInfo{};
    TOtherConfig FOtherConfig{};
    // The "HelpFiles" section of config.ini as name=value pairs (FOtherConfig.HelpFile's list).
    std::vector<std::pair<std::string, std::string>> FHelpFiles;
    TMouseProfileInfo FDefaultProfileInfo{};
    TMouseProfileInfo FTestProfileInfo{};
    TMACROKEYINFO FRecordMacroInfo{};
    TOptionsFromConfigFile FOptionsFromConfigFile;
    // The HID collection every transport call is made for.
    USAGE_AND_PAGE FUsageAndPage{};

    TuiProfile uiProfileAllSettingInfo;
    TuiProfile uiProfileSettingGroup;
    TuiProfile uiProfileGame1;
    TuiProfile uiProfileGame2;
    TuiProfile uiProfileGame3;
    TuiProfile uiProfileGame4;
    TuiProfile uiProfileGame5;
    TuiProfile uiProfileDefaultGame;
    TuiProfile uiProfileTest;
    TuiProfile uiProfileRecordMacroInfo;

    // Bookkeeping records.
    void LoadProfileGroupSettingInfoFromRegistry();
    void LoadAllProfileInfoFromRegistry();
    void SaveBackAllProfileSettingInfo();
    void SaveBackToProfileGroupSettingInfo();
    void SaveProfileGroupSettingInfoToRegistry();
    void RestoreProfileSettingGroupToDefault();
    void SaveBackRecordMacroInfoToRegistry(const TMACROKEYINFO& macro);
    void LoadRecordMacroInfoFromRegistry();

    // Profile slots.
    [[nodiscard]] static bool IsProfileIndexInRange(std::int32_t index);
    [[nodiscard]] static bool IsProfileGroupIndexInRange(std::int32_t index);
    bool SwitchToProfile(std::int32_t index);
    bool SwitchToProfileGroup(std::int32_t group);
    bool ReadProfileInfo(TMouseProfileInfo& info, std::int32_t index) const;
    bool ReadCurrentProfileInfo();
    void SaveBackToCurrentProfileInfo();
    bool SaveBackToProfileInfo(const TMouseProfileInfo& info, std::int32_t index);
    void SaveCurrentProfileInfoToRegistry();
    bool SaveProfileInfoToRegistry(std::int32_t index);
    void SaveBackAllProfileInfo();
    void SaveBackAllProfileInfoToRegistry();
    void SaveBackAllProfileInfoToFile();
    bool SaveCurrentProfileInfoToFile(const std::string& file);
    bool SaveCurrentProfileInfoToFile();
    bool LoadCurrentProfileInfoFromFile(const std::string& file);
    bool LoadCurrentProfileInfoFromRegistry();
    bool LoadProfileInfoFromRegistry(std::int32_t index);
    void ChangeCurrentProfileFileNameAndPath(const std::string& file);
    void SetProfileChanged(std::int32_t index, bool changed);
    [[nodiscard]] bool IsProfileChanged(std::int32_t index) const;
    [[nodiscard]] std::vector<std::int32_t> GetAllProfilesMacroIndexList() const;
    // Both create the folders on the way; a folder that cannot be created throws
    // std::filesystem::filesystem_error.
    [[nodiscard]] std::string GetPersonalDocumentProfilePath() const;
    [[nodiscard]] std::string GetPersonalDocumentMacroDatabasePath() const;
    // The same paths without making any folder.
    [[nodiscard]] std::string ProfileFolderAsItIs() const;
    [[nodiscard]] std::string MacroDatabaseFileAsItIs() const;
    // Whether the manager may write the store while it loads.
    [[nodiscard]] StoreUse Use() const { return use_; }

    // Factory defaults.
    void RestoreCurrentProfileInfoToDefault();
    void RestoreAllProfileInfoToDefault();
    bool RestoreProfileInfoToDefault(std::int32_t index);
    bool RestoreProfileGroupToDefault(std::int32_t group);
    void RestoreToDefaultCPISetting();
    void RestoreToDefaultLightAndReportAdvancedSetting();
    void InitTestDefaultValue();

    // The services it was made with, for records kept beside the profiles.
    [[nodiscard]] ISettingsStore& Store() const { return store_; }
    [[nodiscard]] const IUserFolders& Folders() const { return folders_; }

    // The settings key all values live in.
    [[nodiscard]] const std::string& RegistryKeyPath() const {
        return FOptionsFromConfigFile.ProfileRegFolder;
    }

    // Store event handlers that fill a stream with factory values.
    void uiProfileAllSettingInfoRestoreToDefault(TuiProfile::Stream& stream) const;
    void uiProfileSettingGroupRestoreToDefault(TuiProfile::Stream& stream) const;
    void uiProfileGame1RestoreToDefault(TuiProfile::Stream& stream) const;
    void uiProfileGame2RestoreToDefault(TuiProfile::Stream& stream) const;
    void uiProfileGame3RestoreToDefault(TuiProfile::Stream& stream) const;
    void uiProfileGame4RestoreToDefault(TuiProfile::Stream& stream) const;
    void uiProfileGame5RestoreToDefault(TuiProfile::Stream& stream) const;
    void uiProfileTestRestoreToDefault(TuiProfile::Stream& stream) const;

private:
    void DataModuleCreate();
    void ReadConfigFile();
    void ConfigureStore(TuiProfile& store, const std::string& valueName,
                        std::size_t recordSize) const;
    void LoadSlotAtStartup(std::int32_t slot);
    // A damaged file is noted and kept; a missing one is made with factory values.
    void LoadFileSlotAtStartup(TuiProfile& store, const std::string& storedFolder,
                               std::int32_t slot);
    // Loads a bookkeeping store; a missing or unreadable value is restored (and saved unless
    // the store is only read).
    void LoadOrRestoreAndSave(TuiProfile& store);
    // LoadStreamFromRegistry; a value that is there but unreadable is noted as `what`.
    [[nodiscard]] bool LoadFromRegistryNoting(TuiProfile& store, const std::string& what);
    // The profile folder in the documents folder, made only when the store may be written.
    [[nodiscard]] std::string DocumentProfileFolder() const;
    void SanitizeProfileSettingGroup();
    void RestoreGameProfile(TuiProfile::Stream& stream, int slot) const;
    [[nodiscard]] TuiProfile& Slot(std::int32_t index) const;
    [[nodiscard]] double Now() const;

    // Where the profile restore handlers build their record: a fresh one per restore cost more
    // than the restore. Every use overwrites it whole first.
    mutable TMouseProfileInfo FRestoreScratch;
    StoreUse use_;
    ISettingsStore& store_;
    const IUserFolders& folders_;
    const IClock& clock_;
    const IniFile& config_;
};

}  // namespace zor
