#include "config_app/tzorcfgmain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <utility>

#include "config_app/mouse_status_line.h"
#include "config_app/painted_controls.h"
#include "config_app/skin_pictures.h"
#include "config_core/button_assignment.h"
#include "config_core/config_start.h"
#include "platform/peer_messages.h"
#include "platform/qt/peer_channel.h"
#include "platform/qt/qt_text.h"
#include "platform/settings_lock.h"
#include "profile/shared_names.h"
#include "profile/wide_text.h"
#include "ui/image_database.h"
#include "ui/pictures.h"
#include "ui/program_basics.h"
#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

Q_LOGGING_CATEGORY(lcConfig, "zor.config", QtWarningMsg)

using skin::FolderName;
using skin::kEnglishId;
constexpr std::chrono::milliseconds kFastTicks{100};
constexpr std::chrono::milliseconds kSlowTicks{200};

[[nodiscard]] std::string MonitorClass() {
    return std::string(kMonitorWindowClass);
}

constexpr int kTestPictureSide = 80;

}  // namespace

class TZORCFGMAIN::ApplyHost final : public IApplyHost {
public:
    explicit ApplyHost(TZORCFGMAIN& window) : w_(window) {}

    void ShowMessageDialog(const std::string& title, const std::string& text) override {
        if (!w_.dialogs_) return;
        w_.dialogs_->ShowMessageDialog(Translate(QString::fromStdString(title)),
                                       Translate(QString::fromStdString(text)));
    }

    void ShowAccessDenied(const std::string& path) override {
        if (!w_.dialogs_) return;
        w_.dialogs_->ShowMessageDialog(Translate(QString::fromUtf8(kNoMouseTitle)),
                                       QString::fromStdString(TranslatedAccessDeniedText(path)));
    }

    void StartProgress(bool slowTicks) override {
        w_.TimerProcess.stop();
        w_.TimerProcess.setInterval(slowTicks ? kSlowTicks : kFastTicks);
        w_.TimerProcess.start();
        w_.ProgressBarTime->setVisible(true);
        // The bar runs where the mouse's line stands: one at a time, nothing covering the other.
        if (w_.mouseStatus_ != nullptr) w_.mouseStatus_->setVisible(false);
    }

private:
    TZORCFGMAIN& w_;
};

TZORCFGMAIN::TZORCFGMAIN(const ConfigServices& services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), s_(services) {
    setObjectName(ToQString(kConfigWindowClass));
    setFixedSize(kMainWidth, kMainHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);

    if (s_.makeDialogs) dialogs_ = s_.makeDialogs(this);
    // The window only writes to the mouse; it never reads its input reports.
    uiHIDData1 = std::make_unique<TuiHIDData>(s_.hidBackend, s_.config, nullptr);
    uiHIDData1->SetUsageAndPage(s_.dm.FUsageAndPage);
    transfers_ = std::make_unique<EventLoopTransfers>(*uiHIDData1);
    applyHost_ = std::make_unique<ApplyHost>(*this);
    uiLanguage1 = std::make_unique<TuiLanguage>(this, s_.programFolder / "ui.local");
    uiLanguage1->SetOnLanguageChanged([this](TuiLanguage*, const QString& id, const QString&) {
        if (id == QLatin1String("0804")) {
            UIMENUEX1.Parameters.ItemFont.setFamily(QStringLiteral("黑体"));
        } else if (id == QLatin1String(kEnglishId)) {
            UIMENUEX1.Parameters.ItemFont.setFamily(QStringLiteral("Tahoma"));
        }
    });
    {
        const QString stored =
            uiLanguage1->GetLanguageShortIDByIndex(s_.dm.FAllProfileSettingInfo.CurrentLanguage);
        languagePreload_ = skin::PreloadLanguageBackground(
            s_.programFolder, stored.isEmpty() ? uiLanguage1->Lang() : stored);
    }

    constexpr std::chrono::milliseconds kPlaceSettles{500};
    placeSettled_.setSingleShot(true);
    placeSettled_.setInterval(kPlaceSettles);
    connect(&placeSettled_, &QTimer::timeout, this, [this] { RunGuarded("place", [this] { TellPlace(); }); });

    TimerProcess.setInterval(100);
    Timer2.setInterval(500);
    connect(&TimerProcess, &QTimer::timeout, this,
            [this] { RunGuarded("progress", [this] { TimerProcessTimer(); }); });
    connect(&Timer2, &QTimer::timeout, this,
            [this] { RunGuarded("close", [this] { Timer2Timer(); }); });

    BuildFrame();
    BuildFunctionMenu();
    BuildCommands();

    channel_ = std::make_unique<PeerChannel>(ToQString(kConfigWindowClass));
    channel_->SetMessageHandler(
        [this](std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
            std::intptr_t answer = 0;
            // Not an entry of its own: a message that comes while a dialog or transfer of the
            // user's runs is held until that ends.
            (void)failures_.Run("message", [&] { answer = HandleMessage(msg, wParam, lParam); });
            if (entryDepth_ == 0) QueueDeferred();
            return answer;
        });
    channel_->SetActivateHandler([this] {
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
    });
    if (!channel_->Listen()) qCWarning(lcConfig) << "cannot listen as" << channel_->ClassName();

    // The device watch (udev, opened at its first use) waits for the first frame with the rest
    // the first frame does not show.
    if (!s_.buildHiddenPagesLater) MakeArrivalWatch();

    FormCreate();
    constructing_ = false;
}

