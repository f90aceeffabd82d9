/*
 * Loads, switches, edits and saves the mouse profiles, with a working copy of the current one
 * beside a store per slot. Data moves in two steps: ReadRecord and WriteRecord copy between a
 * record in memory and a store's stream, and the store's load and save calls move that stream from
 * or to the registry or a file. Start-up has a fixed order, options, then bookkeeping records,
 * then slots, because each step uses names or indices set by an earlier one. FProfileIndex picks
 * the slot for the current-profile methods, so it must be in range before they run.
 */
#include "profile/tdm.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/ole_date.h"
#include "platform/private_folders.h"
#include "profile/factory_defaults.h"
#include "profile/function_table.h"
#include "profile/wide_text.h"

namespace zor {

namespace fs = std::filesystem;

namespace {

// One field of a stored record, read as ReadRecord would show it (zero where the stream is
// short) without copying the whole record.
template <typename F>
F RecordField(const TuiProfile::Stream& stream, std::size_t offset) {
    // Starting from zero gives a field cut off by the end of the stream defined contents: a 2-byte
    // field at offset 9 of a 10-byte stream gets one stored byte and one zero. The offset test
    // also keeps the subtraction from wrapping around.
    F field{};
    if (offset < stream.size()) {
        std::memcpy(&field, stream.data() + offset, std::min(sizeof(F), stream.size() - offset));
    }
    return field;
}

}  // namespace

std::string DescribeUnreadableRecord(const UnreadableRecord& record) {
    return record.what + " could not be read (" + record.reason +
           "); factory values stand in for it until it is saved";
}

// The stores take services.store and not store_, which is declared after them and is not bound yet
// when they are built. The services are held by reference, so they must outlive the manager.
TDM::TDM(const TDMServices& services, StoreUse use)
    : uiProfileAllSettingInfo(services.store),
      uiProfileSettingGroup(services.store),
      uiProfileGame1(services.store),
      uiProfileGame2(services.store),
      uiProfileGame3(services.store),
      uiProfileGame4(services.store),
      uiProfileGame5(services.store),
      uiProfileDefaultGame(services.store),
      uiProfileTest(services.store),
      uiProfileRecordMacroInfo(services.store),
      use_(use),
      store_(services.store),
      folders_(services.folders),
      clock_(services.clock),
      config_(services.config) {
    using Stream = TuiProfile::Stream;
    // The restore handlers have to be in place before DataModuleCreate, whose loading already
    // calls RestoreToDefault for missing records. They capture this, which stays valid because the
    // manager can be neither copied nor moved.
    uiProfileAllSettingInfo.OnRestoreToDefault = [this](Stream& s) {
        uiProfileAllSettingInfoRestoreToDefault(s);
    };
    uiProfileSettingGroup.OnRestoreToDefault = [this](Stream& s) {
        uiProfileSettingGroupRestoreToDefault(s);
    };
    uiProfileGame1.OnRestoreToDefault = [this](Stream& s) { uiProfileGame1RestoreToDefault(s); };
    uiProfileGame2.OnRestoreToDefault = [this](Stream& s) { uiProfileGame2RestoreToDefault(s); };
    uiProfileGame3.OnRestoreToDefault = [this](Stream& s) { uiProfileGame3RestoreToDefault(s); };
    uiProfileGame4.OnRestoreToDefault = [this](Stream& s) { uiProfileGame4RestoreToDefault(s); };
    uiProfileGame5.OnRestoreToDefault = [this](Stream& s) { uiProfileGame5RestoreToDefault(s); };
    // Shares the first slot's factory values and has no handler method of its own.
    uiProfileDefaultGame.OnRestoreToDefault = [this](Stream& s) {
        uiProfileGame1RestoreToDefault(s);
    };
    uiProfileTest.OnRestoreToDefault = [this](Stream& s) { uiProfileTestRestoreToDefault(s); };
    DataModuleCreate();
}

double TDM::Now() const {
    return ToOleDate(clock_.Now());
}

// Works only after DataModuleCreate has filled FProfileGroup. The result can be changed even
// though the method is const, because the array holds plain pointers.
TuiProfile& TDM::Slot(std::int32_t index) const {
    if (!IsProfileIndexInRange(index)) throw std::out_of_range("profile slot out of range");
    return *FProfileGroup[static_cast<std::size_t>(index)];
}

// Has to run before any ConfigureStore call, which takes the key path from the options set here.
void TDM::ReadConfigFile() {
    constexpr std::string_view kOptions = "options";
    FOptionsFromConfigFile.ProfileRegFolder =
        "software\\" + config_.ReadString(kOptions, "ProfileRegFolder", "software\\vivozururi");
    FOptionsFromConfigFile.ProfileFolder =
        config_.ReadString(kOptions, "profileFolder", "QELProfile");
    FOptionsFromConfigFile.ProfileNamePrefix =
        config_.ReadString(kOptions, "profilePrefix", "QELProfile");
    FOptionsFromConfigFile.ProfileMacroFolder =
        config_.ReadString(kOptions, "profileMacroFolder", "MacroDB");
    FOtherConfig.Nologo = config_.ReadInteger("OtherConfig", "NoLogo", 0);
    FHelpFiles = config_.ReadSectionValues("HelpFiles");
}

// Stores set up here share one root and key, so the value name alone tells their records apart.
void TDM::ConfigureStore(TuiProfile& store, const std::string& valueName,
                         std::size_t recordSize) const {
    store.SetRootKey(RegRoot::CurrentUser);
    store.SetRecordSize(recordSize);
    store.SetFileName(valueName);
    store.SetKeyPath(FOptionsFromConfigFile.ProfileRegFolder);
}

// Runs at construction and again on ReloadFromStore, where slot edits that were not saved give way
// to what is stored, or to factory values where nothing can be read.
void TDM::DataModuleCreate() {
    FUnreadableRecords.clear();
    ReadConfigFile();
    FUsageAndPage = VENDOR_USAGE_AND_PAGE;
    FProfileGroupIndex = 0;

    ConfigureStore(uiProfileSettingGroup, kProfileSettingGroupValueName,
                   sizeof(TProfileSettingGroup));
    uiProfileSettingGroup.WriteRecord(TProfileSettingGroup{});
    LoadProfileGroupSettingInfoFromRegistry();

    ConfigureStore(uiProfileAllSettingInfo, kAllSettingsValueName, sizeof(TALLGAMESINFO));
    uiProfileAllSettingInfo.WriteRecord(FAllProfileSettingInfo);
    LoadAllProfileInfoFromRegistry();
    ConfigureStore(uiProfileRecordMacroInfo, kRecordMacroValueName, sizeof(TMACROKEYINFO));
    // This record is only seeded from memory here; its stored value is read when
    // LoadRecordMacroInfoFromRegistry is called.
    uiProfileRecordMacroInfo.WriteRecord(FRecordMacroInfo);

    // Slot reads this array, so it must be filled before the loop below. The last entry is null
    // and lies past the indices Slot accepts.
    FProfileGroup = {&uiProfileGame1, &uiProfileGame2, &uiProfileGame3,
                     &uiProfileGame4, &uiProfileGame5, nullptr};
    // Every slot is loaded before the switch, which copies the chosen slot's stream into the
    // working copy. CurrentGame wins over the group's profile: with 3 stored there and 1 from the
    // group, slot 3 becomes current.
    for (std::int32_t slot = 0; slot < kProfileCount; ++slot) LoadSlotAtStartup(slot);

    // A stored game out of range keeps the group's profile, which is already checked.
    if (!SwitchToProfile(FAllProfileSettingInfo.CurrentGame)) SwitchToProfile(FProfileIndex);
}

void TDM::LoadSlotAtStartup(std::int32_t slot) {
    const TProfileSettingItem& item = FProfileSettingGroup.ProfileSettingList[slot];
    TuiProfile& store = Slot(slot);
    // One stored name serves twice: as the registry value name and, for a slot kept in a file, as
    // the file name inside its folder.
    ConfigureStore(store, ReadWideTextUtf8(item.FileName), sizeof(TMouseProfileInfo));
    const std::string filePath = ReadWideTextUtf8(item.FilePath);
    store.SetFilePath(filePath);

    // UseFile picks the source: 0 is the registry, 1 a file, and other values get factory
    // settings. Notes count slots from one, so slot 2 is reported as PROFILE3.
    if (item.UseFile == 0) {
        // A value of the wrong type or size counts as unreadable; it stays stored as it is.
        const bool loaded = LoadFromRegistryNoting(store, "PROFILE" + std::to_string(slot + 1));
        // A stored value replaces the stream whole: only a slot without one is zeroed first.
        if (!loaded) {
            // These factory values stay in memory even in read-write mode, unlike those for a
            // missing profile file, which are saved at once.
            store.WriteZeros(sizeof(TMouseProfileInfo));
            store.RestoreToDefault();
        }
        return;
    }
    store.WriteZeros(sizeof(TMouseProfileInfo));
    if (item.UseFile == 1) {
        LoadFileSlotAtStartup(store, filePath, slot);
    } else {
        // A slot kind nobody knows: factory values in memory rather than an empty record that
        // the next apply would write into the mouse. What is stored stays untouched.
        store.RestoreToDefault();
    }
}

void TDM::LoadFileSlotAtStartup(TuiProfile& store, const std::string& storedFolder,
                                std::int32_t slot) {
    // Edits are saved to the store's folder, so the slot must read from that same folder: an
    // empty one means the profile folder and a missing one is made. A folder that cannot be
    // made is not taken, and every later save of the slot reports it.
    std::string folder = storedFolder;
    try {
        // DocumentProfileFolder makes the folder itself when writing is allowed, so only a stored
        // folder needs the second branch. In read-only mode a stored folder is used as it stands,
        // whether or not it exists.
        if (folder.empty()) {
            folder = DocumentProfileFolder();
        } else if (use_ == StoreUse::ReadWrite) {
            MakePrivateFoldersOrThrow(folder);
        }
    } catch (const std::system_error&) {
        folder.clear();
    }
    store.SetFilePath(folder);

    bool loaded = false;
    bool there = false;
    const std::string file = IncludeTrailingSlash(store.FilePath()) + store.FileName();
    try {
        loaded = store.LoadStreamFromFile();
        std::error_code error;
        // A failed load does not say why, so the file's status separates a missing file from one
        // that is there but unusable. A default file_status has no known type and exists() answers
        // false for it, so an empty folder is never noted as damaged.
        const fs::file_status status =
            store.FilePath().empty() ? fs::file_status() : fs::status(file, error);
        there = !loaded && fs::exists(status);
        if (there) {
            FUnreadableRecords.push_back({"PROFILE" + std::to_string(slot + 1),
                                          fs::is_regular_file(status)
                                              ? file + ": not the size of a profile (" +
                                                    std::to_string(sizeof(TMouseProfileInfo)) +
                                                    " bytes)"
                                              : "not a regular file: " + file});
        }
    } catch (const std::system_error& error) {
        // An error while reading counts as a file that is there, which keeps the save below from
        // replacing it with factory values.
        there = true;
        FUnreadableRecords.push_back({"PROFILE" + std::to_string(slot + 1), error.what()});
    }
    if (loaded) return;
    store.RestoreToDefault();
    // A damaged file stays as it is until the profile is saved; only a missing one is made.
    if (there || use_ == StoreUse::ReadOnly) return;
    try {
        (void)store.SaveStreamToFile();
    } catch (const std::system_error&) {
        // The defaults stay in memory; the next save reports the fault.
    }
}

bool TDM::LoadFromRegistryNoting(TuiProfile& store, const std::string& what) {
    // Loading opens the key as it would for a save, making it; a manager that only reads looks.
    if (use_ == StoreUse::ReadOnly && !store_.KeyExists(store.RootKey(), store.KeyPath())) {
        // Without the key nothing can be stored, so this is a plain miss and no note is made.
        return false;
    }
    try {
        if (store.LoadStreamFromRegistry()) return true;
        // Missing, or there with another size than the record's.
        const auto data = store_.ReadBinary(store.RootKey(), store.KeyPath(), store.FileName());
        // The second read is what separates the two cases, and only a value that exists is noted.
        // For a 120-byte record, a stored value of 100 bytes gives a reason ending in "100 bytes
        // where the record has 120".
        if (data) {
            FUnreadableRecords.push_back(
                {what, store_.ValueLocation(store.RootKey(), store.KeyPath(), store.FileName()) +
                           ": " + std::to_string(data->size()) + " bytes where the record has " +
                           std::to_string(store.RecordSize())});
        }
    } catch (const RegistryError& error) {
        FUnreadableRecords.push_back({what, error.what()});
    }
    // Missing and unreadable values look alike to the caller, which falls back to factory values
    // for both; the difference is kept only in FUnreadableRecords.
    return false;
}

// In read-write mode an unreadable bookkeeping value is noted and then overwritten, whereas
// LoadSlotAtStartup leaves an unreadable profile as stored.
void TDM::LoadOrRestoreAndSave(TuiProfile& store) {
    if (LoadFromRegistryNoting(store, store.FileName())) return;
    store.RestoreToDefault();
    if (use_ == StoreUse::ReadWrite) (void)store.SaveStreamToRegistry();
}

// Each index is checked on its own, so one bad entry does not cost the others. Only the copy in
// memory is corrected: a current group of -1 becomes 0 here, while the registry keeps -1 until the
// record is saved again.
void TDM::SanitizeProfileSettingGroup() {
    TProfileSettingGroup& g = FProfileSettingGroup;
    if (!IsProfileGroupIndexInRange(g.CurrentProfileGroup)) g.CurrentProfileGroup = 0;
    for (int group = 0; group < kProfileGroupCount; ++group) {
        if (!IsProfileIndexInRange(g.ProfileIndexOfProfileGroup[group])) {
            g.ProfileIndexOfProfileGroup[group] = FactoryProfileIndexOfGroup(group);
        }
    }
}

void TDM::LoadProfileGroupSettingInfoFromRegistry() {
    LoadOrRestoreAndSave(uiProfileSettingGroup);
    uiProfileSettingGroup.ReadRecord(FProfileSettingGroup);
    // Must come between reading the record and the lines below, which use the current group as an
    // array subscript.
    SanitizeProfileSettingGroup();
    FProfileGroupIndex = FProfileSettingGroup.CurrentProfileGroup;
    FProfileIndex = FProfileSettingGroup.ProfileIndexOfProfileGroup[FProfileGroupIndex];
}

void TDM::LoadAllProfileInfoFromRegistry() {
    LoadOrRestoreAndSave(uiProfileAllSettingInfo);
    // CurrentGame is taken over unchecked; DataModuleCreate hands it to SwitchToProfile, which
    // refuses an index out of range.
    uiProfileAllSettingInfo.ReadRecord(FAllProfileSettingInfo);
}

void TDM::SaveBackAllProfileSettingInfo() {
    // Taken afresh from FProfileIndex, so the saved game matches the current slot even if the
    // index was set directly. The narrowing loses nothing while the index is a valid slot.
    FAllProfileSettingInfo.CurrentGame = static_cast<std::uint16_t>(FProfileIndex);
    uiProfileAllSettingInfo.WriteRecord(FAllProfileSettingInfo);
    (void)uiProfileAllSettingInfo.SaveStreamToRegistry();
}

// Stops at the stream; SaveProfileGroupSettingInfoToRegistry carries it on to the registry.
void TDM::SaveBackToProfileGroupSettingInfo() {
    uiProfileSettingGroup.WriteRecord(FProfileSettingGroup);
}

void TDM::SaveProfileGroupSettingInfoToRegistry() {
    SaveBackToProfileGroupSettingInfo();
    (void)uiProfileSettingGroup.SaveStreamToRegistry();
}

// FProfileSettingGroup is not refreshed here. It keeps its old values until
// LoadProfileGroupSettingInfoFromRegistry or a reload reads the record back.
void TDM::RestoreProfileSettingGroupToDefault() {
    uiProfileSettingGroup.RestoreToDefault();
    (void)uiProfileSettingGroup.SaveStreamToRegistry();
}

// Goes through the stream without touching FRecordMacroInfo, which takes over the macro at the
// next LoadRecordMacroInfoFromRegistry.
void TDM::SaveBackRecordMacroInfoToRegistry(const TMACROKEYINFO& macro) {
    uiProfileRecordMacroInfo.WriteRecord(macro);
    (void)uiProfileRecordMacroInfo.SaveStreamToRegistry();
}

void TDM::LoadRecordMacroInfoFromRegistry() {
    try {
        (void)uiProfileRecordMacroInfo.LoadStreamFromRegistry();
    } catch (const RegistryError&) {
        // Kept as it was, like a missing value.
    }
    uiProfileRecordMacroInfo.ReadRecord(FRecordMacroInfo);
}

bool TDM::IsProfileIndexInRange(std::int32_t index) {
    return index >= 0 && index < kProfileCount;
}

bool TDM::IsProfileGroupIndexInRange(std::int32_t index) {
    return index >= 0 && index < kProfileGroupCount;
}

// A bad index changes nothing. A good one replaces the working copy, so edits not yet put back
// with SaveBackToCurrentProfileInfo are lost. The new choice lives in memory until
// SaveBackAllProfileSettingInfo stores it.
bool TDM::SwitchToProfile(std::int32_t index) {
    if (!IsProfileIndexInRange(index)) return false;
    FProfileIndex = index;
    Slot(index).ReadRecord(FCurrentProfileInfo);
    FAllProfileSettingInfo.CurrentGame = static_cast<std::uint16_t>(index);
    return true;
}

bool TDM::SwitchToProfileGroup(std::int32_t group) {
    if (!IsProfileGroupIndexInRange(group)) return false;
    FProfileSettingGroup.CurrentProfileGroup = group;
    FProfileGroupIndex = group;
    FProfileIndex = FProfileSettingGroup.ProfileIndexOfProfileGroup[group];
    // Checked again because FProfileSettingGroup is public and can change after the check at load
    // time. A group holding profile 9 switches to its factory profile, while the record itself
    // keeps the 9.
    if (!IsProfileIndexInRange(FProfileIndex)) FProfileIndex = FactoryProfileIndexOfGroup(group);
    SwitchToProfile(FProfileIndex);
    return true;
}

// Reads the slot's stream, so for the current slot it does not show edits that exist only in
// FCurrentProfileInfo. On false, info is left as it was.
bool TDM::ReadProfileInfo(TMouseProfileInfo& info, std::int32_t index) const {
    if (!IsProfileIndexInRange(index)) return false;
    Slot(index).ReadRecord(info);
    return true;
}

// Drops edits in the working copy by copying the slot over it. An FProfileIndex out of range
// throws from Slot and does not return false.
bool TDM::ReadCurrentProfileInfo() {
    Slot(FProfileIndex).ReadRecord(FCurrentProfileInfo);
    return true;
}

void TDM::SaveBackToCurrentProfileInfo() {
    Slot(FProfileIndex).WriteRecord(FCurrentProfileInfo);
    SetProfileChanged(FProfileIndex, true);
}

// Sets no changed flag and leaves FCurrentProfileInfo alone. If index is the current slot, a later
// SaveBackToCurrentProfileInfo overwrites info unless ReadCurrentProfileInfo is called first.
bool TDM::SaveBackToProfileInfo(const TMouseProfileInfo& info, std::int32_t index) {
    if (!IsProfileIndexInRange(index)) return false;
    Slot(index).WriteRecord(info);
    return true;
}

// The registry save writes the stream, so the working copy has to go there first. The changed flag
// set on the way stays set.
void TDM::SaveCurrentProfileInfoToRegistry() {
    SaveBackToCurrentProfileInfo();
    (void)Slot(FProfileIndex).SaveStreamToRegistry();
}

// True says only that the index was valid; the store's own result is not passed on.
bool TDM::SaveProfileInfoToRegistry(std::int32_t index) {
    if (!IsProfileIndexInRange(index)) return false;
    (void)Slot(index).SaveStreamToRegistry();
    return true;
}

void TDM::SaveBackAllProfileInfo() {
    SaveBackAllProfileInfoToRegistry();
}

// Saves the streams as they are, so edits in the working copy need SaveBackToCurrentProfileInfo
// first. UseFile is not looked at: slots kept in files are written to the registry too.
void TDM::SaveBackAllProfileInfoToRegistry() {
    for (std::int32_t slot = 0; slot < kProfileCount; ++slot) {
        (void)Slot(slot).SaveStreamToRegistry();
    }
}

void TDM::SaveBackAllProfileInfoToFile() {
    for (std::int32_t slot = 0; slot < kProfileCount; ++slot) {
        (void)Slot(slot).SaveStreamToFile();  // an empty folder is skipped by the store
    }
}

// Neither overload puts the working copy into the stream first, as
// SaveCurrentProfileInfoToRegistry does; the caller has to call SaveBackToCurrentProfileInfo
// before it.
bool TDM::SaveCurrentProfileInfoToFile(const std::string& file) {
    return Slot(FProfileIndex).SaveStreamToFile(file);
}

bool TDM::SaveCurrentProfileInfoToFile() {
    return Slot(FProfileIndex).SaveStreamToFile();
}

bool TDM::LoadCurrentProfileInfoFromFile(const std::string& file) {
    TuiProfile& store = Slot(FProfileIndex);
    const bool loaded = store.LoadStreamFromFile(file);
    // Runs after a load that returned false as well, so the working copy then goes back to what
    // the slot's stream holds and its pending edits are gone.
    store.ReadRecord(FCurrentProfileInfo);
    return loaded;
}

// A value of the wrong type ends as false, like a missing one, and is not added to
// FUnreadableRecords, which describes only the last full load.
bool TDM::LoadCurrentProfileInfoFromRegistry() {
    TuiProfile& store = Slot(FProfileIndex);
    bool loaded = false;
    try {
        loaded = store.LoadStreamFromRegistry();
    } catch (const RegistryError&) {
        loaded = false;
    }
    store.ReadRecord(FCurrentProfileInfo);
    return loaded;
}

// Fills the slot's stream only; for the current slot, ReadCurrentProfileInfo must follow to bring
// the result into the working copy.
bool TDM::LoadProfileInfoFromRegistry(std::int32_t index) {
    if (!IsProfileIndexInRange(index)) return false;
    try {
        return Slot(index).LoadStreamFromRegistry();
    } catch (const RegistryError&) {
        return false;
    }
}

// Changes the group record and the slot's store in memory only. The next start finds the new name
// and folder only after SaveProfileGroupSettingInfoToRegistry; UseFile stays as it was.
void TDM::ChangeCurrentProfileFileNameAndPath(const std::string& file) {
    TuiProfile& store = Slot(FProfileIndex);
    const std::string folder = ExtractFilePath(file);
    TProfileSettingItem& item = FProfileSettingGroup.ProfileSettingList[FProfileIndex];
    WriteWideTextUtf8(item.FileName, ExtractFileName(file));
    WriteWideTextUtf8(item.FilePath, folder);
    // The value is saved under the store's name and looked up under the record's at the next
    // start: both must be the name as the record keeps it.
    store.SetFileName(ReadWideTextUtf8(item.FileName));
    store.SetFilePath(folder);
}

void TDM::SetProfileChanged(std::int32_t index, bool changed) {
    if (IsProfileIndexInRange(index)) FProfileChanged[static_cast<std::size_t>(index)] = changed;
}

bool TDM::IsProfileChanged(std::int32_t index) const {
    // The range test comes first, so a bad index answers false and never reaches the subscript.
    return IsProfileIndexInRange(index) && FProfileChanged[static_cast<std::size_t>(index)];
}

// Collects each macro index once, in the order first met: 4, 7, 4 in one slot and 7, 2 in the next
// give 4, 7, 2. It reads the slots' streams, so edits still in the working copy do not count.
std::vector<std::int32_t> TDM::GetAllProfilesMacroIndexList() const {
    constexpr std::size_t kConfig = offsetof(TMouseProfileInfo, ConfigInfo);
    // These offsets count from the start of the stream, which lets single fields be read in place;
    // they hold only while the stream has the layout of TMouseProfileInfo.
    constexpr std::size_t kButtons = kConfig + offsetof(TMOUSECONFIGINFO, ButtonFuncInfo);
    constexpr std::size_t kMacroIndex =
        offsetof(TBUTTONFUNCINFO, MacroKeyInfo) + offsetof(TMACROKEYINFO, nMacroIndex);
    std::vector<std::int32_t> indices;
    for (std::int32_t slot = 0; slot < kProfileCount; ++slot) {
        const TuiProfile::Stream& stream = Slot(slot).StreamData();
        // Stored counts are outside input: never scan past the entries a profile has.
        const int count =
            std::clamp<std::int32_t>(RecordField<decltype(TMOUSECONFIGINFO::ButtonCount)>(
                                         stream, kConfig + offsetof(TMOUSECONFIGINFO, ButtonCount)),
                                     0, kButtonEntryCount);
        // A count below zero has become 0 and one above kButtonEntryCount is cut to it. An empty
        // stream reads as count 0 and adds nothing.
        for (int b = 0; b < count; ++b) {
            const std::size_t entry =
                kButtons + static_cast<std::size_t>(b) * sizeof(TBUTTONFUNCINFO);
            // nMacroIndex matters only in entries of category kCatMacro; in others it is ignored,
            // whatever it holds.
            if (RecordField<decltype(TBUTTONFUNCINFO::FunctionCategory)>(
                    stream, entry + offsetof(TBUTTONFUNCINFO, FunctionCategory)) != kCatMacro) {
                continue;
            }
            const std::int32_t macro =
                RecordField<decltype(TMACROKEYINFO::nMacroIndex)>(stream, entry + kMacroIndex);
            if (std::find(indices.begin(), indices.end(), macro) == indices.end()) {
                indices.push_back(macro);
            }
        }
    }
    return indices;
}

// Making the folder can throw, which LoadFileSlotAtStartup catches.
std::string TDM::DocumentProfileFolder() const {
    if (use_ == StoreUse::ReadWrite) return GetPersonalDocumentProfilePath();
    return ProfileFolderAsItIs();
}

// Must build the same path as GetPersonalDocumentProfilePath, or read-only use would look in
// another folder. With documents in /docs and the default option it gives /docs/QELProfile/.
std::string TDM::ProfileFolderAsItIs() const {
    return IncludeTrailingSlash(IncludeTrailingSlash(folders_.Documents().string()) +
                                FOptionsFromConfigFile.ProfileFolder);
}

// With documents in /docs and the default options this gives
// /docs/QELProfile/MacroDB/MacroSet.MSDB.
std::string TDM::MacroDatabaseFileAsItIs() const {
    return IncludeTrailingSlash(folders_.Documents().string()) +
           IncludeTrailingSlash(FOptionsFromConfigFile.ProfileFolder) +
           FOptionsFromConfigFile.ProfileMacroFolder + "/" + kMacroDatabaseFileName;
}

std::string TDM::GetPersonalDocumentProfilePath() const {
    std::string folder = IncludeTrailingSlash(IncludeTrailingSlash(folders_.Documents().string()) +
                                              FOptionsFromConfigFile.ProfileFolder);
    MakePrivateFoldersOrThrow(folder);
    return folder;
}

// The nested call makes the profile folder before the macro folder inside it is made. The database
// file itself is not created, only its path returned.
std::string TDM::GetPersonalDocumentMacroDatabasePath() const {
    const std::string folder =
        GetPersonalDocumentProfilePath() + FOptionsFromConfigFile.ProfileMacroFolder;
    MakePrivateFoldersOrThrow(folder);
    return folder + "/" + kMacroDatabaseFileName;
}

}  // namespace zor
