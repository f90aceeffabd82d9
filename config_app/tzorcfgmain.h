#pragma once

#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config_app/dialogs/config_dialogs.h"
#include "config_app/event_loop_transfers.h"
#include "config_app/qt_message_pump.h"
#include "config_core/apply_pipeline.h"
#include "config_core/config_start.h"
#include "config_core/store_edits.h"
#include "device/hid_backend.h"
#include "device/qt/tui_hid_event.h"
#include "device/qt/tui_std_command.h"
#include "device/tui_hid_data.h"
#include "macro/tui_macro_set_class.h"
#include "platform/clock.h"
#include "platform/ini_file.h"
#include "platform/peer_messenger.h"
#include "platform/settings_store.h"
#include "platform/system_mouse_settings.h"
#include "profile/switch_notices.h"
#include "profile/tdm.h"
#include "ui/failure_guard.h"
#include "ui/picture_preload.h"
#include "ui/shell.h"
#include "ui/tui_command_setting.h"
#include "ui/tui_language.h"
#include "ui/tui_menu_box.h"
#include "ui/tui_menu_ex.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QStackedWidget;

namespace zor {

class MouseStatusLine;

class PeerChannel;
class PictureButton;
class ColorSwatch;
class LedGlow;
namespace skin {
struct ButtonSkin;
}

inline constexpr int kMainWidth = 1000;
inline constexpr int kMainHeight = 640;
inline constexpr int kButtonControls = 18;
inline constexpr const char* kProductWebAddress = "https://github.com/zor-mouse/zor";
inline constexpr const char* kProductVersionText = "VERSION: V1.0.0";

// File and colour choices the window asks the user for; tests answer them.
class IConfigChoosers {
public:
    virtual ~IConfigChoosers() = default;
    // nullopt when the user cancelled.
    virtual std::optional<std::filesystem::path> OpenProfileFile(QWidget* owner,
                                                                 const QString& folder) = 0;
    virtual std::optional<std::filesystem::path> SaveProfileFile(QWidget* owner,
                                                                 const QString& folder) = 0;
    virtual std::optional<QColor> ChooseColor(QWidget* owner, const QColor& initial) = 0;
};

// Opens the macro manager modally over `owner` on the current set of `sets`, which it edits in
// place; `name` selects a macro and receives the chosen one, `updated` what the manager reports
// as changed. Returns kModalOk or kModalCancel.
using MacroManagerOpener =
    std::function<int(QWidget* owner, TuiMacroSetClass& sets, std::u16string& name, bool& updated)>;

// What the window works on; main passes the real services, tests their own. Everything must
// outlive the window.
struct ConfigServices {
    TDM& dm;
    ISettingsStore& store;
    IHidBackend& hidBackend;
    const IniFile& config;
    IMainThreadInvoker& mainThread;
    IPeerMessenger& messenger;
    IShell& shell;
    ISystemMouseSettings& mouseSettings;
    IConfigChoosers& choosers;
    const IClock& clock;
    std::filesystem::path programFolder;
    // The dialogs, made for the window as their owner.
    std::function<std::unique_ptr<IConfigDialogs>(QWidget* owner)> makeDialogs;
    // The arrival source of uiHIDEvent1 (may give null: only the start arrival comes).
    std::function<std::unique_ptr<IArrivalSource>()> makeArrivalSource;
    TuiHIDEvent::Options hidEventOptions{};
    // Empty: the MACRO MANAGER item does nothing.
    MacroManagerOpener openMacroManager{};
    // Opens the APPLICATIONS window modally over `owner` (empty: the button does nothing).
    std::function<void(QWidget* owner)> openApplications{};
    // The window's pictures, being decoded since the program began (null: the window starts it).
    std::shared_ptr<PicturePreload> skinPreload{};
    // The macro database, opened while the program began (null: the window opens it).
    std::shared_ptr<OpenedMacroSets> macroSets{};
    // What was stored when the profiles and `macroSets` were read (none: the window reads it).
    std::optional<StoredDigests> storedDigests{};
    // The DPI, LIGHT and INFO pages are built after the first frame (or when their tab is
    // chosen first), so the program appears sooner. Off, they are built with the window.
    bool buildHiddenPagesLater = false;
    // Run once the window has been drawn for the first time (the desktop's settings open then).
    std::function<void()> afterFirstFrame{};
    // The key hook sees only this program's own windows (Wayland): the INFO page says so.
    bool keysOnlyWhileFocused = false;
    // The user moved the window to `topLeft` (told once the move has settled, and at close).
    std::function<void(QPoint topLeft)> windowMoved{};
};

// The configuration program's main window: the frame with its tabs, profile buttons and
// RESTORE .. CANCEL, the GENERAL, DPI, LIGHT and INFO pages, APPLY and OK, and the receiver of
// the monitor's messages (listening as "TZORCFGMAIN").
class TZORCFGMAIN final : public QWidget {
public:
    explicit TZORCFGMAIN(const ConfigServices& services);
    ~TZORCFGMAIN() override;
    TZORCFGMAIN(const TZORCFGMAIN&) = delete;
    TZORCFGMAIN& operator=(const TZORCFGMAIN&) = delete;