TZORCFGMAIN::~TZORCFGMAIN() {
    // Ended by the session in the middle of a move: the place is kept all the same.
    if (placeSettled_.isActive()) {
        try {
            TellPlace();
        } catch (...) {  // nothing to tell anyone any more
        }
    }
    TimerProcess.stop();
    Timer2.stop();
    UIMENUEX1.CloseMenu();
    uiHIDEvent1.reset();
    channel_.reset();
}

bool TZORCFGMAIN::Listening() const {
    return channel_ && channel_->IsListening();
}

void TZORCFGMAIN::RunGuarded(const char* what, const std::function<void()>& work) {
    ++entryDepth_;
    (void)failures_.Run(what, work);
    --entryDepth_;
    if (entryDepth_ == 0) QueueDeferred();
}

bool TZORCFGMAIN::HasDeferred() const {
    return pendingDpiLevel_ || reloadAfterApply_ || closeAfterApply_ || selectAfterApply_;
}

void TZORCFGMAIN::QueueDeferred() {
    if (deferredQueued_ || !HasDeferred()) return;
    deferredQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            deferredQueued_ = false;
            RunGuarded("deferred", [this] { RunDeferred(); });
        },
        Qt::QueuedConnection);
}

void TZORCFGMAIN::RunDeferred() {
    // Still inside another entry (this one counts once) or a dialog: its end queues this again.
    if (MustHold(1)) return;
    if (pendingDpiLevel_) ShowDpiLevel(*std::exchange(pendingDpiLevel_, std::nullopt));
    if (std::exchange(reloadAfterApply_, false)) ReloadFromStore();
    if (std::exchange(closeAfterApply_, false)) {
        close();
        return;
    }
    if (selectAfterApply_) SelectProfile(*std::exchange(selectAfterApply_, std::nullopt));
}

void TZORCFGMAIN::ShowFailure(const QString& what) {
    if (dialogs_) dialogs_->ShowMessageDialog(Translate(QStringLiteral(ZOR_TEXT("WARNING"))), what);
}

void TZORCFGMAIN::FormCreate() {
    LoadSkin();
    OpenMacroDatabase();
    TellUnreadableRecords();
    testListCentred_ = false;
    SelectTab(0);

    ApplyLanguageResources();
    if (infoPageBuilt_) FillLanguageBox();

    ShowStoredProfile();
    TakeStoreBaselines(std::exchange(s_.storedDigests, std::nullopt));
    FNoLogoOptionHideLogo = s_.config.ReadInteger("OtherConfig", "NOLOGO", 0);
    ShowFrontView(true);
}

