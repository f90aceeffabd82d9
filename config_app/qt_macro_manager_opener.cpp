/*
 * Packs the long-lived services and the program folder into a callable that sets up and shows the
 * macro manager on each call.
 */
#include "config_app/qt_macro_manager_opener.h"

#include <utility>

#include "config_app/dialogs/qt_config_dialogs.h"
#include "config_app/macro_manager/show_macro_manager.h"

namespace zor {

MacroManagerOpener QtMacroManagerOpener(IMainThreadInvoker& mainThread,
                                        IMessagePresenter& presenter,
                                        std::filesystem::path programFolder) {
    // The two services are held by reference, while the folder is moved in and belongs to the
    // callable.
    return [&mainThread, &presenter, folder = std::move(programFolder)](
               QWidget* owner, TuiMacroSetClass& sets, std::u16string& name, bool& updated) {
        const HookLibraryLocation library{folder, true};
        // A local, so it is gone once ShowMacroManager returns.
        QtConfigDialogs dialogs(owner, mainThread, presenter, library);
        return ShowMacroManager(
            owner,
            MacroManagerServices{DialogHookServices{mainThread, presenter, library}, dialogs}, sets,
            name, updated);
    };
}

}  // namespace zor
