// Choosing a function for a button: from a menu item to the button's stored entry.
#include <exception>
#include <memory>

#include "config_app/tzorcfgmain.h"
#include "config_core/button_assignment.h"
#include "config_core/store_edits.h"
#include "profile/function_table.h"
#include "profile/wide_text.h"
#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

// Turns a menu id picked for a mouse button into that button's entry in the current profile.
// AssignFunction splits the ids three ways: the macro manager, a macro slot, and the remaining
// functions, of which three first ask a dialog for keys. In the macro slot and function branches
// the entry is changed first, then SaveBackToCurrentProfileInfo runs, then the label is updated; a
// refusal or a cancelled dialog returns before that. OpenMacroManager also brings the macro
// entries of all profiles and the menu in line with the set.
[[nodiscard]] QString Tr(const char* english) {
    return Translate(QString::fromUtf8(english));
}

}  // namespace

// The flag set here is what makes ConfirmSaveOnClose ask instead of returning at once.
void TZORCFGMAIN::uiMenuEx1ItemsClick(std::int32_t id) {
    AssignFunction(FSelectedButtonIndex, id);
    settingsChanged_ = true;
}

int TZORCFGMAIN::CountClickButtons() const {
    // The zor:: prefix is needed: inside the class the plain name finds this member, which takes
    // no argument.
    return zor::CountClickButtons(s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo);
}

int TZORCFGMAIN::CountAssignedMacros() const {
    return zor::CountAssignedMacros(s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo);
}

void TZORCFGMAIN::AssignFunction(int button, std::int32_t id) {
    if (button < 0 || button >= kButtonControls) return;
    TBUTTONFUNCINFO& stored =
        s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[static_cast<std::size_t>(button)];
    // Tested ahead of the id, so a button caught here cannot reach the macro manager either.
    if (HoldsLastClick(s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo, button)) {
        dialogs_->ShowMessageDialog(Tr(kLastClickTitle), Tr(kLastClickText));
        return;
    }
    if (id == kMacroManagerItem) {
        OpenMacroManager(button);
        return;
    }
    if (id >= kMacroFirst && id <= kMacroLast) {
        // The last two digits of the id carry the slot: an id ending in 02 gives 0, one ending in
        // 05 gives 3. Endings 00 and 01 go negative and are dropped below.
        const int k = id % 100 - 2;
        TuiMacroClass& macros = FMacroSetClass->CurrentMacroClass();
        if (k < 0 || k >= kMacroSlotsInList || k >= macros.MacroListCount()) return;
        FCurrentMacro = k;
        const TMACROKEYINFO& macro = macros.MacroKeyInfoList()[static_cast<std::size_t>(k)];
        if (!StoreMacroEntry(button, k, FMacroSetClass->CurrentMacroSetName(),
                             ReadWideText(macro.szMacroName))) {
            return;
        }
        RefreshMacroAssignments();
        s_.dm.SaveBackToCurrentProfileInfo();
        UpdateButtonLabel(button, id);
        return;
    }

    // The dialogs and AssignMenuItem work on this copy, so a return halfway leaves the stored
    // entry whole.
    auto working = std::make_unique<TBUTTONFUNCINFO>(stored);
    TBUTTONFUNCINFO& w = *working;
    // Takes a dialog method and the field it edits. The field is replaced only on kModalOk; false
    // tells the caller to stop.
    const auto capture = [&](auto dialog, auto& field) {
        auto copy = field;
        if ((dialogs_.get()->*dialog)(copy) != kModalOk) return false;
        field = copy;
        return true;
    };
    if (id == kMenuSingleKey) {
        if (!capture(&IConfigDialogs::ShowSingleKeyDialog, w.SingleKeyInfo)) return;
    } else if (id == kMenuComboKey) {
        if (!capture(&IConfigDialogs::ShowComboKeyDialog, w.ComboKeyInfo)) return;
    } else if (id == kMenuFireKey) {
        if (!capture(&IConfigDialogs::ShowFireKeyDialog, w.FireKeyInfo)) return;
    }
    AssignMenuItem(w, button, id);
    stored = w;
    s_.dm.SaveBackToCurrentProfileInfo();
    UpdateButtonLabel(button, id);
}

// On false the user has already been told of the limit, and callers neither save nor relabel.
bool TZORCFGMAIN::StoreMacroEntry(int button, int macro, const std::u16string& setName,
                                  const std::u16string& macroName) {
    if (!AssignMacro(s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo, button, macro,
                     FMacroSetClass->CurrentMacroClass(), setName, macroName)) {
        dialogs_->ShowMessageDialog(Tr(kMacroLimitTitle), Tr(kMacroLimitText));
        return false;
    }
    return true;
}

void TZORCFGMAIN::OpenMacroManager(int button) {
    if (!s_.openMacroManager) return;
    TBUTTONFUNCINFO& stored =
        s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[static_cast<std::size_t>(button)];
    FCurrentMacro = stored.MacroKeyInfo.nMacroIndex;
    std::u16string name = ReadWideText(stored.MacroKeyInfo.szMacroName);
    const std::u16string setName = FMacroSetClass->CurrentMacroSetName();
    bool updated = false;
    if (s_.openMacroManager(this, *FMacroSetClass, name, updated) == kModalOk) {
        // The manager leaves its flag alone; OK is what tells the caller to take over the edits.
        updated = true;
        // Looked up by name because an index from before the manager ran may now point at another
        // macro. A negative result means the name is gone, and the button is disabled below.
        FCurrentMacro = FMacroSetClass->CurrentMacroClass().IndexOfMacroName(name);
    }
    if (!updated) {
        // CANCEL leaves the macros as stored: the manager edited the set in place, so it is read
        // again.
        if (!macroSetEdited_) {
            // Skipped when macroSetEdited_ was already set, since reading again would throw away
            // edits that are not stored yet.
            try {
                ReadMacroSetsAgain(*FMacroSetClass);
                NoteStoredMacroSet();
            } catch (const std::exception&) {
                macroSetEdited_ = true;  // unreadable now: what memory holds is saved by APPLY
            }
        }
    } else {
        NoteStoredMacroSet();  // OK saved the set
        if (FCurrentMacro < 0) {
            MakeDisableEntry(stored);
            s_.dm.SaveBackToCurrentProfileInfo();
        } else if (StoreMacroEntry(button, FCurrentMacro, setName, name)) {
            s_.dm.SaveBackToCurrentProfileInfo();
            UpdateButtonLabel(button, kMacroFirst + FCurrentMacro);
        }
    }
    // Whatever the manager did, the menu and every profile's macro buttons follow the set.
    (void)RefreshMacroEntriesOfAllProfiles(s_.dm, *FMacroSetClass);
    if (updated) s_.dm.SaveBackToCurrentProfileInfo();
    RebuildMacroMenu();
    RefreshButtonLabels();
}

// Covers the current profile only; OpenMacroManager uses the variant for all profiles.
void TZORCFGMAIN::RefreshMacroAssignments() {
    RefreshMacroEntries(s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo, *FMacroSetClass);
}

}  // namespace zor
