/*
 * Lets the user change single steps of the current macro: insert mouse clicks, run an edit tool,
 * or retype a delay in a spin box laid over its row. Step edits end in AfterStepEdit, which
 * checks, saves and redraws; a new delay takes the shorter way through CommitDelay. The field
 * editedDelayRow_ ties the delay editor together: it holds the row being edited, or -1 when a
 * value change must not be stored.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>

#include "config_app/macro_manager/tfrm_macro.h"
#include "macro/click_steps.h"
#include "macro/macro_steps.h"
#include "macro/tui_macro_set_class.h"
#include "ui/tui_menu_box.h"
#include "ui/tui_menu_ex.h"

namespace zor {

void TFrmMacro::MouseActionClick() {
    if (recording_) return;
    uiMenuExMouseEvent_->ShowMainMenu(bsbtnMouseEvent, TPlacement::vgPlacementRight);
}

// The press and its release are handed over together, so a click goes in as a pair. With no
// current step the index is raised to 0, the start of the list. When InsertClick reports false,
// nothing is saved or redrawn.
void TFrmMacro::InsertMouseAction(std::uint8_t buttonVk) {
    TuiActionsClass* actions = Actions();
    if (actions == nullptr || recording_) return;
    if (!InsertClick(*actions, MakeMouseStep(kStatePress, buttonVk),
                     MakeMouseStep(kStateRelease, buttonVk), BtnAutoDelay->isChecked(),
                     std::max(actions->ActionIndex(), 0))) {
        return;
    }
    AfterStepEdit();
}

// The tool is a member function of the step editor, called with the current step's index. Its
// result is not consulted, so the save and redraw follow either way.
void TFrmMacro::EditToolClick(bool (TuiActionsClass::*operation)(int)) {
    TuiActionsClass* actions = Actions();
    if (actions == nullptr || recording_) return;
    (actions->*operation)(actions->ActionIndex());
    AfterStepEdit();
}

void TFrmMacro::AfterStepEdit() {
    if (TuiActionsClass* actions = Actions()) {
        actions->CheckErrors();
        actions->RemoveErrors();
        // A paste or insert that found no room says so.
        LayoutActionsFull->setVisible(actions->IsFull());
    }
    SaveBack();
    ShowMacroSteps();
    UpdateErrorIcons();
}

void TFrmMacro::EditDelay(QListWidgetItem* item) {
    if (item == nullptr || recording_ || Actions() == nullptr ||
        item->data(Qt::UserRole).toInt() != static_cast<int>(StepRowKind::kDelay)) {
        return;
    }
    const int row = ListBoxMacroKey->row(item);
    editedDelayRow_ = -1;  // showing the value is no change
    TextEditDelay->setGeometry(ListBoxMacroKey->visualItemRect(item));
    TextEditDelay->setValue(Actions()->GetDelayValue(row));
    editedDelayRow_ = row;
    TextEditDelay->show();
    TextEditDelay->setFocus();
    TextEditDelay->selectAll();
}

void TFrmMacro::CommitDelay() {
    TuiActionsClass* actions = Actions();
    const int row = editedDelayRow_;
    if (actions == nullptr || row < 0) {
        HideDelayEditor();
        return;
    }
    // Only this row's text and the totals are renewed, so the list keeps its selection and scroll
    // position. The row was copied at the top because HideDelayEditor resets the field to -1.
    const auto value = static_cast<std::uint16_t>(TextEditDelay->value());  // 1 to 65535
    actions->SetDelayValue(row, value);
    HideDelayEditor();
    SaveBack();
    if (QListWidgetItem* item = ListBoxMacroKey->item(row)) item->setText(DelayRow(value).text);
    UpdateTotals();
    ListBoxMacroKey->setFocus();
}

bool TFrmMacro::eventFilter(QObject* watched, QEvent* event) {
    if (watched != TextEditDelay || editedDelayRow_ < 0)
        return TDialogFrame::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        HideDelayEditor();  // before the box hands in what was typed
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TextEditDelay->interpretText();  // commits through valueChanged when it changed
            if (editedDelayRow_ >= 0) HideDelayEditor();
            // Keeps Enter and Escape from travelling on to the dialog, which has its own use for
            // both keys.
            return true;
        }
        if (key == Qt::Key_Escape) {
            HideDelayEditor();
            return true;
        }
    }
    return TDialogFrame::eventFilter(watched, event);
}

void TFrmMacro::HideDelayEditor() {
    // Must come before hide(): hiding a focused box sends FocusOut, and with -1 already set the
    // event filter passes that on instead of coming back here.
    editedDelayRow_ = -1;
    if (TextEditDelay != nullptr) TextEditDelay->hide();
}

}  // namespace zor
