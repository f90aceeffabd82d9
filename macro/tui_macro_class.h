#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "macro/tui_actions_class.h"
#include "profile/macro_records.h"

namespace zor {

// A list of up to 30 macros, one of them current, with the step editor of the current one.
// Macro names are compared exactly. Invalid indexes are refused silently.
class TuiMacroClass {
public:
    TuiMacroClass() = default;  // Create
    TuiMacroClass(const TuiMacroClass&) = delete;
    TuiMacroClass& operator=(const TuiMacroClass&) = delete;

    void CtlCreate(const TMACROKEYINFOLIST& list) { SetMacroKeyInfoList(list); }
    void SetMacroKeyInfoList(const TMACROKEYINFOLIST& list);
    void SetMacroKeyInfoList(const std::vector<TMACROKEYINFO>& list);
    void GetMacroKeyInfoList(TMACROKEYINFOLIST& list) const;

    [[nodiscard]] bool MacroExists(std::u16string_view name) const;
    [[nodiscard]] int IndexOfMacroName(std::u16string_view name) const;
    bool CreateNewMacro(std::u16string_view name);
    bool ReNameMacro(std::u16string_view oldName, std::u16string_view newName);
    void ReNameMacro(std::u16string_view name, int index);
    void DeleteMacro(int index);
    void DeleteMacro(std::u16string_view name);
    void MoveUpMacro(int index);
    void MoveDownMacro(int index);
    void SetMacroListIndex(int index);
    void SetMacroLoopValue(int index, std::uint16_t value);
    void SetMacroAutoDelay(int index, std::uint16_t value);
    void InsertMacroAfter(const TMACROKEYINFO& info, int index);
    // The current macro's record, or null when there is none.
    [[nodiscard]] const TMACROKEYINFO* GetCurrentMacroKeyItem() const;

    [[nodiscard]] int MacroListIndex() const { return FMacroListIndex; }
    [[nodiscard]] int MacroListCount() const { return static_cast<int>(FMacroKeyInfoList.size()); }
    [[nodiscard]] bool IsFull() const { return MacroListCount() >= FMaxMacroListCount; }
    [[nodiscard]] bool IsEmpty() const { return FMacroKeyInfoList.empty(); }
    [[nodiscard]] const TMACROKEYINFO* CurrentMacroKeyInfo() const {
        return GetCurrentMacroKeyItem();
    }
    [[nodiscard]] TuiActionsClass* CurrentMacroAction() const { return FCurrentMacroAction.get(); }
    [[nodiscard]] const std::vector<TMACROKEYINFO>& MacroKeyInfoList() const {
        return FMacroKeyInfoList;
    }

    // Where the step editor writes its macro back; false for an index outside the list.
    bool StoreMacro(int index, const TMACROKEYINFO& macro);
    // Appends a stored macro the list had no room for; the current macro stays current. False
    // when the list is full.
    bool AdoptMacro(const TMACROKEYINFO& macro);
    // Shared by every step editor this list makes, so a rebuilt editor still pastes.
    [[nodiscard]] StepClipboard& Clipboard() { return FClipboard; }

private:
    [[nodiscard]] bool IsValidIndex(int index) const {
        return index >= 0 && index < MacroListCount();
    }
    void Renumber();
    // Makes `index` current (or none) with a fresh step editor.
    void MakeCurrent(int index);
    // A fresh step editor for the same macro, now at `index`, with the step selected as before.
    void RebuildCurrent(int index);
    void SwapMacros(int a, int b, int index);

    std::vector<TMACROKEYINFO> FMacroKeyInfoList;
    int FMacroListIndex = -1;
    int FMaxMacroListCount = kMaxMacrosInList;
    std::unique_ptr<TuiActionsClass> FCurrentMacroAction;
    StepClipboard FClipboard;
};

}  // namespace zor
