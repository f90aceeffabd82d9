// APPLY and OK: the apply pipeline in the window, its time-driven progress bar and the close
// after OK.
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <utility>
#include <vector>

#include "config_app/mouse_status_line.h"
#include "config_app/painted_controls.h"
#include "config_app/tzorcfgmain.h"
#include "platform/peer_messages.h"
#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

constexpr int kProgressStep = 10;
constexpr int kProgressRest = 90;
constexpr int kProgressEnd = 100;
constexpr std::chrono::milliseconds kRestTick{1000};

}  // namespace

void TZORCFGMAIN::BtnApplyClick() {
    if (applying_) return;  // one apply at a time
    BtnApply->setEnabled(false);
    try {
        (void)ApplySettings();
    } catch (...) {
        BtnApply->setEnabled(true);
        throw;
    }
    BtnApply->setEnabled(true);
}

void TZORCFGMAIN::BtnOKClick() {
    if (applying_) return;
    BtnOK->setEnabled(false);
    bool applied = false;
    try {
        applied = ApplySettings();
    } catch (...) {
        BtnOK->setEnabled(true);
        throw;
    }
    if (applied) Timer2.start();
    BtnOK->setEnabled(true);
}

bool TZORCFGMAIN::ApplySettings() {
    ApplyPipeline pipeline({s_.dm, *FMacroSetClass, *uiHIDData1, pump_, s_.mouseSettings,
                            s_.messenger, *applyHost_, s_.clock});
    pipeline.SetTransfers(*transfers_);
    pipeline.SetSaveRunner([](const std::function<void()>& save) { RunBesideEventLoop(save); });
    pipeline.SetStoreEdits(CurrentEdits());

    // The window answers input while the mouse is written; what changes which profiles are
    // written, writes the mouse itself or changes the macros waits for the end.
    std::vector<std::pair<QWidget*, bool>> held;
    const auto hold = [&held](QWidget* control) {
        if (control == nullptr) return;
        held.emplace_back(control, control->isEnabled());
        control->setEnabled(false);
    };
    for (QWidget* control : profileButtons_) hold(control);
    hold(BtnRestor);
    hold(BtnRestoreall);
    hold(BtnLoad);
    hold(BtnSave);
    hold(ComboColorSelect);
    hold(SpinBox1);
    for (QWidget* control : buttonControls_) hold(control);
    for (const DpiControls& level : dpi_) hold(level.current);
    for (QWidget* control : swatches_) hold(control);
    for (QWidget* control : brightnessRadios_) hold(control);
    for (QWidget* control : breathingRadios_) hold(control);
    const auto release = [&held] {
        for (const auto& [control, enabled] : held) control->setEnabled(enabled);
    };
    applying_ = true;
    const bool wasChanged = settingsChanged_;
    settingsChanged_ = false;
    ApplyResult result;
    try {
        result = pipeline.ApplySettings(systemMouseSettings_, reportRateChanged_);
    } catch (...) {
        settingsChanged_ = settingsChanged_ || wasChanged;
        applying_ = false;
        release();
        throw;
    }
    applying_ = false;
    release();
    // What is stored now counts as read; what another program stored meanwhile is shown.
    TakeStoreBaselines();
    if (result.saved.tookOver) {
        const bool keepChanged = settingsChanged_;
        ShowStoredProfile();
        settingsChanged_ = keepChanged;
    }
    if (!result.saved.overwrittenProfiles.empty() || result.saved.overwrittenMacroSet) {
        dialogs_->ShowMessageDialog(
            Translate(QStringLiteral(ZOR_TEXT("WARNING"))),
            Translate(QStringLiteral(ZOR_TEXT(
                "ANOTHER PROGRAM HAD CHANGED WHAT YOU EDITED. YOUR EDITS WERE SAVED OVER IT."))));
    }

    if (result.outcome == ApplyResult::Outcome::PartlyWritten) {
        // A write the mouse did not take is not reported as done; the next APPLY repeats it.
        dialogs_->ShowMessageDialog(
            Translate(QStringLiteral(ZOR_TEXT("WARNING"))),
            Translate(QStringLiteral(
                ZOR_TEXT("THE MOUSE DID NOT TAKE ALL SETTINGS. PLEASE PRESS APPLY AGAIN."))));
    }
    const bool unsaved = !result.unsaved.empty() && result.outcome != ApplyResult::Outcome::NoMouse;
    if (unsaved) {
        // The mouse was written: the user learns that, and what is not kept on this computer.
        dialogs_->ShowMessageDialog(
            Translate(QStringLiteral(ZOR_TEXT("WARNING"))),
            Translate(QStringLiteral(ZOR_TEXT(
                "THE MOUSE HOLDS THE NEW SETTINGS, BUT THIS COULD NOT BE SAVED:"))) +
                QLatin1Char('\n') + QString::fromStdString(result.unsaved));
        settingsChanged_ = true;
    }
    // Messages that came meanwhile follow once this entry has ended.
    QueueDeferred();
    // OK closes the window only over a mouse that took everything and settings that were kept:
    // the user must be able to press APPLY again.
    return result.outcome == ApplyResult::Outcome::Written && !unsaved;
}

void TZORCFGMAIN::TimerProcessTimer() {
    if (ProgressBarTime->value() == kProgressRest) {
        TimerProcess.setInterval(kRestTick);
        TimerProcess.start();
        ProgressBarTime->setValue(kProgressRest + 1);
        return;
    }
    const int value = ProgressBarTime->value() + kProgressStep;
    if (value >= kProgressEnd) {
        TimerProcess.stop();
        ProgressBarTime->setVisible(false);
        if (mouseStatus_ != nullptr) mouseStatus_->setVisible(true);
        ProgressBarTime->setValue(0);
        return;
    }
    ProgressBarTime->setValue(value);
}

void TZORCFGMAIN::Timer2Timer() {
    if (ProgressBarTime->isVisible()) return;
    Timer2.stop();
    close();
}

}  // namespace zor
