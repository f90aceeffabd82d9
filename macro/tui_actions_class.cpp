#include "macro/tui_actions_class.h"

#include <algorithm>
#include <utility>

#include "macro/macro_steps.h"
#include "macro/tui_macro_class.h"

namespace zor {

TuiActionsClass::TuiActionsClass(const TMACROKEYINFO& macro, TuiMacroClass* owner, int macroIndex)
    : FORGMacroKeyInfo(macro), FMacroClass(owner), FMacroIndex(macroIndex) {
    if (owner != nullptr) FClipboard = &owner->Clipboard();
    LoadSteps(macro);
}

void TuiActionsClass::LoadSteps(const TMACROKEYINFO& macro) {
    const auto steps = MacroSteps(macro);
    FActionsList.assign(steps.begin(), steps.end());
    FActionsIndex = FActionsList.empty() ? -1 : 0;
}

TMACROKEYINFO TuiActionsClass::GetMacroKeyInfo() const {
    TMACROKEYINFO info = FORGMacroKeyInfo;
    std::fill(std::begin(info.MacroList), std::end(info.MacroList), TMACROKEY{});
    std::copy(FActionsList.begin(), FActionsList.end(), info.MacroList);
    info.MacroListCount = MacroListCount();
    return info;
}

void TuiActionsClass::SetMacroKeyInfo(const TMACROKEYINFO& macro) {
    FORGMacroKeyInfo = macro;
    LoadSteps(macro);
    SaveBack();
}

void TuiActionsClass::SaveBack() {
    const TMACROKEYINFO info = GetMacroKeyInfo();
    if (FMacroClass != nullptr && FMacroClass->StoreMacro(FMacroIndex, info)) {
        FORGMacroKeyInfo = FMacroClass->MacroKeyInfoList()[static_cast<std::size_t>(FMacroIndex)];
    } else {
        FORGMacroKeyInfo = info;
    }
}

void TuiActionsClass::SetActionIndex(int index) {
    if (IsValidIndex(index) || index == -1) FActionsIndex = index;
}

bool TuiActionsClass::InsertAction(const TMACROKEY& step, int index) {
    if (IsFull() || !IsValidIndex(index)) return false;
    FActionsList.insert(FActionsList.begin() + index, step);
    if (FActionsIndex == index) FActionsIndex = index + 1;
    SaveBack();
    return true;
}

bool TuiActionsClass::InsertActionAfter(const TMACROKEY& step, int index) {
    if (IsFull()) return false;
    if (IsValidIndex(index)) {
        FActionsList.insert(FActionsList.begin() + index + 1, step);
        FActionsIndex = index + 1;
    } else if (index == MacroListCount()) {
        FActionsList.push_back(step);
        FActionsIndex = MacroListCount() - 1;
    } else {
        return false;
    }
    SaveBack();
    return true;
}

void TuiActionsClass::EraseStep(int index) {
    FActionsList.erase(FActionsList.begin() + index);
    if (FActionsIndex >= MacroListCount()) FActionsIndex = MacroListCount() - 1;
}

bool TuiActionsClass::DeleteAction(int index) {
    if (!IsValidIndex(index)) return false;
    EraseStep(index);
    SaveBack();
    return true;
}

bool TuiActionsClass::MoveUpAction(int index) {
    if (!IsValidIndex(index) || index == 0) return false;
    std::swap(FActionsList[static_cast<std::size_t>(index)],
              FActionsList[static_cast<std::size_t>(index - 1)]);
    if (FActionsIndex == index) FActionsIndex = index - 1;
    SaveBack();
    return true;
}

bool TuiActionsClass::MoveDownAction(int index) {
    if (!IsValidIndex(index) || index == MacroListCount() - 1) return false;
    std::swap(FActionsList[static_cast<std::size_t>(index)],
              FActionsList[static_cast<std::size_t>(index + 1)]);
    if (FActionsIndex == index) FActionsIndex = index + 1;
    SaveBack();
    return true;
}

bool TuiActionsClass::CopyAction(int index) {
    if (!IsValidIndex(index)) return false;
    *FClipboard = {FActionsList[static_cast<std::size_t>(index)], false};
    return true;
}

bool TuiActionsClass::CutAction(int index) {
    if (!IsValidIndex(index)) return false;
    *FClipboard = {FActionsList[static_cast<std::size_t>(index)], true};
    EraseStep(index);
    SaveBack();
    return true;
}

bool TuiActionsClass::PasteAction(int index) {
    if (!FClipboard->step || !InsertAction(*FClipboard->step, index)) return false;
    if (FClipboard->cut) *FClipboard = {};
    return true;
}

std::uint16_t TuiActionsClass::GetDelayValue(int index) const {
    return IsValidIndex(index) ? StepValue16(FActionsList[static_cast<std::size_t>(index)]) : 0;
}

void TuiActionsClass::SetDelayValue(int index, std::uint16_t ms) {
    if (!IsValidIndex(index)) return;
    SetStepValue16(FActionsList[static_cast<std::size_t>(index)], ms);
    SaveBack();
}

std::int64_t TuiActionsClass::TotalDelay() const {
    return MacroTotalDelay(FActionsList);
}

}  // namespace zor
