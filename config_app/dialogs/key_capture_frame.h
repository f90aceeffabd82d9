#pragma once

#include <memory>

#include "config_app/dialogs/dialog_frame.h"
#include "config_app/dialogs/dialog_hook_services.h"
#include "hook/tui_hook.h"

class QLineEdit;

namespace zor {

// A dialog that captures keys through its own hook component while it is shown. Keys do nothing
// in the window itself (Escape and Tab are keys to capture), and its controls take no focus.
class TKeyCaptureFrame : public TDialogFrame {
public:
    using HookMode = void (TuiHook::*)();

    ~TKeyCaptureFrame() override;

    void done(int result) override;

protected:
    // `record` starts capturing when the window is shown, `stop` ends it when it closes.
    TKeyCaptureFrame(QWidget* owner, const DialogHookServices& hook, HookMode record,
                     HookMode stop);

    [[nodiscard]] TuiHook& uiHook1() { return *uiHook1_; }

    // The prompt above the read-only box that shows the key; returns the box.
    QLineEdit* AddPromptAndKeyBox(const char* englishPrompt, const char* boxName);

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<TuiHook> uiHook1_;
    HookMode record_;
    HookMode stop_;
};

}  // namespace zor
