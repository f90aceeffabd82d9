#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_profiles/app_follower.h"
#include "device/hid_backend.h"
#include "device/qt/tui_hid_event.h"
#include "device/tui_hid_data.h"
#include "hook/message_presenter.h"
#include "hook/tui_hook.h"
#include "platform/active_window.h"
#include "platform/audio/microphone_mute.h"
#include "platform/desktop_notifier.h"
#include "platform/file_change_watch.h"
#include "platform/ini_file.h"
#include "platform/main_thread_invoker.h"
#include "platform/peer_messenger.h"
#include "platform/settings_store.h"
#include "profile/tdm.h"
#include "ui/failure_guard.h"
#include "ui/shell.h"
#include "ui/tui_language.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSocketNotifier;
class QSystemTrayIcon;

namespace zor {

class PeerChannel;
class IPointerSettingsHandOver;

// The software update page shown in the About window.
inline constexpr const char* kUpdateWebAddress = "https://github.com/zor-mouse/zor/releases";
inline constexpr int kAboutWidth = 504;
inline constexpr int kAboutHeight = 400;
inline constexpr std::chrono::milliseconds kDeviceArrivalInterval{1500};

// What the monitor works on; main passes the real services, tests their own. Everything must
// outlive the form.
struct MonitorServices {
    TDM& dm;
    ISettingsStore& store;
    IHidBackend& hidBackend;
    const IniFile& config;
    IMainThreadInvoker& mainThread;
    IPeerMessenger& messenger;
    IEndpointBackend& soundServer;
    IMicrophoneBackend& mixer;
    IShell& shell;
    IMessagePresenter& hookPresenter;
    IAudioMessagePresenter& audioPresenter;
    std::filesystem::path programFolder;
    // The arrival source of uiHIDEvent1 (may give null: only the start arrival comes).
    std::function<std::unique_ptr<IArrivalSource>()> makeArrivalSource;
    TuiHIDEvent::Options hidEventOptions{};
    // The window in front (may give null: no rule fires). Opened only while rules are followed.
    std::function<std::unique_ptr<IActiveWindowWatch>()> makeActiveWindowWatch{};
    std::chrono::milliseconds focusSettleTime = kFocusSettleTime;
    std::chrono::milliseconds rulesSettleTime = kRulesSettleTime;
    HookLibraryLocation hookLibrary = DefaultHookLibraryLocation();
    // The desktop notices of the mouse's switches, made at the first one (null: none shown).
    std::function<std::unique_ptr<IDesktopNotifier>()> makeNotifier{};
    // Where the current profile's pointer values go at start and when the mouse arrives
    // (null: nowhere).
    IPointerSettingsHandOver* pointerSettings = nullptr;
};

// The monitor's main form: the hidden About window, owner of the tray icon and its menu, the
// mouse's vendor collection reader, the arrival notification and the microphone toggle, and the
// receiver of the messages of the configuration program (listening as "TZORMONMAIN").
class TZORMONMAIN final : public QWidget {
public:
    explicit TZORMONMAIN(const MonitorServices& services);
    ~TZORMONMAIN() override;
    TZORMONMAIN(const TZORMONMAIN&) = delete;
    TZORMONMAIN& operator=(const TZORMONMAIN&) = delete;

    // The window messages the monitor handles (MSG_SETTINGS_APPLIED, MSG_LANGUAGE_CHANGED,
    // MSG_DEVICE_KEY_EVENT, MSG_APP_RULES_CHANGED); others are ignored. Always answers 0.
    std::intptr_t HandleMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);

    void LaunchOrActivateConfig();
    bool WriteActiveProfileID(std::int32_t profile);
    void ApplyLanguageAndCaptions();
    void About1Click();
    void BtnOKClick();
    void BtnGoWebClick();
    void Exit1Click();
    void MicrophoneMute();

    // Device input.
    void uiHIDData1Data(const std::string& deviceId, const std::string& devicePath,
                        std::uint8_t reportId, const std::uint8_t* bytes, std::uint16_t size);
    void uiHIDEvent1DeviceArrival();
    void TimerDeviceArrialTimer();
    void RestartDeviceReading();

    // A profile per application: the rules read again, the focus settled, the pause item.
    void ReloadAppRules();
    void FocusSettled();
    void SetAppProfilesPaused(bool paused);
    // After the profile or DPI level changed on the mouse (its buttons or a rule): the tooltip,
    // and the bubble unless the user turned it off. `profile` 0..4, `level` the DPI level's index
    // as the mouse reports it.
    void NoticeProfileSwitched(int profile);
    void NoticeDpiLevelChanged(int level);