void TZORCFGMAIN::OpenMacroDatabase() {
    OpenedMacroSets opened = s_.macroSets && s_.macroSets->sets
                                 ? std::move(*std::exchange(s_.macroSets, nullptr))
                                 : OpenMacroSetsForWindow(s_.dm);
    if (!opened.error.empty()) {
        qCWarning(lcConfig) << "macro database:" << opened.error.c_str();
        // Told once, when the window can show it; the file is not written over meanwhile.
        if (!macroErrorTold_) {
            macroErrorTold_ = true;
            WarnOnceShown("macros", ZOR_TEXT("THE MACROS COULD NOT BE READ. THEY ARE NOT SAVED "
                                             "UNTIL THEIR FILE CAN BE READ."));
        }
    }
    FMacroSetClass = std::move(opened.sets);
    FCurrentMacro = 0;
}

// Factory values stand in for them; the damaged files stay until the user saves over them.
void TZORCFGMAIN::TellUnreadableRecords() {
    if (recordsTold_ || s_.dm.FUnreadableRecords.empty()) return;
    recordsTold_ = true;
    QString lines;
    for (const UnreadableRecord& record : s_.dm.FUnreadableRecords) {
        lines += QLatin1Char('\n') + QString::fromStdString(record.what) + QStringLiteral(" (") +
                 QString::fromStdString(record.reason) + QLatin1Char(')');
    }
    WarnOnceShown("records",
                  ZOR_TEXT("SOME SETTINGS COULD NOT BE READ. FACTORY SETTINGS STAND IN FOR THEM "
                           "UNTIL THEY ARE SAVED:"),
                  lines);
}

// A warning found while the window is made, shown once it can be, in the language it has then.
void TZORCFGMAIN::WarnOnceShown(const char* what, const char* text, const QString& details) {
    QMetaObject::invokeMethod(
        this,
        [this, what, text, details] {
            RunGuarded(what, [this, text, &details] {
                dialogs_->ShowMessageDialog(Translate(QStringLiteral(ZOR_TEXT("WARNING"))),
                                            Translate(QString::fromUtf8(text)) + details);
            });
        },
        Qt::QueuedConnection);
}

void TZORCFGMAIN::ShowStoredProfile() {
    CopyMirrorsFromProfile();
    const TProfileSettingItem& item =
        s_.dm.FProfileSettingGroup.ProfileSettingList[static_cast<std::size_t>(
            TDM::IsProfileIndexInRange(s_.dm.FProfileIndex) ? s_.dm.FProfileIndex : 0)];
    FProfilePath = ReadWideTextUtf8(item.FilePath);
    FMacroPath = ReadWideTextUtf8(item.MacroPath);
    RebuildMacroMenu();
    SetData();
    settingsChanged_ = false;
    reportRateChanged_ = false;
}

bool TZORCFGMAIN::MustHold(int ownEntries) {
    if (applying_ || entryDepth_ > ownEntries) return true;
    // A dialog not opened from an entry of ours (a test's, the desktop's): its closing ends the
    // hold.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == this) return false;
    if (heldBy_ != modal) {
        heldBy_ = modal;
        modal->installEventFilter(this);
    }
    return true;
}

void TZORCFGMAIN::ReloadFromStore() {
    if (MustHold(1)) {
        reloadAfterApply_ = true;
        return;
    }
    const std::filesystem::path settingsFolder = s_.dm.Folders().SettingsBase();
    const StoreEdits edits = CurrentEdits();
    const bool edited = settingsChanged_ || macroSetEdited_ ||
                        std::ranges::find(edits.profiles, true) != edits.profiles.end();
    if (!edited) {
        {
            const SettingsLock lock = SettingsLock::Acquire(settingsFolder);
            s_.dm.ReloadFromStore();
            OpenMacroDatabase();
        }
        ShowStoredProfile();
        TakeStoreBaselines();
        return;
    }
    // The window's own edits stay for its next save; everything else is the other program's.
    {
        const SettingsLock lock = SettingsLock::Acquire(settingsFolder);
        if (!TakeOverFromStore(s_.dm, *FMacroSetClass, edits)) return;
        const StoredDigests stored = StoredValueDigests(s_.dm, FMacroSetClass->DatabaseFile());
        const MemoryDigests memory = MemoryProfileDigests(s_.dm);
        for (std::size_t p = 0; p < edits.profiles.size(); ++p) {
            if (edits.profiles[p]) continue;
            memoryBaseline_[p] = memory[p];
            storedBaseline_.profiles[p] = stored.profiles[p];
        }
        if (!edits.macroSet) storedBaseline_.macroSet = stored.macroSet;
    }
    // The taken-over set may number the macros differently.
    (void)RefreshMacroEntriesOfAllProfiles(s_.dm, *FMacroSetClass);
    const bool keepChanged = settingsChanged_;
    const bool keepRateChanged = reportRateChanged_;
    if (!edits.profiles[static_cast<std::size_t>(s_.dm.FProfileIndex)]) {
        ShowStoredProfile();
    } else {
        RebuildMacroMenu();
        RefreshButtonLabels();
    }
    settingsChanged_ = keepChanged;
    reportRateChanged_ = keepRateChanged;
}

