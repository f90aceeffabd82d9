#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "profile/macro_records.h"

namespace zor {

class TuiMacroClass;

// The step that COPY or CUT took, and whether it was cut.
struct StepClipboard {
    std::optional<TMACROKEY> step;
    bool cut = false;
};

// The step editor of one macro. Every changing operation ends with SaveBack, which writes the
// edited macro into its owning list. Invalid indexes are refused silently.
class TuiActionsClass {
public:
    // CtrlCreate: the first MacroListCount steps of `macro` (at most 128); `owner` may be null.
    TuiActionsClass(const TMACROKEYINFO& macro, TuiMacroClass* owner, int macroIndex);
    TuiActionsClass(const TuiActionsClass&) = delete;
    TuiActionsClass& operator=(const TuiActionsClass&) = delete;

    [[nodiscard]] TMACROKEYINFO GetMacroKeyInfo() const;
    void SetMacroKeyInfo(const TMACROKEYINFO& macro);

    bool InsertAction(const TMACROKEY& step, int index);
    bool InsertActionAfter(const TMACROKEY& step, int index);
    bool DeleteAction(int index);
    bool MoveUpAction(int index);
    bool MoveDownAction(int index);
    bool CopyAction(int index);
    bool CutAction(int index);
    bool PasteAction(int index);
    [[nodiscard]] std::uint16_t GetDelayValue(int index) const;
    void SetDelayValue(int index, std::uint16_t ms);

    // Pairing check of presses and releases; the result goes into the macro's record.
    void CheckErrors();
    // Removes presses left dangling at the end and clears the error flags.
    void RemoveErrors();

    [[nodiscard]] int ActionIndex() const { return FActionsIndex; }
    void SetActionIndex(int index);
    [[nodiscard]] int MacroListCount() const { return static_cast<int>(FActionsList.size()); }
    [[nodiscard]] bool IsFull() const { return MacroListCount() >= FMaxActionsCount; }
    [[nodiscard]] bool IsEmpty() const { return FActionsList.empty(); }
    [[nodiscard]] std::int64_t TotalDelay() const;
    [[nodiscard]] const std::vector<TMACROKEY>& Actions() const { return FActionsList; }
    [[nodiscard]] bool HasClipboard() const { return FClipboard->step.has_value(); }
    [[nodiscard]] int MacroIndex() const { return FMacroIndex; }

    void SaveBack();

private:
    [[nodiscard]] bool IsValidIndex(int index) const {
        return index >= 0 && index < MacroListCount();
    }
    void LoadSteps(const TMACROKEYINFO& macro);
    void EraseStep(int index);

    TMACROKEYINFO FORGMacroKeyInfo{};
    std::vector<TMACROKEY> FActionsList;
    int FActionsIndex = -1;
    int FMaxActionsCount = kMaxMouseMacroSteps;
    TuiMacroClass* FMacroClass = nullptr;
    int FMacroIndex = -1;
    // The owner's clipboard, so that a rebuilt editor still pastes; its own without an owner.
    StepClipboard FOwnClipboard;
    StepClipboard* FClipboard = &FOwnClipboard;
};

}  // namespace zor
