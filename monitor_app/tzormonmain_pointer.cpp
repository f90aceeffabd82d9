// The main form's share of the desktop's pointer settings: the X server forgets a device's
// acceleration and speed when the mouse is plugged in again or a session starts, so the
// current profile's values go out again at start and after each arrival.
#include <QTimer>
#include <utility>

#include "config_core/apply_pipeline.h"
#include "monitor_app/pointer_settings_process.h"
#include "monitor_app/tzormonmain.h"

namespace zor {

void TZORMONMAIN::StartPointerSettings() {
    // From the event loop, not while the program is still starting.
    QTimer::singleShot(
        0, this, [this] { RunGuarded("pointer settings", [this] { ApplyPointerSettings(); }); });
}

void TZORMONMAIN::ApplyPointerSettings() {
    if (s_.pointerSettings == nullptr) return;
    s_.pointerSettings->HandOver(SystemMouseSettingsOf(s_.dm.FCurrentProfileInfo));
}

void TZORMONMAIN::NotePointerArrival() {
    // The arrival raised when the start timer ticks comes whether or not anything arrived; the
    // start has handed the values over already.
    if (!startArrivalSeen_ && uiHIDEvent1 && !uiHIDEvent1->StartTimerActive()) {
        startArrivalSeen_ = true;
        return;
    }
    arrivalForPointer_ = true;
}

void TZORMONMAIN::PointerSettingsAfterArrival() {
    if (!std::exchange(arrivalForPointer_, false)) return;
    ApplyPointerSettings();
}

}  // namespace zor