    // The messages of the monitor (MSG_CLOSE_CONFIG, MSG_SELECT_PROFILE, MSG_DPI_LEVEL_CHANGED)
    // and zorctl's MSG_SETTINGS_APPLIED after it changed the stored profiles.
    std::intptr_t HandleMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);

    // Frame.
    void SelectTab(int tag);
    void ShowFrontView(bool front);
    void ScrollSideButtons(int delta);
    void SelectProfile(int p);
    void BtnRestorClick();
    void BtnRestoreallClick();
    void BtnLoadClick();
    void BtnSaveClick();
    void BtnApplicationsClick();
    void BtnCancelClick();
    bool ConfirmSaveOnClose();
    void PopBoxLanguageChange(int index);
    void BtnHelpClick();
    void LblWebsiteClick();
    void ImageTestDoubleClick();

    // Apply.
    void BtnApplyClick();
    void BtnOKClick();
    bool ApplySettings();
    void TimerProcessTimer();
    void Timer2Timer();

    // Pages.
    void SetData();
    void TrackScrollSpeedChange(QSlider* slider);
    void Radio125Change(int tag);
    void TrackCPIChange(int level, bool yAxis, int value);
    void CheckCPIChange(int level, bool checked);
    void BtnCPIMouseUp(int level);
    void doSetDPIIndexchanged(int level);
    void SwatchClick(int index);
    void ComboColorSelectChange(const QColor& color);
    void RadioLevelCloseChange(int tag);
    void RadioSPCloseChange(int tag);
    void SpinBox1Change(int value);

    // Buttons.
    void BtnSet1Click(int button);
    void uiMenuEx1ItemsClick(std::int32_t id);
    void AssignFunction(int button, std::int32_t id);
    void RefreshMacroAssignments();
    [[nodiscard]] int CountClickButtons() const;
    [[nodiscard]] int CountAssignedMacros() const;
    void UpdateButtonLabel(int button, std::int32_t id);
    void RefreshButtonLabels();
    [[nodiscard]] QString ButtonHint(int button) const;

