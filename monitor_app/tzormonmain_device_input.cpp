// The main form's handling of the mouse's input reports and arrivals.
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QThread>
#include <span>
#include <string>
#include <vector>

#include "device/hid_data_types.h"
#include "device/hidraw_backend.h"
#include "monitor_app/device_input.h"
#include "monitor_app/tzormonmain.h"
#include "platform/peer_messages.h"
#include "profile/shared_names.h"
#include "ui/access_denied_text.h"

namespace zor {

namespace {

Q_LOGGING_CATEGORY(lcDeviceInput, "zor.monitor.input", QtWarningMsg)

// Lets the stopped readers finish before the collection is opened again.
constexpr unsigned long kRestartPauseMs = 50;
// Every device that matches the include list.
constexpr const char* kAnyDevice = "*";

}  // namespace

void TZORMONMAIN::uiHIDEvent1DeviceArrival() {
    // Fires 1500 ms after the last notification of a burst.
    NotePointerArrival();
    TimerDeviceArrial.stop();
    TimerDeviceArrial.start();
}

void TZORMONMAIN::TimerDeviceArrialTimer() {
    TimerDeviceArrial.stop();
    PointerSettingsAfterArrival();
    RestartDeviceReading();
}

void TZORMONMAIN::RestartDeviceReading() {
    uiHIDData1->HidStopRead();
    QCoreApplication::processEvents();
    QThread::msleep(kRestartPauseMs);
    uiHIDData1->HidFindAndReadDevice(s_.dm.FUsageAndPage, kAnyDevice);
    TellAccessDenied();
}

void TZORMONMAIN::TellAccessDenied() {
    // Once per refused node, not on every arrival: again only after the mouse was opened in
    // between or when another node refuses.
    const std::vector<std::string> denied = uiHIDData1->AccessDeniedDevices();
    if (denied.empty()) {
        if (uiHIDData1->RunningReaderCount() > 0) deniedNodeTold_.clear();
        return;
    }
    const std::string node = HidrawNodeOf(denied.front());
    if (node == deniedNodeTold_) return;
    deniedNodeTold_ = node;
    ShowWarning(QString::fromStdString(TranslatedAccessDeniedText(denied.front())));
}

void TZORMONMAIN::uiHIDData1Data(const std::string& /*deviceId*/, const std::string& /*devicePath*/,
                                 std::uint8_t reportId, const std::uint8_t* bytes,
                                 std::uint16_t size) {
    if (bytes == nullptr) return;
    const auto decoded = DecodeInputReport(reportId, std::span(bytes, size));
    if (!decoded) return;
    switch (decoded->kind) {
        case DecodedInput::Kind::DeviceKeyEvent:
            if (reportId == kButtonMaskReportId) {
                qCDebug(lcDeviceInput).nospace()
                    << "KeyIndex = " << decoded->value << " postmessage record!";
            }
            PostDeviceKeyEvent(decoded->value);
            break;
        case DecodedInput::Kind::DpiLevelChanged:
            (void)s_.messenger.PostPeerMessage(std::string(kConfigWindowClass),
                                               MSG_DPI_LEVEL_CHANGED, decoded->value, 0);
            NoticeDpiLevelChanged(static_cast<int>(decoded->value));
            break;
    }
}

void TZORMONMAIN::PostDeviceKeyEvent(std::uintptr_t code) {
    // Handled later from the event loop, outside the reader's hand-over.
    QMetaObject::invokeMethod(
        this,
        [this, code] {
            RunGuarded("device key",
                       [this, code] { HandleMessage(MSG_DEVICE_KEY_EVENT, code, 1); });
        },
        Qt::QueuedConnection);
}

void TZORMONMAIN::HandleDeviceKeyEvent(std::uintptr_t code) {
    const DeviceKeyAction action = ActionForDeviceKeyEvent(code, s_.dm.FCurrentProfileInfo);
    switch (action.kind) {
        case DeviceKeyAction::Kind::SwitchProfile:
            // The mouse's own button is a choice by hand: it stays when the focus moves on.
            follower_.ChosenByHand(action.profile);
            (void)WriteActiveProfileID(action.profile);
            NoticeProfileSwitched(action.profile);
            // The configuration program selects it and tells us to reload while we wait.
            (void)s_.messenger.SendPeerMessage(std::string(kConfigWindowClass), MSG_SELECT_PROFILE,
                                               static_cast<std::uintptr_t>(action.profile), 0);
            break;
        case DeviceKeyAction::Kind::ToggleMicrophone:
            MicrophoneMute();
            break;
        case DeviceKeyAction::Kind::None:
            break;
    }
}

}  // namespace zor