StoreEdits TZORCFGMAIN::CurrentEdits() const {
    return EditsSince(s_.dm, memoryBaseline_, storedBaseline_, macroSetEdited_);
}

void TZORCFGMAIN::NoteStoredProfile(int slot) {
    if (!TDM::IsProfileIndexInRange(slot)) return;
    const auto i = static_cast<std::size_t>(slot);
    memoryBaseline_[i] = MemoryProfileDigest(s_.dm, slot);
    storedBaseline_.profiles[i] = StoredProfileDigest(s_.dm, slot);
}

void TZORCFGMAIN::NoteStoredMacroSet() {
    storedBaseline_.macroSet = MacroSetFileDigest(FMacroSetClass->DatabaseFile());
    macroSetEdited_ = false;
}

// The languages' own names need fonts for every script (CJK among them); loading those waits
// until the INFO page, where the box is, is built.
void TZORCFGMAIN::FillLanguageBox() {
    const QSignalBlocker quiet(PopBoxLanguage);
    PopBoxLanguage->clear();
    for (int i = 0; i < uiLanguage1->LanguageCount(); ++i) {
        PopBoxLanguage->addItem(
            TuiLanguage::GetLanguageLongNameByShortID(uiLanguage1->GetLanguageShortIDByIndex(i)));
    }
    PopBoxLanguage->setCurrentIndex(s_.dm.FAllProfileSettingInfo.CurrentLanguage);
}

void TZORCFGMAIN::TakeStoreBaselines(std::optional<StoredDigests> stored) {
    memoryBaseline_ = MemoryProfileDigests(s_.dm);
    storedBaseline_ =
        stored ? *stored
               : StoredValueDigests(
                     s_.dm, FMacroSetClass ? FMacroSetClass->DatabaseFile() : std::string());
    macroSetEdited_ = false;
}

QPixmap TZORCFGMAIN::SkinPicture(const QString& name, const char* group) {
    QPixmap pixmap;
    ImageDataBase().AssignIMAGE(pixmap, name, QString::fromLatin1(group));
    return pixmap;
}

void TZORCFGMAIN::SkinButton(PictureButton* button, const skin::ButtonSkin& look) {
    if (button == nullptr) return;
    button->SetPictures(SkinPicture(skin::StatePicture(look, 1), look.group),
                        SkinPicture(skin::StatePicture(look, 2), look.group),
                        SkinPicture(skin::StatePicture(look, 3), look.group));
}

void TZORCFGMAIN::LoadSkin() {
    TImageDataBase& images = ImageDataBase();
    skinPreload_ = s_.skinPreload ? std::exchange(s_.skinPreload, nullptr)
                                  : skin::PreloadSkin(s_.programFolder);
    images.Prime(skinPreload_->Take());
    if (languagePreload_) {
        images.Prime(languagePreload_->Take());
        languagePreload_.reset();
    }
    ShowIcon(skinPreload_->TakeIconFrames());
    // Until the language's folder is chosen the pictures come from the English one.
    images.SetImageBasePath(FolderName(skin::EnglishImageFolder(s_.programFolder)));
    for (PictureButton* tab : tabButtons_) SkinButton(tab, skin::kTabSkin);
    for (PictureButton* profile : profileButtons_) SkinButton(profile, skin::kProfileSkin);
    SkinButton(BTNFrontView, skin::kProfileSkin);
    SkinButton(BTNSIDEVIEW, skin::kProfileSkin);
    for (PictureButton* control : buttonControls_) SkinButton(control, skin::kAssignSkin);
    for (PictureButton* button : {BtnOK, BtnCancel, BtnApply, BtnRestor, BtnRestoreall, BtnLoad,
                                  BtnSave, BtnApplications}) {
        SkinButton(button, skin::kToolSkin);
    }
    SkinButton(BTNMIN, skin::kMinimiseSkin);
    SkinButton(BtnClose, skin::kCloseSkin);
    frontPicture_->setPixmap(
        SkinPicture(QLatin1String(skin::kFrontPicture), skin::kBackgroundGroup));
    // The side view is first shown after the first frame; its picture may follow it.
    if (!(constructing_ && s_.buildHiddenPagesLater)) FinishSkin();
    update();
}

