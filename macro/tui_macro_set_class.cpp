#include "macro/tui_macro_set_class.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "macro/macro_steps.h"
#include "platform/atomic_file.h"
#include "profile/wide_text.h"

namespace zor {

namespace {

char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}

std::u16string_view StoredSetName(std::u16string_view name) {
    return name.substr(0, std::min<std::size_t>(name.find(u'\0'), kMacroSetNameChars));
}

// Recorded keystrokes may hold what the user typed: for the user's eyes only.
constexpr unsigned kDatabaseMode = 0600;

constexpr std::size_t kCountOffset = offsetof(TuiMacroSetDb, MacroSetArrayCount);
constexpr std::size_t kSetsOffset = offsetof(TuiMacroSetDb, MacroSetArrays);

std::size_t SetsBytes(int count) {
    return static_cast<std::size_t>(count) * sizeof(TuiMacroListOfMacroSet);
}

}  // namespace

std::u16string MacroSetName(const TuiMacroListOfMacroSet& set) {
    return ReadWideText(set.MacroSetName);
}

bool SameMacroSetName(std::u16string_view a, std::u16string_view b) {
    a = StoredSetName(a);
    b = StoredSetName(b);
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return AsciiLower(x) == AsciiLower(y); });
}

TuiMacroSetClass::TuiMacroSetClass() = default;

void TuiMacroSetClass::LoadMacrosetDB(const std::string& file, bool createMissing) {
    FBaseMacrosetDBFile = file;
    FLoaded = false;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::vector<std::uint8_t> bytes = ReadWholeFile(file);
        // A short file is ignored; the next save replaces it with a full image.
        if (bytes.size() >= sizeof(TuiMacroSetDb)) {
            bytes.resize(sizeof(TuiMacroSetDb));
            // Only a file far longer than the image is worth a copy to give memory back.
            if (bytes.capacity() > 2 * bytes.size()) bytes.shrink_to_fit();
            FImage = std::move(bytes);
        }
    } else {
        FImage.assign(sizeof(TuiMacroSetDb), 0);
        if (createMissing) WriteFileAtomically(file, FImage, kDatabaseMode);
    }
    std::uint16_t stored = 0;
    if (!FImage.empty()) {
        std::memcpy(&stored, FImage.data() + kCountOffset, sizeof stored);
    }
    const int count = std::min<int>(stored, kMaxMacroSets);
    FMacroSetList.resize(static_cast<std::size_t>(count));
    if (count > 0) {
        std::memcpy(FMacroSetList.data(), FImage.data() + kSetsOffset, SetsBytes(count));
    }
    for (TuiMacroListOfMacroSet& set : FMacroSetList) {
        set.MacroArrayCount = std::min<std::uint16_t>(set.MacroArrayCount, kMacrosPerSet);
    }
    SwitchToMacroSet(-1);
    FLoaded = true;
}

void TuiMacroSetClass::SaveBackMacroSetListToDB() {
    if (FImage.empty()) FImage.assign(sizeof(TuiMacroSetDb), 0);
    const int count = std::min(MacroSetCount(), kMaxMacroSets);
    const auto stored = static_cast<std::uint16_t>(count);
    std::memcpy(FImage.data() + kCountOffset, &stored, sizeof stored);
    if (count > 0) {
        std::memcpy(FImage.data() + kSetsOffset, FMacroSetList.data(), SetsBytes(count));
    }
}

void TuiMacroSetClass::SaveMacroSetDB() {
    // What the file held is not known: writing would replace the user's macros with these.
    if (!FLoaded) {
        throw std::runtime_error("the macro database " + FBaseMacrosetDBFile +
                                 " was not read, so it is not written over");
    }
    SaveBackMacroSetListToDB();
    WriteFileAtomically(FBaseMacrosetDBFile, FImage, kDatabaseMode);
}

int TuiMacroSetClass::IndexOfMacroSet(std::u16string_view name) const {
    for (int i = 0; i < MacroSetCount(); ++i) {
        if (SameMacroSetName(MacroSetName(FMacroSetList[static_cast<std::size_t>(i)]), name)) {
            return i;
        }
    }
    return -1;
}

bool TuiMacroSetClass::MacroSetExist(std::u16string_view name) const {
    return IndexOfMacroSet(name) >= 0;
}

bool TuiMacroSetClass::CreateNewMacroSet(std::u16string_view name) {
    if (const int existing = IndexOfMacroSet(name); existing >= 0) {
        SwitchToMacroSet(existing);
        return false;
    }
    if (MacroSetCount() >= kMaxMacroSets) return false;  // the file holds no more
    TuiMacroListOfMacroSet set{};
    WriteWideText(set.MacroSetName, name);
    FMacroSetList.push_back(set);
    FCurrentMacroSetChanged = true;
    SwitchToMacroSet(MacroSetCount() - 1);
    return true;
}

void TuiMacroSetClass::SwitchToMacroSet(std::u16string_view name) {
    if (const int index = IndexOfMacroSet(name); index >= 0) SwitchToMacroSet(index);
}

