#include "config_app/macro_manager/show_macro_manager.h"

#include <QPointer>

#include "config_app/macro_manager/tfrm_macro.h"
#include "macro/macro_steps.h"
#include "macro/tui_macro_set_class.h"

namespace zor {

namespace {

// The window belongs to its owner as Qt expects, yet goes when the call ends; the owner may take
// it first while the window runs its own loop.
class ScopedMacroWindow {
public:
    ScopedMacroWindow(QWidget* owner, const MacroManagerServices& services, TuiMacroSetClass& sets)
        : window_(new TFrmMacro(owner, services, sets)) {}
    ~ScopedMacroWindow() { delete window_.data(); }
    ScopedMacroWindow(const ScopedMacroWindow&) = delete;
    ScopedMacroWindow& operator=(const ScopedMacroWindow&) = delete;

    [[nodiscard]] TFrmMacro* get() const { return window_.data(); }

private:
    QPointer<TFrmMacro> window_;
};

}  // namespace

int ShowMacroManager(QWidget* owner, const MacroManagerServices& services, TuiMacroSetClass& sets,
                     std::u16string& macroName, bool& updated) {
    ScopedMacroWindow window(owner, services, sets);
    window.get()->FillMacroList();
    if (!macroName.empty()) window.get()->SelectMacro(macroName);
    updated = false;
    const int result = window.get()->exec();
    if (window.get() == nullptr) return kModalCancel;
    updated = window.get()->NeedUpdate();
    if (result != kModalOk) return kModalCancel;
    if (const TMACROKEYINFO* current = sets.CurrentMacroClass().GetCurrentMacroKeyItem()) {
        macroName = MacroName(*current);
    }
    return kModalOk;
}

}  // namespace zor
