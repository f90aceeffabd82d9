#include "monitor_app/tzormonmain.h"

#include <QAction>
#include <QApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSocketNotifier>
#include <QSystemTrayIcon>

#include "monitor_app/monitor_form_language.h"
#include "monitor_app/tray_picture.h"
#include "platform/peer_messages.h"
#include "platform/qt/peer_channel.h"
#include "platform/qt/qt_text.h"
#include "platform/settings_lock.h"
#include "profile/active_profile_id.h"
#include "profile/shared_names.h"
#include "ui/pictures.h"
#include "ui/program_basics.h"
#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

Q_LOGGING_CATEGORY(lcMonitor, "zor.monitor", QtWarningMsg)

// The identifier of English in the monitor's own language data.
constexpr const char* kMonitorEnglishId = "US";

[[nodiscard]] std::string ConfigClass() {
    return std::string(kConfigWindowClass);
}

// Until FormCreate gives the tray its picture: a plain disc in the accent colour.
[[nodiscard]] QIcon PlainDisc() {
    constexpr int kSize = 32;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x00, 0xd4, 0xff));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(pixmap.rect().adjusted(2, 2, -2, -2));
    return QIcon(pixmap);
}

// The program's own picture, decoded only when the tray picture is missing: it is large.
[[nodiscard]] QIcon ProgramIcon(const std::filesystem::path& programFolder) {
    if (!QApplication::windowIcon().isNull()) return QApplication::windowIcon();
    std::error_code error;
    if (std::filesystem::exists(PictureFile(programFolder, "icons/zor.png"), error)) {
        return OwnIcon(programFolder);
    }
    return PlainDisc();
}

}  // namespace

TZORMONMAIN::TZORMONMAIN(const MonitorServices& services)
    : QWidget(nullptr, Qt::FramelessWindowHint),
      s_(services),
      microphone_(services.soundServer, services.mixer, services.audioPresenter) {
    setObjectName(ToQString(kMonitorWindowClass));
    uiHIDData1 = std::make_unique<TuiHIDData>(s_.hidBackend, s_.config, &s_.mainThread);
    uiHIDData1->FastOnData = false;
    uiHIDData1->OnData = [this](const std::string& deviceId, const std::string& devicePath,
                                std::uint8_t reportId, const std::uint8_t* bytes,
                                std::uint16_t size) {
        RunGuarded("input", [&] { uiHIDData1Data(deviceId, devicePath, reportId, bytes, size); });
    };

    // The state at start: the stored active profile is the user's choice until another comes.
    activeProfile_ = s_.dm.FProfileIndex;
    follower_.ChosenByHand(activeProfile_);
    dpiLevel_ = s_.dm.FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex;
    focusSettle_.setSingleShot(true);
    focusSettle_.setInterval(s_.focusSettleTime);
    // A coarse timer may fire 5 % early, inside the burst it is waiting out.
    focusSettle_.setTimerType(Qt::PreciseTimer);
    connect(&focusSettle_, &QTimer::timeout, this,
            [this] { RunGuarded("focus", [this] { FocusSettled(); }); });
    rulesSettle_.setSingleShot(true);
    rulesSettle_.setInterval(s_.rulesSettleTime);
    connect(&rulesSettle_, &QTimer::timeout, this,
            [this] { RunGuarded("application rules", [this] { ReloadAppRules(); }); });

    TimerDeviceArrial.setInterval(kDeviceArrivalInterval);
    TimerDeviceArrial.setSingleShot(false);
    connect(&TimerDeviceArrial, &QTimer::timeout, this,
            [this] { RunGuarded("arrival", [this] { TimerDeviceArrialTimer(); }); });

    // The translation texts live in the program, not in a file.
    uiLanguage1 = std::make_unique<TuiLanguage>(this, std::filesystem::path{});
    if (uiLanguage1->ReadLanguageData(MonitorFormLanguageData()) != LanguageFileStatus::kOk) {
        qCWarning(lcMonitor) << "the built-in language data is unreadable";
    }

    uiHook1 = std::make_unique<TuiHook>(s_.mainThread, s_.hookPresenter, s_.hookLibrary);

    BuildAboutWindow();
    BuildTray();

    channel_ = std::make_unique<PeerChannel>(ToQString(kMonitorWindowClass));
    channel_->SetMessageHandler(
        [this](std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
            std::intptr_t answer = 0;
            RunGuarded("message", [&] { answer = HandleMessage(msg, wParam, lParam); });
            return answer;
        });
    if (!channel_->Listen()) qCWarning(lcMonitor) << "cannot listen as" << channel_->ClassName();

    uiHIDEvent1 = std::make_unique<TuiHIDEvent>(
        s_.makeArrivalSource ? s_.makeArrivalSource() : nullptr, s_.hidEventOptions);
    uiHIDEvent1->SetOnDeviceArrival([this](TuiHIDEvent&) {
        RunGuarded("arrival notice", [this] { uiHIDEvent1DeviceArrival(); });
    });

    FormCreate();
    RunGuarded("application rules", [this] { ReloadAppRules(); });
    StartPointerSettings();
}

