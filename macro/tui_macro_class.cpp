#include "macro/tui_macro_class.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "macro/macro_steps.h"

namespace zor {

void TuiMacroClass::SetMacroKeyInfoList(const TMACROKEYINFOLIST& list) {
    const int count = std::min<int>(list.nMacroInfoCount, kMaxMacrosInList);
    SetMacroKeyInfoList(std::vector<TMACROKEYINFO>(list.MacroInfos, list.MacroInfos + count));
}

void TuiMacroClass::SetMacroKeyInfoList(const std::vector<TMACROKEYINFO>& list) {
    const std::size_t count = std::min<std::size_t>(list.size(), FMaxMacroListCount);
    FMacroKeyInfoList.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count));
    // A step editor left on the previous list would write its macro into the new one.
    MakeCurrent(IsEmpty() ? -1 : 0);
}

void TuiMacroClass::GetMacroKeyInfoList(TMACROKEYINFOLIST& list) const {
    const int count = std::min(MacroListCount(), kMaxMacrosInList);
    list.nMacroInfoCount = static_cast<std::uint16_t>(count);
    std::copy_n(FMacroKeyInfoList.begin(), count, list.MacroInfos);
}

int TuiMacroClass::IndexOfMacroName(std::u16string_view name) const {
    const std::u16string_view stored = StoredMacroName(name);
    for (int i = 0; i < MacroListCount(); ++i) {
        if (MacroName(FMacroKeyInfoList[static_cast<std::size_t>(i)]) == stored) return i;
    }
    return -1;
}

bool TuiMacroClass::MacroExists(std::u16string_view name) const {
    return IndexOfMacroName(name) >= 0;
}

bool TuiMacroClass::CreateNewMacro(std::u16string_view name) {
    if (MacroExists(name) || IsFull()) return false;
    TMACROKEYINFO macro{};
    SetMacroName(macro, name);
    FMacroKeyInfoList.push_back(macro);
    Renumber();
    MakeCurrent(MacroListCount() - 1);
    return true;
}

bool TuiMacroClass::ReNameMacro(std::u16string_view oldName, std::u16string_view newName) {
    if (MacroExists(newName)) return false;
    const int index = IndexOfMacroName(oldName);
    if (index >= 0) ReNameMacro(newName, index);
    return true;
}

void TuiMacroClass::ReNameMacro(std::u16string_view name, int index) {
    if (!IsValidIndex(index)) return;
    SetMacroName(FMacroKeyInfoList[static_cast<std::size_t>(index)], name);
    // The step editor keeps the record it saves back; give it the new name.
    if (index == FMacroListIndex) RebuildCurrent(index);
}

void TuiMacroClass::DeleteMacro(int index) {
    if (!IsValidIndex(index)) return;
    FMacroKeyInfoList.erase(FMacroKeyInfoList.begin() + index);
    Renumber();
    if (index > FMacroListIndex) {
        RebuildCurrent(FMacroListIndex);
    } else {
        MakeCurrent(IsEmpty() ? -1 : std::min(FMacroListIndex, MacroListCount() - 1));
    }
}

void TuiMacroClass::DeleteMacro(std::u16string_view name) {
    DeleteMacro(IndexOfMacroName(name));
}

void TuiMacroClass::SwapMacros(int a, int b, int index) {
    std::swap(FMacroKeyInfoList[static_cast<std::size_t>(a)],
              FMacroKeyInfoList[static_cast<std::size_t>(b)]);
    Renumber();
    if (FMacroListIndex != a && FMacroListIndex != b) {
        RebuildCurrent(FMacroListIndex);
    } else if (FMacroListIndex != index) {
        RebuildCurrent(index);  // the neighbour moved past the current macro, which went to index
    } else {
        MakeCurrent(index);  // index now holds the other macro
    }
}

void TuiMacroClass::MoveUpMacro(int index) {
    if (!IsValidIndex(index) || index == 0) return;
    SwapMacros(index, index - 1, index);
}

void TuiMacroClass::MoveDownMacro(int index) {
    if (!IsValidIndex(index) || index == MacroListCount() - 1) return;
    SwapMacros(index, index + 1, index);
}

void TuiMacroClass::SetMacroListIndex(int index) {
    if (IsValidIndex(index)) MakeCurrent(index);
}

void TuiMacroClass::SetMacroLoopValue(int index, std::uint16_t value) {
    if (!IsValidIndex(index)) return;
    FMacroKeyInfoList[static_cast<std::size_t>(index)].nLoopCount = value;
    RebuildCurrent(FMacroListIndex);
}

void TuiMacroClass::SetMacroAutoDelay(int index, std::uint16_t value) {
    if (!IsValidIndex(index)) return;
    FMacroKeyInfoList[static_cast<std::size_t>(index)].nAutoAddDelay = value;
    RebuildCurrent(FMacroListIndex);
}

void TuiMacroClass::InsertMacroAfter(const TMACROKEYINFO& info, int index) {
    if (!FCurrentMacroAction) return;
    const auto steps = MacroSteps(info);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        FCurrentMacroAction->InsertActionAfter(steps[k], index + static_cast<int>(k));
    }
    MakeCurrent(FMacroListIndex);
}

const TMACROKEYINFO* TuiMacroClass::GetCurrentMacroKeyItem() const {
    return IsValidIndex(FMacroListIndex)
               ? &FMacroKeyInfoList[static_cast<std::size_t>(FMacroListIndex)]
               : nullptr;
}

bool TuiMacroClass::StoreMacro(int index, const TMACROKEYINFO& macro) {
    if (!IsValidIndex(index)) return false;
    FMacroKeyInfoList[static_cast<std::size_t>(index)] = macro;
    return true;
}

bool TuiMacroClass::AdoptMacro(const TMACROKEYINFO& macro) {
    if (IsFull()) return false;
    FMacroKeyInfoList.push_back(macro);
    Renumber();
    if (FMacroListIndex < 0) MakeCurrent(0);
    return true;
}

void TuiMacroClass::Renumber() {
    for (std::size_t i = 0; i < FMacroKeyInfoList.size(); ++i) {
        FMacroKeyInfoList[i].nMacroIndex = static_cast<std::uint16_t>(i);
    }
}

void TuiMacroClass::MakeCurrent(int index) {
    FMacroListIndex = IsValidIndex(index) ? index : -1;
    FCurrentMacroAction.reset();
    if (FMacroListIndex >= 0) {
        FCurrentMacroAction = std::make_unique<TuiActionsClass>(
            FMacroKeyInfoList[static_cast<std::size_t>(FMacroListIndex)], this, FMacroListIndex);
    }
}

void TuiMacroClass::RebuildCurrent(int index) {
    // A plain index, not an optional: GCC 12 at -O3 warns (-Wmaybe-uninitialized) about the
    // optional's value here, wrongly.
    constexpr int kNone = -2;
    const int selected = FCurrentMacroAction ? FCurrentMacroAction->ActionIndex() : kNone;
    MakeCurrent(index);
    if (FCurrentMacroAction && selected != kNone) FCurrentMacroAction->SetActionIndex(selected);
}

}  // namespace zor