void TZORCFGMAIN::FinishSkin() {
    if (skinPreload_) {
        const std::shared_ptr<PicturePreload> preload = std::exchange(skinPreload_, nullptr);
        TImageDataBase& images = ImageDataBase();
        images.Prime(preload->TakeLater());
        // From the English folder, as the rest of the skin, whatever language is chosen by now.
        const QString english =
            FolderName(skin::EnglishImageFolder(s_.programFolder) / skin::kBackgroundGroup) + u'/';
        QPixmap side;
        images.AssignIMAGE(side, QLatin1String(skin::kSidePicture), {}, english);
        sidePicture_->setPixmap(side);
    }
    SkinLightPage();
}

void TZORCFGMAIN::ShowIcon(const std::vector<QImage>& frames) {
    std::error_code error;
    QIcon icon;
    if (!frames.empty()) {
        for (const QImage& frame : frames) icon.addPixmap(QPixmap::fromImage(frame));
    } else if (const std::filesystem::path file = skin::IconFile(s_.programFolder);
               std::filesystem::exists(file, error)) {
        icon = QIcon(QString::fromStdString(file.string()));
    } else {
        icon = OwnIcon(s_.programFolder);
    }
    ImageTest->setPixmap(icon.pixmap(kTestPictureSide, kTestPictureSide));
    // Handing every size of the icon to the X server costs the first frame a few milliseconds
    // and nobody sees the icon before the window.
    if (!constructing_) {
        QApplication::setWindowIcon(icon);
    } else {
        pendingIcon_ = icon;
    }
}

void TZORCFGMAIN::SkinLightPage() {
    if (!hiddenPagesBuilt_) return;
    SkinButton(ComboColorSelect, skin::kToolSkin);
    colourPicture_->setPixmap(
        SkinPicture(QLatin1String(skin::kColourPicture), skin::kBackgroundGroup));
}

void TZORCFGMAIN::BuildHiddenPages() {
    if (hiddenPagesBuilt_) return;
    hiddenPagesBuilt_ = true;
    BuildDpiPage(TabControlMain->widget(1));
    BuildLightPage(TabControlMain->widget(2));
    BuildInfoPage(TabControlMain->widget(3));
    if (constructing_) return;  // the window's own start fills them
    FinishSkin();
    TranslateDpiPage();
    const QScopedValueRollback quiet(refreshing_, true);
    SetCPICommand();
    ShowLedSettings();
}

// An arrival enables APPLY; arrivals and removals have the mouse line look again. Its device
// watch waits for the first frame like everything else the first frame does not show.
void TZORCFGMAIN::MakeArrivalWatch() {
    if (uiHIDEvent1) return;
    uiHIDEvent1 = std::make_unique<TuiHIDEvent>(
        s_.makeArrivalSource ? s_.makeArrivalSource() : nullptr, s_.hidEventOptions);
    uiHIDEvent1->SetOnDeviceArrival([this](TuiHIDEvent&) {
        BtnApply->setEnabled(true);
        mouseStatus_->Refresh();
    });
    uiHIDEvent1->SetOnDeviceRemove([this](TuiHIDEvent&) { mouseStatus_->Refresh(); });
}

void TZORCFGMAIN::MakeCommandChannel() {
    if (uiSTDCommand1) return;
    uiSTDCommand1 = std::make_unique<TuiSTDCommand>(
        s_.config, s_.hidBackend, nullptr, s_.makeArrivalSource ? s_.makeArrivalSource() : nullptr,
        TuiSTDCommand::Options{.hidEventOptions = s_.hidEventOptions});
}

