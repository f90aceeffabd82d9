/*
 * Records keys into the current macro, either replacing its steps or inserting after the current
 * one. While recording, OnRecordedKey only adds preview rows to the list. EndRecording stops the
 * hook, which hands the whole recording to OnRecordingStopped; there the real steps are built,
 * saved and shown in place of the preview. mode_ and displayPosition_ are therefore set before
 * BeginRecording.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>

#include "config_app/macro_manager/tfrm_macro.h"
#include "macro/macro_recording.h"
#include "macro/tui_macro_set_class.h"

namespace zor {

void TFrmMacro::StartClick() {
    if (ListBoxMacroList->count() == 0 || ListBoxMacroList->currentRow() < 0 ||
        Actions() == nullptr) {
        // The click has already checked the button, so a refused start must uncheck it.
        SetCheckedQuietly(BtnMacroStart, false);
        return;
    }
    LayoutActionsFull->hide();
    mode_ = RecordMode::kReplace;
    displayPosition_ = 0;
    HideDelayEditor();
    // Clears the view only; the macro keeps its old steps until the recording is delivered.
    ListBoxMacroKey->clear();
    BeginRecording();
    UpdateTotals();
}

void TFrmMacro::RecordAfterClick() {
    if (recording_ || Actions() == nullptr) return;
    mode_ = RecordMode::kInsertAfter;
    // With row 2 current the preview starts at row 3; with no current row, -1 + 1 gives 0, the
    // top. It is read here because AfterStepEdit rebuilds the list.
    displayPosition_ = ListBoxMacroKey->currentRow() + 1;
    LayoutActionsFull->hide();
    BeginRecording();
    AfterStepEdit();
}

void TFrmMacro::BeginRecording() {
    HideDelayEditor();
    SetCheckedQuietly(BtnMacroStart, true);
    uiHook1_->RecordKeyboardMacroKeyEx();
    disabledForRecording_.clear();
    std::vector<QWidget*> controls{ListBoxMacroList, ListBoxMacroKey};
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) controls.push_back(button);
    for (QWidget* control : controls) {
        // Only controls that are enabled now are remembered, so EndRecording does not switch on
        // one that was off before. Stop is left out because it must stay usable.
        if (control == BtnMacroStop || !control->isEnabled()) continue;
        control->setEnabled(false);
        disabledForRecording_.emplace_back(control);
    }
    BtnMacroStop->setEnabled(true);
    SetCheckedQuietly(BtnMacroStop, true);
    LabelRecording->show();
    recording_ = true;
    // Keys reach the recorder through the window that has them.
    setFocus();
}

void TFrmMacro::StopClick() {
    EndRecording();
}

// Callable at any time, since it returns when nothing is being recorded. The flag falls before the
// hook is stopped, so a key arriving during the stop adds no more preview rows.
void TFrmMacro::EndRecording() {
    if (!recording_) return;
    recording_ = false;
    // Delivers the recording to OnRecordingStopped.
    uiHook1_->StopRecordKeyboardMacroKeyEx();
    SetCheckedQuietly(BtnMacroStart, false);
    for (const QPointer<QWidget>& control : disabledForRecording_) {
        // The QPointer is null if the control was destroyed in the meantime.
        if (control) control->setEnabled(true);
    }
    disabledForRecording_.clear();
    SetCheckedQuietly(BtnMacroStop, false);
    BtnMacroStop->setEnabled(false);
    LabelRecording->hide();
    displayPosition_ = 0;
}

void TFrmMacro::OnRecordedKey(std::uint16_t vk, std::uint16_t state, std::uint16_t extended,
                              std::uint32_t totalTime) {
    if (!recording_) return;
    LayoutActionsFull->hide();
    if (ListBoxMacroKey->count() >= kMaxRecordingRows) {
        LayoutActionsFull->show();
        return;
    }
    // A key may bring a delay row ahead of its own. With auto delay on, a second key after 120 ms
    // adds a row of 120 and then the key, moving displayPosition_ by 2; with a custom delay of 50
    // the row says 50. The first row in an empty list gets no delay, and a measured time of 0 gets
    // one only in custom mode.
    const bool custom = BtnCustomDelay->isChecked();
    if (BtnAutoDelay->isChecked() && ListBoxMacroKey->count() > 0 &&
        totalTime < kLongestShownRecordedDelayMs && (totalTime != 0 || custom)) {
        const auto shown = custom ? static_cast<std::uint32_t>(NumBoxDelay->value()) : totalTime;
        AddStepRow(displayPosition_, DelayRow(shown));
        ListBoxMacroKey->scrollToItem(ListBoxMacroKey->item(displayPosition_));
        ++displayPosition_;
    }
    AddStepRow(displayPosition_, KeyRow(vk, extended, state == kStatePress));
    ListBoxMacroKey->scrollToItem(ListBoxMacroKey->item(displayPosition_));
    ++displayPosition_;
    UpdateTotals();
}

void TFrmMacro::OnRecordingStopped(const TMacroKeyList& list) {
    TuiActionsClass* actions = Actions();
    if (actions == nullptr) return;
    std::vector<TMACROKEYHOOK> recording;
    recording.reserve(list.size());
    for (const auto& item : list) {
        if (item.Object) recording.push_back(item.Object->MacroKey);
    }
    RecordingOptions options;
    // The options are read when recording stops, and the steps are built from the recorded keys
    // rather than from the preview rows.
    options.autoDelay = BtnAutoDelay->isChecked();
    options.customDelay = BtnCustomDelay->isChecked();
    options.customDelayMs = NumBoxDelay->value();
    options.loop = BtnMacroLoop->isChecked();
    options.loopValue = BoxMacroLoop->value();
    const TMACROKEYINFO built =
        BuildMacroFromRecording(actions->GetMacroKeyInfo(), recording, options);
    if (mode_ == RecordMode::kReplace) {
        actions->SetMacroKeyInfo(built);
    } else {
        Macros().InsertMacroAfter(built, actions->IsEmpty() ? 0 : actions->ActionIndex());
    }
    // Asked for again, because the change above may have given the macro another step editor.
    if (TuiActionsClass* edited = Actions()) {
        edited->CheckErrors();
        edited->RemoveErrors();
        // RECORD AFTER stops where the mouse's room ends.
        if (edited->IsFull()) LayoutActionsFull->show();
    }
    SaveBack();
    ShowMacroSteps();
    UpdateErrorIcons();
}

}  // namespace zor
