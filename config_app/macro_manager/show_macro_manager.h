#pragma once

#include <string>

#include "config_app/dialogs/config_dialogs.h"
#include "config_app/dialogs/dialog_hook_services.h"

class QWidget;

namespace zor {

class TuiMacroSetClass;

// What the macro manager needs from its opener.
struct MacroManagerServices {
    DialogHookServices hook;  // the recorder's hook component
    IConfigDialogs& dialogs;  // the name and question windows; must outlive the manager
};

// Opens the macro manager modally on the current set of `sets`, which it edits in place; OK also
// writes the database file. A non-empty `macroName` that names a macro selects it; on kModalOk it
// receives the current macro's name. `updated` is what the window reports as changed for the
// caller (always false: no control of the window sets it). Returns kModalOk or kModalCancel.
int ShowMacroManager(QWidget* owner, const MacroManagerServices& services, TuiMacroSetClass& sets,
                     std::u16string& macroName, bool& updated);

}  // namespace zor