void TZORCFGMAIN::TranslateDpiPage() {
    if (!hiddenPagesBuilt_) return;
    for (DpiControls& level : dpi_) {
        SetTranslatedText(level.xAxis, "text", QStringLiteral(ZOR_TEXT("X-AXIS")));
        SetTranslatedText(level.yAxis, "text", QStringLiteral(ZOR_TEXT("Y-AXIS")));
    }
}

void TZORCFGMAIN::ApplyLanguageResources() {
    const int stored = s_.dm.FAllProfileSettingInfo.CurrentLanguage;
    if (uiLanguage1->GetLanguageIndexByShortID(uiLanguage1->Lang()) != stored) {
        const QString id = uiLanguage1->GetLanguageShortIDByIndex(stored);
        if (!id.isEmpty()) uiLanguage1->SetLang(id);
    }
    const QString id =
        uiLanguage1->Lang().isEmpty() ? QString::fromLatin1(kEnglishId) : uiLanguage1->Lang();
    ImageDataBase().SetImageBasePath(FolderName(skin::LanguageImageFolder(s_.programFolder, id)));
    background_ = QPixmap();
    ImageDataBase().AssignIMAGE(background_, QLatin1String(skin::kMainBackground),
                                QLatin1String(skin::kBackgroundGroup));
    update();
    TranslateDpiPage();
    LayOutLightRadios();  // a translation may be wider
    const QString title = Translate(ToQString(kConfigTitle));
    QApplication::setApplicationDisplayName(title);
    setWindowTitle(title);
    setAccessibleName(title);
    LabelTitle->setText(title);
}

void TZORCFGMAIN::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RunGuarded("show", [this] { FormShow(); });
}

void TZORCFGMAIN::FormShow() {
    reportRateChanged_ = false;
    monitorPending_ = true;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() > 1) move(screens.first()->geometry().left(), y());
}

void TZORCFGMAIN::BringMonitorForward() {
    const std::string monitor = MonitorClass();
    if (s_.messenger.FindPeerWindow(monitor)) {
        (void)s_.messenger.ActivatePeer(monitor);
    } else {
        // By its full path in our folder, never through PATH; a missing program is not reported.
        (void)s_.shell.StartProgram(s_.programFolder / std::string(kMonitorExecutable),
                                    s_.programFolder);
    }
}

void TZORCFGMAIN::closeEvent(QCloseEvent* event) {
    // The apply in progress finishes first; its end closes the window.
    if (applying_) {
        closeAfterApply_ = true;
        event->ignore();
        return;
    }
    if (!closing_) {
        RunGuarded("close", [this] { ConfirmSaveOnClose(); });
    }
    closing_ = false;
    if (placeSettled_.isActive()) RunGuarded("place", [this] { TellPlace(); });
    UIMENUEX1.CloseMenu();
    event->accept();
    QApplication::quit();
}

std::intptr_t TZORCFGMAIN::HandleMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t) {
    // While the user is in a dialog or the mouse is being written, what the mouse and the other
    // programs ask waits: a capture lands on the profile it was made for, and the apply's
    // session is not interleaved.
    const bool hold = MustHold(0);
    switch (msg) {
        case MSG_SETTINGS_APPLIED:
            if (hold) {
                reloadAfterApply_ = true;
            } else {
                ReloadFromStore();
            }
            break;
        case MSG_CLOSE_CONFIG:
            // The monitor's Exit ends the program without a question; nothing is saved.
            closing_ = true;
            if (applying_) {
                closeAfterApply_ = true;
            } else {
                close();
            }
            break;
        case MSG_SELECT_PROFILE:
            if (wParam < static_cast<std::uintptr_t>(kProfileCount)) {
                if (hold) {
                    selectAfterApply_ = static_cast<int>(wParam);
                } else {
                    SelectProfile(static_cast<int>(wParam));
                }
            }
            break;
        case MSG_DPI_LEVEL_CHANGED:
            // The profile may be being saved beside the loop: the level follows the apply.
            if (hold) {
                pendingDpiLevel_ = wParam;
                break;
            }
            ShowDpiLevel(wParam);
            break;
        default:
            break;
    }
    return 0;
}