void TuiMacroSetClass::SwitchToMacroSet(int index) {
    if (index == -1) {
        FCurrentMacroSetIndex = -1;
        FCurrentMacrosetName.clear();
        FCurrentMacroKeyInfoList.clear();
        FHeldBackMacros.clear();
        FCurrentMacroClass.SetMacroKeyInfoList(FCurrentMacroKeyInfoList);
        return;
    }
    if (!IsValidSetIndex(index)) return;
    const TuiMacroListOfMacroSet& set = FMacroSetList[static_cast<std::size_t>(index)];
    FCurrentMacrosetName = MacroSetName(set);
    FCurrentMacroSetIndex = index;
    const int count = std::min<int>(set.MacroArrayCount, kMacrosPerSet);
    FCurrentMacroKeyInfoList.assign(set.MacroArrays, set.MacroArrays + count);
    FCurrentMacroClass.SetMacroKeyInfoList(FCurrentMacroKeyInfoList);
    FHeldBackMacros.assign(FCurrentMacroKeyInfoList.begin() + FCurrentMacroClass.MacroListCount(),
                           FCurrentMacroKeyInfoList.end());
}

void TuiMacroSetClass::DeleteMacroSet(std::u16string_view name) {
    DeleteMacroSet(IndexOfMacroSet(name));
}

void TuiMacroSetClass::DeleteMacroSet(int index) {
    if (!IsValidSetIndex(index)) return;
    FMacroSetList.erase(FMacroSetList.begin() + index);
    FCurrentMacroSetChanged = true;
    SwitchToMacroSet(MacroSetCount() == 0 ? -1 : std::max(index - 1, 0));
}

bool TuiMacroSetClass::ReNameMacroSet(std::u16string_view oldName, std::u16string_view newName) {
    const int index = IndexOfMacroSet(oldName);
    if (index < 0 || MacroSetExist(newName)) return false;
    WriteWideText(FMacroSetList[static_cast<std::size_t>(index)].MacroSetName, newName);
    if (index == FCurrentMacroSetIndex) {
        FCurrentMacrosetName = MacroSetName(FMacroSetList[static_cast<std::size_t>(index)]);
    }
    return true;
}

std::vector<std::u16string> TuiMacroSetClass::GetMacroSetListNames() const {
    std::vector<std::u16string> names;
    for (const TuiMacroListOfMacroSet& set : FMacroSetList) names.push_back(MacroSetName(set));
    return names;
}

std::vector<std::u16string> TuiMacroSetClass::GetMacroListNamesByMacroSetName(
    std::u16string_view name) const {
    return GetMacroListNamesByMacroSetIndex(IndexOfMacroSet(name));
}

std::vector<std::u16string> TuiMacroSetClass::GetMacroListNamesByMacroSetIndex(int index) const {
    std::vector<std::u16string> names;
    if (!IsValidSetIndex(index)) return names;
    const TuiMacroListOfMacroSet& set = FMacroSetList[static_cast<std::size_t>(index)];
    const int count = std::min<int>(set.MacroArrayCount, kMacrosPerSet);
    for (int i = 0; i < count; ++i) names.push_back(MacroName(set.MacroArrays[i]));
    return names;
}

bool TuiMacroSetClass::CreateNewMacro(std::u16string_view name) {
    const bool created = FCurrentMacroClass.CreateNewMacro(name);
    SaveBackCurrentMacroClassDataToCurrentMacroList();
    return created;
}

void TuiMacroSetClass::DeleteMacro(std::u16string_view name) {
    FCurrentMacroClass.DeleteMacro(name);
    SaveBackCurrentMacroClassDataToCurrentMacroList();
}

void TuiMacroSetClass::DeleteMacro(int index) {
    FCurrentMacroClass.DeleteMacro(index);
    SaveBackCurrentMacroClassDataToCurrentMacroList();
}

bool TuiMacroSetClass::ReNameMacro(std::u16string_view oldName, std::u16string_view newName) {
    const bool renamed = FCurrentMacroClass.ReNameMacro(oldName, newName);
    SaveBackCurrentMacroClassDataToCurrentMacroList();
    return renamed;
}

void TuiMacroSetClass::SaveBackCurrentMacroClassDataToCurrentMacroList() {
    while (!FHeldBackMacros.empty() && FCurrentMacroClass.AdoptMacro(FHeldBackMacros.front())) {
        FHeldBackMacros.erase(FHeldBackMacros.begin());
    }
    FCurrentMacroKeyInfoList = FCurrentMacroClass.MacroKeyInfoList();
    FCurrentMacroKeyInfoList.insert(FCurrentMacroKeyInfoList.end(), FHeldBackMacros.begin(),
                                    FHeldBackMacros.end());
    const std::vector<TMACROKEYINFO>& macros = FCurrentMacroKeyInfoList;
    FCurrentMacroChanged = true;
    if (!IsValidSetIndex(FCurrentMacroSetIndex)) return;
    TuiMacroListOfMacroSet& set = FMacroSetList[static_cast<std::size_t>(FCurrentMacroSetIndex)];
    const int count = std::min<int>(static_cast<int>(macros.size()), kMacrosPerSet);
    set.MacroArrayCount = static_cast<std::uint16_t>(count);
    std::copy_n(macros.begin(), count, set.MacroArrays);
    // Deleted macros do not linger in the file.
    std::fill(set.MacroArrays + count, std::end(set.MacroArrays), TMACROKEYINFO{});
}

}  // namespace zor
