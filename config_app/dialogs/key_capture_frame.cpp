/*
 * Runs a key hook for as long as the dialog is shown: showEvent starts it and done stops it. The
 * window itself takes the focus and event() swallows the keys, so neither buttons nor shortcuts
 * react to them.
 */
#include "config_app/dialogs/key_capture_frame.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

namespace zor {

TKeyCaptureFrame::TKeyCaptureFrame(QWidget* owner, const DialogHookServices& hook, HookMode record,
                                   HookMode stop)
    : TDialogFrame(owner),
      uiHook1_(std::make_unique<TuiHook>(hook.mainThread, hook.presenter, hook.library)),
      record_(record),
      stop_(stop) {}

TKeyCaptureFrame::~TKeyCaptureFrame() = default;

QLineEdit* TKeyCaptureFrame::AddPromptAndKeyBox(const char* englishPrompt, const char* boxName) {
    QLabel* prompt = AddLabel("LabelText", englishPrompt, kDialogPromptRect, Qt::AlignCenter);
    return AddReadOnlyBox(boxName, prompt, kDialogKeyBoxRect);
}

// OK, CANCEL and closing meet here, so the hook stops before exec() returns to the caller.
void TKeyCaptureFrame::done(int result) {
    (uiHook1_.get()->*stop_)();
    TDialogFrame::done(result);
}

bool TKeyCaptureFrame::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            event->accept();
            return true;
        default:
            return TDialogFrame::event(event);
    }
}

void TKeyCaptureFrame::showEvent(QShowEvent* event) {
    // Done at show time, when the controls added by derived constructors exist too.
    for (QWidget* child : findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    TDialogFrame::showEvent(event);
    if (!event->spontaneous()) (uiHook1_.get()->*record_)();
}

}  // namespace zor