    // State, for the program's own checks and tests.
    [[nodiscard]] bool SettingsChanged() const { return settingsChanged_; }
    [[nodiscard]] bool ReportRateChanged() const { return reportRateChanged_; }
    [[nodiscard]] bool Applying() const { return applying_; }
    // OK's apply succeeded: the window closes once the progress display has run out.
    [[nodiscard]] bool ClosingAfterOk() const { return Timer2.isActive(); }
    [[nodiscard]] const SystemMouseSettingsBlock& SystemMouseSettings() const {
        return systemMouseSettings_;
    }
    [[nodiscard]] const TLEDCONFIG& LedWorkingCopy() const { return led_; }
    [[nodiscard]] int CurrentTab() const;
    [[nodiscard]] bool Listening() const;
    [[nodiscard]] TuiMacroSetClass& MacroSets() { return *FMacroSetClass; }
    [[nodiscard]] TuiMenuEx& FunctionMenu() { return UIMENUEX1; }
    [[nodiscard]] QProgressBar& Progress() const { return *ProgressBarTime; }
    [[nodiscard]] const std::filesystem::path& ProfilePath() const { return FProfilePath; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void TellPlace();
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ApplyHost;
    struct DpiControls {
        PictureButton* level = nullptr;
        QCheckBox* link = nullptr;
        QSlider* x = nullptr;
        QSlider* y = nullptr;
        QLabel* xNumber = nullptr;
        QLabel* yNumber = nullptr;
        QLabel* xAxis = nullptr;
        QLabel* yAxis = nullptr;
        QRadioButton* current = nullptr;
    };

    // Building.
    void BuildFrame();
    void BuildGeneralPage(QWidget* page);
    void BuildButtonControls(QWidget* page);
    void BuildDpiPage(QWidget* page);
    void BuildLightPage(QWidget* page);
    void BuildInfoPage(QWidget* page);
    void BuildNoticeBoxes(QWidget* page);
    // The stored choices of the monitor's switch notices, shown again on the INFO page.
    void ShowSwitchNotices();
    void NoticeBoxChange(SwitchNoticeKind kind, bool on);
    // Builds the pages not built yet and shows the profile, language and skin on them.
    void BuildHiddenPages();
    void MakeArrivalWatch();
    void MakeCommandChannel();
    void SkinLightPage();
    // The LIGHT page's radios, each as wide as its translation needs.
    void LayOutLightRadios();
    void ShowLedSettings();
    void TranslateDpiPage();
    void BuildFunctionMenu();
    void BuildCommands();

    void FormCreate();
    void OpenMacroDatabase();
    void TellUnreadableRecords();
    void WarnOnceShown(const char* what, const char* text, const QString& details = {});
    // The current profile from the manager on every page, with no edits.
    void ShowStoredProfile();
    void ReloadFromStore();
    // What the window edited since it last read or saved the store.
    [[nodiscard]] StoreEdits CurrentEdits() const;
    // The store and the memory as they are now count as read.
    // `stored`: the stored digests taken when the settings were read, else read now.
    void FillLanguageBox();
    void TakeStoreBaselines(std::optional<StoredDigests> stored = std::nullopt);
    // This window stored the slot, or (the macro manager's OK) the macro set, itself.
    void NoteStoredProfile(int slot);
    void NoteStoredMacroSet();
    // Messages held while the user was in a dialog or an apply ran, handled now.
    void RunDeferred();
    [[nodiscard]] bool HasDeferred() const;
    void QueueDeferred();
    void ShowDpiLevel(std::uintptr_t level);
    // Whether a message must wait: an apply, an entry of the user's beyond `ownEntries`, or a
    // dialog is open.
    [[nodiscard]] bool MustHold(int ownEntries);
    void FormShow();
    void BringMonitorForward();
    void LoadSkin();
    // The pictures the first frame does not show (the side view, the LIGHT page).
    void FinishSkin();
    void ShowIcon(const std::vector<QImage>& frames);
    [[nodiscard]] static QPixmap SkinPicture(const QString& name, const char* group);
    static void SkinButton(PictureButton* button, const skin::ButtonSkin& look);
    void ApplyLanguageResources();
    void RebuildMacroMenu();
    void CopyMirrorsFromProfile();
    void Edited();
    void RunGuarded(const char* what, const std::function<void()>& work);
    void ShowFailure(const QString& what);

    // Refresh commands.
    void SetButtonCommand();
    void SetCPICommand();
    void SetMouseParamCommand();
    void SetProfileBtnCommand();
    void SetReportCommand();
    void SetLEDCommand();
    void RefreshLevelRadios();
    void EnableDpiLevel(int level, bool on);
    void ShowLedColour(const QColor& colour);
    void SendLedPreview();

    // Macro assignments.
    void OpenMacroManager(int button);
    // False when the profile would then use too many macros; the entry is kept as it was.
    [[nodiscard]] bool StoreMacroEntry(int button, int macro, const std::u16string& setName,
                                       const std::u16string& macroName);

    ConfigServices s_;
    std::unique_ptr<IConfigDialogs> dialogs_;
    std::unique_ptr<TuiHIDData> uiHIDData1;
    std::unique_ptr<EventLoopTransfers> transfers_;
    QtMessagePump pump_;
    std::unique_ptr<TuiHIDEvent> uiHIDEvent1;
    std::unique_ptr<TuiSTDCommand> uiSTDCommand1;
    std::unique_ptr<TuiLanguage> uiLanguage1;
    std::unique_ptr<TuiMacroSetClass> FMacroSetClass;
    std::unique_ptr<PeerChannel> channel_;
    std::unique_ptr<IApplyHost> applyHost_;
    TuiCommandSetting uiCommandSetting1;
    TuiMenuEx UIMENUEX1;

    // Window state.
    bool settingsChanged_ = false;
    bool reportRateChanged_ = false;
    bool applying_ = false;
    bool closeAfterApply_ = false;
    bool closing_ = false;
    std::optional<int> selectAfterApply_;
    bool reloadAfterApply_ = false;
    std::optional<std::uintptr_t> pendingDpiLevel_;
    // The profiles as read or saved last (see StoreEdits), and whether the macro manager may
    // have changed the macro set since.
    MemoryDigests memoryBaseline_{};
    StoredDigests storedBaseline_;
    bool macroSetEdited_ = false;
    bool recordsTold_ = false;  // stored records that could not be read, told once
    bool macroErrorTold_ = false;  // the unreadable macro database was reported
    // Entries from the event loop under way (a dialog or a transfer runs a nested loop): the
    // mouse's and the other programs' messages wait until the outermost has ended.
    int entryDepth_ = 0;
    bool deferredQueued_ = false;
    QPointer<QWidget> heldBy_;  // the dialog whose closing runs what was held
    SystemMouseSettingsBlock systemMouseSettings_;
    TLEDCONFIG led_{};
    int FSelectedButtonIndex = 0;
    int FCurrentMacro = 0;
    std::filesystem::path FProfilePath;
    std::filesystem::path FMacroPath;
    int FNoLogoOptionHideLogo = 0;
    bool testListCentred_ = false;
    bool refreshing_ = false;
    std::optional<QPoint> dragOrigin_;
    bool movedByUser_ = false;  // the window was dragged: its moves are the user's
    QTimer placeSettled_;
    // The language's background, decoded while the widgets are built; gone once it is loaded.
    std::unique_ptr<PicturePreload> languagePreload_;
    // The skin's pictures still being decoded, taken by FinishSkin.
    std::shared_ptr<PicturePreload> skinPreload_;
    QPixmap background_;
    // The monitor is looked for once the window has been drawn, so its start does not delay that.
    bool monitorPending_ = false;
    QIcon pendingIcon_;  // the application icon, set after the first frame
    bool hiddenPagesBuilt_ = false;
    // While the window is being made, the LED preview waits for the event loop: the mouse's
    // round trip does not hold back the first frame.
    bool constructing_ = true;
    bool infoPageBuilt_ = false;
    std::optional<int> startDoubleClick_;
    bool previewQueued_ = false;
    FailureGuard failures_{[this](const QString& what) { ShowFailure(what); }};

    // Controls.
    QLabel* LabelTitle = nullptr;
    PictureButton* BtnClose = nullptr;
    PictureButton* BTNMIN = nullptr;
    std::array<PictureButton*, 4> tabButtons_{};
    QStackedWidget* TabControlMain = nullptr;
    std::array<PictureButton*, 5> profileButtons_{};
    PictureButton* BtnRestor = nullptr;
    PictureButton* BtnRestoreall = nullptr;
    PictureButton* BtnLoad = nullptr;
    PictureButton* BtnSave = nullptr;
    PictureButton* BtnApplications = nullptr;
    PictureButton* BtnOK = nullptr;
    PictureButton* BtnCancel = nullptr;
    PictureButton* BtnApply = nullptr;
    QProgressBar* ProgressBarTime = nullptr;
    MouseStatusLine* mouseStatus_ = nullptr;  // which mouse, below the pages
    QTimer TimerProcess;
    QTimer Timer2;
    QComboBox* PopBoxLanguage = nullptr;
    PictureButton* BtnHelp = nullptr;
    QCheckBox* CheckProfileNotices = nullptr;
    QCheckBox* CheckDpiNotices = nullptr;

    // GENERAL.
    PictureButton* BTNFrontView = nullptr;
    PictureButton* BTNSIDEVIEW = nullptr;
    QLabel* frontPicture_ = nullptr;
    QLabel* sidePicture_ = nullptr;
    QWidget* frontButtons_ = nullptr;
    QScrollArea* sideList_ = nullptr;
    PictureButton* sideUp_ = nullptr;
    PictureButton* sideDown_ = nullptr;
    std::array<PictureButton*, kButtonControls> buttonControls_{};
    QSlider* TrackAccele = nullptr;
    QSlider* TrackPointSpeed = nullptr;
    QSlider* TrackScrollSpeed = nullptr;
    QSlider* TrackMouseDBClick = nullptr;
    std::array<QRadioButton*, 4> pollingRadios_{};
    QListWidget* ListBoxMouseTest = nullptr;
    QLabel* ImageTest = nullptr;

    // DPI.
    std::array<DpiControls, 5> dpi_{};

    // LIGHT.
    QLabel* colourPicture_ = nullptr;
    LedGlow* colourGlow_ = nullptr;
    QLabel* colourBox_ = nullptr;
    std::array<ColorSwatch*, 33> swatches_{};
    PictureButton* ComboColorSelect = nullptr;
    std::array<QRadioButton*, 4> brightnessRadios_{};
    std::array<QRadioButton*, 4> breathingRadios_{};
    QSpinBox* SpinBox1 = nullptr;

    // INFO.
    QAbstractButton* lblwebsite = nullptr;
};

}  // namespace zor