void TZORCFGMAIN::ShowDpiLevel(std::uintptr_t level) {
    s_.dm.FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex = static_cast<std::int32_t>(level);
    RefreshLevelRadios();
}

void TZORCFGMAIN::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background_.isNull()) {
        painter.fillRect(rect(), QColor(0x15, 0x1a, 0x20));
    } else {
        painter.drawPixmap(rect(), background_);
    }
    if (monitorPending_) {
        monitorPending_ = false;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (s_.afterFirstFrame) RunGuarded("start", s_.afterFirstFrame);
                if (const std::optional<int> time = std::exchange(startDoubleClick_, {})) {
                    RunGuarded("desktop", [&] { s_.mouseSettings.SetDoubleClickTime(*time); });
                }
                RunGuarded("pages", [this] { BuildHiddenPages(); });
                if (s_.buildHiddenPagesLater) {
                    RunGuarded("mouse line", [this] { mouseStatus_->Refresh(); });
                }
                RunGuarded("arrivals", [this] { MakeArrivalWatch(); });
                RunGuarded("commands", [this] { MakeCommandChannel(); });
                if (!pendingIcon_.isNull())
                    QApplication::setWindowIcon(std::exchange(pendingIcon_, {}));
                RunGuarded("monitor", [this] { BringMonitorForward(); });
            },
            Qt::QueuedConnection);
    }
}

// The frameless window moves when its background or title is dragged: the window manager's
// move where there is one, else by hand.
void TZORCFGMAIN::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    movedByUser_ = true;
    if (windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
    dragOrigin_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TZORCFGMAIN::mouseMoveEvent(QMouseEvent* event) {
    if (dragOrigin_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *dragOrigin_);
    }
}

// Only the user's moves are kept: the window manager's placing at the start is not one.
void TZORCFGMAIN::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (movedByUser_) placeSettled_.start();
}

void TZORCFGMAIN::TellPlace() {
    placeSettled_.stop();
    if (movedByUser_ && s_.windowMoved) s_.windowMoved(pos());
}

void TZORCFGMAIN::mouseReleaseEvent(QMouseEvent* event) {
    dragOrigin_.reset();
    QWidget::mouseReleaseEvent(event);
}

void TZORCFGMAIN::CopyMirrorsFromProfile() {
    systemMouseSettings_ = SystemMouseSettingsOf(s_.dm.FCurrentProfileInfo);
    led_ = s_.dm.FCurrentProfileInfo.ConfigInfo.LEDConfig;
}

void TZORCFGMAIN::Edited() {
    s_.dm.SaveBackToCurrentProfileInfo();
    settingsChanged_ = true;
}

void TZORCFGMAIN::BuildCommands() {
    const auto add = [this](const char* name, void (TZORCFGMAIN::*refresh)()) {
        TuiCommand& command = uiCommandSetting1.Commands.Add(QString::fromLatin1(name));
        command.OnExecute = [this, refresh](TuiGetSet, void*, std::uint32_t) {
            (this->*refresh)();
        };
    };
    add("SetButton", &TZORCFGMAIN::SetButtonCommand);
    add("SetCPI", &TZORCFGMAIN::SetCPICommand);
    add("SetMouseParam", &TZORCFGMAIN::SetMouseParamCommand);
    add("SetProfileBtn", &TZORCFGMAIN::SetProfileBtnCommand);
    add("SetReport", &TZORCFGMAIN::SetReportCommand);
    add("SetLED", &TZORCFGMAIN::SetLEDCommand);
}

void TZORCFGMAIN::SetData() {
    // The handlers of the controls must not take the refresh for user edits.
    refreshing_ = true;
    try {
        (void)uiCommandSetting1.SetData(nullptr, 0);
    } catch (...) {
        refreshing_ = false;
        throw;
    }
    refreshing_ = false;
}

void TZORCFGMAIN::SetProfileBtnCommand() {
    for (int p = 0; p < kProfileCount; ++p) {
        profileButtons_[static_cast<std::size_t>(p)]->setChecked(p == s_.dm.FProfileIndex);
    }
}

}  // namespace zor
