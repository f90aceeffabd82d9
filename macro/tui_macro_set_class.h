#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "macro/macro_set_records.h"
#include "macro/tui_macro_class.h"

namespace zor {

// The macro set database: loads the file, keeps the sets in memory, makes one set current and
// hands its macros to a TuiMacroClass for editing. Set names are compared ignoring ASCII case.
// Only SaveMacroSetDB touches the file after loading. Counts read from the file are outside
// input and are limited to the capacity of their records.
class TuiMacroSetClass {
public:
    TuiMacroSetClass();
    TuiMacroSetClass(const TuiMacroSetClass&) = delete;
    TuiMacroSetClass& operator=(const TuiMacroSetClass&) = delete;

    // File faults throw std::system_error. A missing file is made empty, unless
    // `createMissing` is false: then it is only empty in memory.
    void LoadMacrosetDB(const std::string& file, bool createMissing = true);
    // Throws std::runtime_error, writing nothing, unless the last load read the file.
    void SaveMacroSetDB();
    // The last load read the file (or made it): a save may replace it.
    [[nodiscard]] bool Loaded() const { return FLoaded; }
    void SaveBackMacroSetListToDB();

    [[nodiscard]] bool MacroSetExist(std::u16string_view name) const;
    bool CreateNewMacroSet(std::u16string_view name);
    void SwitchToMacroSet(std::u16string_view name);
    void SwitchToMacroSet(int index);
    void DeleteMacroSet(std::u16string_view name);
    void DeleteMacroSet(int index);
    bool ReNameMacroSet(std::u16string_view oldName, std::u16string_view newName);
    [[nodiscard]] std::vector<std::u16string> GetMacroSetListNames() const;
    [[nodiscard]] std::vector<std::u16string> GetMacroListNamesByMacroSetName(
        std::u16string_view name) const;
    [[nodiscard]] std::vector<std::u16string> GetMacroListNamesByMacroSetIndex(int index) const;

    bool CreateNewMacro(std::u16string_view name);
    void DeleteMacro(std::u16string_view name);
    void DeleteMacro(int index);
    bool ReNameMacro(std::u16string_view oldName, std::u16string_view newName);
    void SaveBackCurrentMacroClassDataToCurrentMacroList();

    [[nodiscard]] int MacroSetCount() const { return static_cast<int>(FMacroSetList.size()); }
    [[nodiscard]] const std::vector<TuiMacroListOfMacroSet>& MacroSetList() const {
        return FMacroSetList;
    }
    [[nodiscard]] const std::string& MacroSetBaseDir() const { return FBaseDirectory; }
    [[nodiscard]] const std::u16string& CurrentMacroSetName() const { return FCurrentMacrosetName; }
    [[nodiscard]] int CurrentMacroSetIndex() const { return FCurrentMacroSetIndex; }
    [[nodiscard]] const std::vector<TMACROKEYINFO>& CurrentMacroKeyInfoList() const {
        return FCurrentMacroKeyInfoList;
    }
    [[nodiscard]] TuiMacroClass& CurrentMacroClass() { return FCurrentMacroClass; }
    [[nodiscard]] const std::string& DatabaseFile() const { return FBaseMacrosetDBFile; }

private:
    [[nodiscard]] int IndexOfMacroSet(std::u16string_view name) const;
    [[nodiscard]] bool IsValidSetIndex(int index) const {
        return index >= 0 && index < MacroSetCount();
    }

    std::string FBaseMacrosetDBFile;
    // The file image a save writes: the bytes last loaded, with the count and the sets written
    // over them, so sets beyond the count keep what the file held. Empty stands for the all-zero
    // image and is filled only when a save needs it.
    std::vector<std::uint8_t> FImage;
    std::vector<TuiMacroListOfMacroSet> FMacroSetList;
    int FCurrentMacroSetIndex = -1;
    std::u16string FCurrentMacrosetName;
    std::vector<TMACROKEYINFO> FCurrentMacroKeyInfoList;
    TuiMacroClass FCurrentMacroClass;
    // Stored macros of the current set beyond what the editing list holds; written back after it
    // and moved into it once it has room.
    std::vector<TMACROKEYINFO> FHeldBackMacros;
    bool FCurrentMacroChanged = false;
    bool FLoaded = false;
    bool FCurrentMacroSetChanged = false;
    std::string FBaseDirectory;
};

// Set name helpers: read up to the terminator or the 30-unit field end; compare without ASCII case.
[[nodiscard]] std::u16string MacroSetName(const TuiMacroListOfMacroSet& set);
[[nodiscard]] bool SameMacroSetName(std::u16string_view a, std::u16string_view b);

}  // namespace zor