TZORMONMAIN::~TZORMONMAIN() {
    FormDestroy();
}

void TZORMONMAIN::FormCreate() {
    const QIcon picture = LoadTrayPicture(
        QString::fromStdString(PictureFile(s_.programFolder, "icons/logo.ico").string()));
    TrayIcon1->setIcon(picture.isNull() ? ProgramIcon(s_.programFolder) : picture);
    // The same small pictures title the program's message boxes and windows.
    QApplication::setWindowIcon(TrayIcon1->icon());
    ApplyLanguageAndCaptions();
    // The microphone is looked for at the first mute request, not here: reaching the sound
    // server loads its libraries into a monitor that may never mute.
}

void TZORMONMAIN::FormDestroy() {
    rulesSettle_.stop();
    rulesNotifier_.reset();
    rulesWatch_.reset();
    focusSettle_.stop();
    watchNotifier_.reset();
    watch_.reset();
    TimerDeviceArrial.stop();
    uiHIDEvent1.reset();
    if (uiHIDData1) uiHIDData1->HidStopRead();
    channel_.reset();
}

bool TZORMONMAIN::Listening() const {
    return channel_ && channel_->IsListening();
}

void TZORMONMAIN::BuildTray() {
    MyPopupMenu = std::make_unique<QMenu>();
    Config1 = MyPopupMenu->addAction(ZOR_TEXT("Config"));
    PauseApps1 = MyPopupMenu->addAction(ZOR_TEXT("PAUSE APPLICATION PROFILES"));
    PauseApps1->setCheckable(true);
    About1 = MyPopupMenu->addAction(ZOR_TEXT("About"));
    Exit1 = MyPopupMenu->addAction(ZOR_TEXT("Exit"));
    About1->setVisible(false);
    connect(Config1, &QAction::triggered, this,
            [this] { RunGuarded("config", [this] { LaunchOrActivateConfig(); }); });
    connect(PauseApps1, &QAction::toggled, this, [this](bool paused) {
        RunGuarded("pause", [this, paused] { SetAppProfilesPaused(paused); });
    });
    connect(About1, &QAction::triggered, this,
            [this] { RunGuarded("about", [this] { About1Click(); }); });
    connect(Exit1, &QAction::triggered, this,
            [this] { RunGuarded("exit", [this] { Exit1Click(); }); });

    TrayIcon1 = std::make_unique<QSystemTrayIcon>(PlainDisc());
    TrayIcon1->setContextMenu(MyPopupMenu.get());
    connect(TrayIcon1.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason != QSystemTrayIcon::Trigger) return;
                RunGuarded("tray", [this] { LaunchOrActivateConfig(); });
            });
    // Without a tray host (some desktops, tests) the monitor runs the same without the icon.
    if (QSystemTrayIcon::isSystemTrayAvailable()) TrayIcon1->setVisible(true);
}

std::intptr_t TZORMONMAIN::HandleMessage(std::uint32_t msg, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
    switch (msg) {
        case MSG_SETTINGS_APPLIED:
            SettingsApplied(wParam, lParam);
            break;
        case MSG_APP_RULES_CHANGED:
            // After the answer: without a tray a broken file's warning is a modal box, which
            // would hold the sender (zorctl, the APPLICATIONS window) until it is closed.
            QMetaObject::invokeMethod(
                this, [this] { RunGuarded("application rules", [this] { ReloadAppRules(); }); },
                Qt::QueuedConnection);
            break;
        case MSG_LANGUAGE_CHANGED:
            LanguageChanged();
            break;
        case MSG_DEVICE_KEY_EVENT:
            HandleDeviceKeyEvent(wParam);
            break;
        default:
            break;
    }
    return 0;
}