    // For tests and diagnostics.
    [[nodiscard]] QSystemTrayIcon& TrayIcon() const { return *TrayIcon1; }
    [[nodiscard]] QMenu& PopupMenu() const { return *MyPopupMenu; }
    [[nodiscard]] const QTimer& DeviceArrivalTimer() const { return TimerDeviceArrial; }
    [[nodiscard]] const QTimer& FocusSettleTimer() const { return focusSettle_; }
    [[nodiscard]] const AppFollower& Follower() const { return follower_; }
    [[nodiscard]] bool WatchingFocus() const { return watch_ != nullptr; }
    [[nodiscard]] bool WatchingRulesFile() const { return rulesWatch_ != nullptr; }
    [[nodiscard]] const QTimer& RulesSettleTimer() const { return rulesSettle_; }
    [[nodiscard]] QAction& PauseAppProfilesItem() const { return *PauseApps1; }
    [[nodiscard]] bool Listening() const;
    [[nodiscard]] QString WebAddress() const;

private:
    void FormCreate();
    void FormDestroy();
    void BuildAboutWindow();
    void BuildAboutContents();
    void BuildTray();
    void PostDeviceKeyEvent(std::uintptr_t code);
    void HandleDeviceKeyEvent(std::uintptr_t code);
    void SettingsApplied(std::uintptr_t kind, std::intptr_t profile);
    void ReloadCurrentProfile();
    void UpdateTrayToolTip();
    void OpenOrCloseFocusWatch();
    void OpenOrCloseRulesWatch();
    void RulesFileEvents();
    void FocusEvents();
    void SwitchProfileForRule(int profile);
    void FollowTitlesIfARuleNeedsThem();
    void TellRulesProblems(const std::vector<RulesProblem>& problems);
    void LanguageChanged();
    void RunGuarded(const char* what, const std::function<void()>& work);
    void ShowWarning(const QString& text);
    void TellAccessDenied();
    void ShowProfileNotice(int profile);
    void ShowDpiNotice(int level);
    void ShowNotice(const QString& summary);
    void StartPointerSettings();
    void ApplyPointerSettings();
    void NotePointerArrival();
    void PointerSettingsAfterArrival();

    MonitorServices s_;
    FailureGuard failures_{[this](const QString& text) { ShowWarning(text); }};
    MicrophoneMuteController microphone_;
    std::unique_ptr<TuiHIDData> uiHIDData1;
    // The node last told as refused; cleared once the mouse was opened.
    std::string deniedNodeTold_;
    std::unique_ptr<TuiHIDEvent> uiHIDEvent1;
    QTimer TimerDeviceArrial;
    std::unique_ptr<TuiLanguage> uiLanguage1;
    std::unique_ptr<TuiHook> uiHook1;
    std::unique_ptr<QMenu> MyPopupMenu;
    QAction* Config1 = nullptr;
    QAction* PauseApps1 = nullptr;
    QAction* About1 = nullptr;
    QAction* Exit1 = nullptr;
    std::unique_ptr<QSystemTrayIcon> TrayIcon1;
    std::unique_ptr<PeerChannel> channel_;
    std::unique_ptr<IDesktopNotifier> notices_;
    // The profile the mouse has now, and the DPI level (0-based) it last told.
    int activeProfile_ = 0;
    int dpiLevel_ = 0;
    AppFollower follower_{0};
    std::unique_ptr<IActiveWindowWatch> watch_;
    std::unique_ptr<QSocketNotifier> watchNotifier_;
    QTimer focusSettle_;
    // The rules file's folder, watched while following is on: hand edits count at once.
    std::unique_ptr<FileChangeWatch> rulesWatch_;
    std::unique_ptr<QSocketNotifier> rulesNotifier_;
    QTimer rulesSettle_;
    // A switch by a rule handed to the window: its selection coming back is no choice by hand.
    std::optional<int> ruleEcho_;
    std::vector<RulesProblem> problemsTold_;
    bool startArrivalSeen_ = false;
    bool arrivalForPointer_ = false;
    QLabel* TextWeb = nullptr;
    QPushButton* BtnGoWeb = nullptr;
    QPushButton* BtnOK = nullptr;
};

}  // namespace zor
