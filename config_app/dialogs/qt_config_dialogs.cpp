/*
 * Passes each dialog request on to the free function of the same name, adding the owner and, for
 * the two key captures, the hook services.
 */
#include "config_app/dialogs/qt_config_dialogs.h"

#include <utility>

#include "config_app/dialogs/show_dialogs.h"

namespace zor {

// hook_ keeps references to the first two services and takes over the library location.
QtConfigDialogs::QtConfigDialogs(QWidget* owner, IMainThreadInvoker& mainThread,
                                 IMessagePresenter& presenter, HookLibraryLocation hookLibrary)
    : owner_(owner), hook_{mainThread, presenter, std::move(hookLibrary)} {}

int QtConfigDialogs::ShowSingleKeyDialog(TSINGLEKEYINFO& key) {
    // Without zor:: the name would find this member instead of the free function. An owner
    // destroyed meanwhile arrives as null, through the QPointer.
    return zor::ShowSingleKeyDialog(owner_, hook_, key);
}

int QtConfigDialogs::ShowComboKeyDialog(TCOMBOKEYINFO& combo) {
    return zor::ShowComboKeyDialog(owner_, hook_, combo);
}

int QtConfigDialogs::ShowFireKeyDialog(TFIREKEYINFO& fire) {
    return zor::ShowFireKeyDialog(owner_, fire);
}

int QtConfigDialogs::ShowCreateMacroDialog(std::string& name, const std::string& macroPath) {
    return zor::ShowCreateMacroDialog(owner_, name, macroPath);
}

int QtConfigDialogs::ShowMessageDialog(const QString& title, const QString& text) {
    return zor::ShowMessageDialog(owner_, title, text);
}

int QtConfigDialogs::ShowMessageDialog2(const QString& title, const QString& text,
                                        const QString& text2) {
    return zor::ShowMessageDialog2(owner_, title, text, text2);
}

}  // namespace zor
