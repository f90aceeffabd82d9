// APPLY and OK: the apply pipeline in the window, its time-driven progress bar and the close
// after OK.
#include <QProgressBar>
#include <utility>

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

    // The window answers input while the mouse is written; what changes which profiles are
    // written waits for the end.
    const std::array<QWidget*, 9> held{profileButtons_[0],
                                       profileButtons_[1],
                                       profileButtons_[2],
                                       profileButtons_[3],
                                       profileButtons_[4],
                                       BtnRestor,
                                       BtnRestoreall,
                                       BtnLoad,
                                       BtnSave};
    applying_ = true;
    for (QWidget* control : held) control->setEnabled(false);
    const bool wasChanged = settingsChanged_;
    settingsChanged_ = false;
    ApplyResult result;
    try {
        result = pipeline.ApplySettings(systemMouseSettings_, reportRateChanged_);
    } catch (...) {
        settingsChanged_ = settingsChanged_ || wasChanged;
        applying_ = false;
        for (QWidget* control : held) control->setEnabled(true);
        throw;
    }
    applying_ = false;
    for (QWidget* control : held) control->setEnabled(true);

    if (result.outcome == ApplyResult::Outcome::PartlyWritten) {
        // A write the mouse did not take is not reported as done; the next APPLY repeats it.
        dialogs_->ShowMessageDialog(
            Translate(QStringLiteral(ZOR_TEXT("WARNING"))),
            Translate(QStringLiteral(
                ZOR_TEXT("THE MOUSE DID NOT TAKE ALL SETTINGS. PLEASE PRESS APPLY AGAIN."))));
    }
    if (pendingDpiLevel_) {
        const std::uintptr_t level = *pendingDpiLevel_;
        pendingDpiLevel_.reset();
        HandleMessage(MSG_DPI_LEVEL_CHANGED, level, 0);
    }
    if (std::exchange(reloadAfterApply_, false)) ReloadFromStore();
    if (closeAfterApply_) {
        closeAfterApply_ = false;
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
    } else if (selectAfterApply_) {
        const int p = *selectAfterApply_;
        selectAfterApply_.reset();
        QMetaObject::invokeMethod(
            this, [this, p] { RunGuarded("profile", [this, p] { SelectProfile(p); }); },
            Qt::QueuedConnection);
    }
    return result.outcome != ApplyResult::Outcome::NoMouse;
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
