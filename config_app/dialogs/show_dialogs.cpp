/*
 * Opens each dialog as a local ScopedWindow, runs it modally and copies a record out on kModalOk
 * where the dialog has one. The copy is made while the window still exists, since the local
 * destroys it when the function returns.
 */
#include "config_app/dialogs/show_dialogs.h"

#include <QPointer>
#include <utility>

#include "config_app/dialogs/config_dialogs.h"
#include "config_app/dialogs/tfrm_combo.h"
#include "config_app/dialogs/tfrm_creat.h"
#include "config_app/dialogs/tfrm_dialog.h"
#include "config_app/dialogs/tfrm_fire.h"
#include "config_app/dialogs/tfrm_single_key.h"

namespace zor {

namespace {

// A window owned by its owner as Qt expects, yet destroyed when the call ends. The owner may go
// first (and take the window with it) while the window runs its own event loop.
template <class Window>
class ScopedWindow {
public:
    template <class... Args>
    explicit ScopedWindow(Args&&... args) : window_(new Window(std::forward<Args>(args)...)) {}
    // The pointer is null when the owner has already deleted the window, and deleting null does
    // nothing. Without this delete the window would stay a child of its owner until that goes.
    ~ScopedWindow() { delete window_.data(); }
    ScopedWindow(const ScopedWindow&) = delete;
    ScopedWindow& operator=(const ScopedWindow&) = delete;

    // kModalOk, or kModalCancel however else the window ended (also when it did not survive).
    [[nodiscard]] int Exec() {
        // The window may be gone once exec returns, so the pointer is tested before the result
        // counts. A result of 0, as from a window that was destroyed, becomes kModalCancel.
        const int result = window_->exec();
        return window_ && result == kModalOk ? kModalOk : kModalCancel;
    }
    // Null once the window is gone; right after Exec returned kModalOk it can be used without a
    // test.
    [[nodiscard]] Window* get() const { return window_.data(); }

private:
    // Qt clears a QPointer when its object is destroyed; a plain pointer would dangle, and the
    // destructor would delete the window a second time.
    QPointer<Window> window_;
};

}  // namespace

int ShowSingleKeyDialog(QWidget* owner, const DialogHookServices& hook, TSINGLEKEYINFO& key) {
    ScopedWindow<TFrmSingleKey> window(owner, hook, key);
    const int result = window.Exec();
    if (result == kModalOk) key = window.get()->SingleKey();
    return result;
}

int ShowComboKeyDialog(QWidget* owner, const DialogHookServices& hook, TCOMBOKEYINFO& combo) {
    ScopedWindow<TFrmCombo> window(owner, hook, combo);
    const int result = window.Exec();
    if (result == kModalOk) combo = window.get()->ComboKey();
    return result;
}

int ShowFireKeyDialog(QWidget* owner, TFIREKEYINFO& fire) {
    ScopedWindow<TFrmFire> window(owner, fire);
    const int result = window.Exec();
    if (result == kModalOk) fire = window.get()->FireKeyInfo();
    return result;
}

int ShowCreateMacroDialog(QWidget* owner, std::string& name, const std::string& macroPath) {
    ScopedWindow<TFrmCreat> window(owner, macroPath);
    const int result = window.Exec();
    // The QString is converted to UTF-8 here.
    if (result == kModalOk) name = window.get()->MacroName().toStdString();
    return result;
}

int ShowMessageDialog(QWidget* owner, const QString& title, const QString& text) {
    ScopedWindow<TFrmDialog> window(owner, title, text);
    return window.Exec();
}

int ShowMessageDialog2(QWidget* owner, const QString& title, const QString& text,
                       const QString& text2) {
    ScopedWindow<TFrmDialog2> window(owner, title, text, text2);
    return window.Exec();
}

void ShowApplicationsDialog(QWidget* owner, const ApplicationsDialogServices& services) {
    ScopedWindow<TFrmApplications> window(owner, services);
    (void)window.Exec();
}

}  // namespace zor