void TZORMONMAIN::SettingsApplied(std::uintptr_t kind, std::intptr_t profile) {
    if (TDM::IsProfileIndexInRange(static_cast<std::int32_t>(profile))) {
        if (kind == kProfileSelected) {
            // The window's selection of a rule's profile comes back here too: no choice.
            if (ruleEcho_ == profile) {
                ruleEcho_.reset();
            } else {
                follower_.ChosenByHand(static_cast<int>(profile));
            }
        }
        activeProfile_ = static_cast<int>(profile);
    }
    ReloadCurrentProfile();
    (void)WriteActiveProfileID(static_cast<std::int32_t>(profile));
}

void TZORMONMAIN::ReloadCurrentProfile() {
    s_.dm.LoadProfileGroupSettingInfoFromRegistry();
    s_.dm.LoadAllProfileInfoFromRegistry();
    // The active profile is the one the all-settings record names, as at start-up: a profile
    // switch does not update the group record's slot, and following that would toggle the
    // microphone by another profile's buttons.
    const std::int32_t active = s_.dm.FAllProfileSettingInfo.CurrentGame;
    if (TDM::IsProfileIndexInRange(active)) s_.dm.FProfileIndex = active;
    s_.dm.LoadCurrentProfileInfoFromRegistry();
    dpiLevel_ = s_.dm.FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex;
    UpdateTrayToolTip();
}

void TZORMONMAIN::LanguageChanged() {
    s_.dm.LoadAllProfileInfoFromRegistry();
    ApplyLanguageAndCaptions();
}

void TZORMONMAIN::RunGuarded(const char* what, const std::function<void()>& work) {
    (void)failures_.Run(what, work);
}

void TZORMONMAIN::ShowWarning(const QString& text) {
    // A tray message where there is a tray; without one the monitor's message box.
    if (TrayIcon1 && TrayIcon1->isVisible() && QSystemTrayIcon::supportsMessages()) {
        TrayIcon1->showMessage(Translate(ToQString(kMonitorTitle)), text, QSystemTrayIcon::Warning);
        return;
    }
    s_.hookPresenter.ShowError(std::string(kMonitorTitle), text.toStdString());
}

bool TZORMONMAIN::WriteActiveProfileID(std::int32_t profile) {
    const SettingsLock lock = SettingsLock::Acquire(s_.dm.Folders().SettingsBase());
    return zor::WriteActiveProfileID(s_.store, s_.dm, profile);
}

void TZORMONMAIN::ApplyLanguageAndCaptions() {
    const int stored = s_.dm.FAllProfileSettingInfo.CurrentLanguage;
    if (uiLanguage1->GetLanguageIndexByShortID(uiLanguage1->Lang()) != stored) {
        QString id = uiLanguage1->GetLanguageShortIDByIndex(stored);
        // A language the monitor does not carry shows English, not the previous language.
        if (id.isEmpty()) id = QString::fromLatin1(kMonitorEnglishId);
        uiLanguage1->SetLang(id);
    }
    UpdateTrayToolTip();
    QApplication::setApplicationDisplayName(Translate(ToQString(kMonitorTitle)));
    Config1->setText(Translate(ZOR_TEXT("Config")));
    PauseApps1->setText(Translate(ZOR_TEXT("PAUSE APPLICATION PROFILES")));
    About1->setText(Translate(ZOR_TEXT("About")));
    Exit1->setText(Translate(ZOR_TEXT("Exit")));
}

void TZORMONMAIN::UpdateTrayToolTip() {
    TrayIcon1->setToolTip(Translate(ToQString(kTrayHint)) + QStringLiteral(" · ") +
                          Translate(ZOR_TEXT("PROFILE%1")).arg(activeProfile_ + 1) +
                          QStringLiteral(" · ") + QStringLiteral("DPI %1").arg(dpiLevel_ + 1));
}

void TZORMONMAIN::LaunchOrActivateConfig() {
    const std::string config = ConfigClass();
    if (s_.messenger.FindPeerWindow(config)) {
        (void)s_.messenger.ActivatePeer(config);
        return;
    }
    // Started by its full path in our folder, never looked up in PATH; a missing program is
    // not reported.
    (void)s_.shell.StartProgram(s_.programFolder / std::string(kConfigExecutable),
                                s_.programFolder);
}

void TZORMONMAIN::Exit1Click() {
    (void)s_.messenger.PostPeerMessage(ConfigClass(), MSG_CLOSE_CONFIG, 0, 0);
    QApplication::quit();
}

void TZORMONMAIN::MicrophoneMute() {
    microphone_.MicrophoneMute();
}

}  // namespace zor
