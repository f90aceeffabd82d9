// The frame of the main window: title, boxes, tabs, profile buttons, RESTORE .. CANCEL,
// APPLICATIONS, the language box and the help button.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QUrl>

#include "config_app/mouse_status_line.h"
#include "config_app/painted_controls.h"
#include "config_app/tzorcfgmain.h"
#include "config_core/profile_files.h"
#include "device/device_commands.h"
#include "device/device_sequences.h"
#include "platform/peer_messages.h"
#include "platform/qt/qt_text.h"
#include "platform/settings_lock.h"
#include "profile/shared_names.h"
#include "ui/shown_text.h"
#include "ui/translation.h"
#include "ui/widget_zoom.h"

namespace zor {

namespace {

// Lays out the fixed parts of the main window and holds the handlers behind them. BuildFrame
// creates the controls, and most signals reach their handler through RunGuarded. Tab, profile and
// view buttons are checkable, so code that sets their state does so under refreshing_, which stops
// the toggled slots from acting on it. SelectProfile is the common path for switching profiles and
// postpones the switch while applying_ is set. Handlers that alter the profile change the data
// first and redraw through SetData afterwards, and closing is preceded by a question in
// ConfirmSaveOnClose when settingsChanged_ is set.
constexpr int kTitleBarHeight = 44;
constexpr int kBoxSize = 28;
// Four tabs of 160 fill the panel width of 640 exactly; another tab or width needs both values
// changed.
constexpr int kTabWidth = 160;
constexpr int kTabHeight = 40;
constexpr int kPanelLeft = 340;
// The tabs end at 44 + 8 + 40 = 92, which leaves 4 pixels. With its height of 504 the panel ends
// at 600, just above the bottom row at 604.
constexpr int kPanelTop = 96;
constexpr int kPanelWidth = 640;
constexpr int kPanelHeight = 504;
constexpr int kLeftColumn = 40;
constexpr int kLeftWidth = 260;
constexpr int kProfileTop = 112;
constexpr int kProfileHeight = 36;
// Button height 36 plus a gap of 10: PROFILE1 starts at 112, PROFILE2 at 158.
constexpr int kProfileStep = 46;
constexpr int kToolWidth = 125;
constexpr int kToolHeight = 34;
constexpr int kBottomTop = 604;
constexpr int kBottomWidth = 110;
constexpr int kBottomHeight = 32;
constexpr int kFloatDistance = 12;
constexpr int kFloatMs = 900;

[[nodiscard]] QString Tr(const char* english) {
    return Translate(QString::fromUtf8(english));
}

[[nodiscard]] std::string MonitorClass() {
    return std::string(kMonitorWindowClass);
}

}  // namespace

// Call it once, before anything that uses the member pointers. The controls are children of this
// window or its pages, so Qt deletes them with the window.
void TZORCFGMAIN::BuildFrame() {
    LabelTitle = new QLabel(this);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    LabelTitle->setGeometry(44, 8, 500, kBoxSize);
    QFont titleFont = LabelTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSize(12);
    LabelTitle->setFont(titleFont);
    // Lets presses on the title text through to the window beneath the label.
    LabelTitle->setAttribute(Qt::WA_TransparentForMouseEvents);

    BTNMIN = new PictureButton(QString(), this);
    BTNMIN->setObjectName(QStringLiteral("BTNMIN"));
    BTNMIN->setGeometry(kMainWidth - 80, 8, kBoxSize, kBoxSize);
    SetTranslatedText(BTNMIN, "accessibleName", QStringLiteral(ZOR_TEXT("MINIMISE")));
    connect(BTNMIN, &QAbstractButton::clicked, this, [this] { showMinimized(); });
    BtnClose = new PictureButton(QString(), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setGeometry(kMainWidth - 44, 8, kBoxSize, kBoxSize);
    SetTranslatedText(BtnClose, "accessibleName", QStringLiteral(ZOR_TEXT("CLOSE")));
    connect(BtnClose, &QAbstractButton::clicked, this, [this] { close(); });

    // Both arrays and the pages share one index, and SelectTab relies on it: 0 is GENERAL, 3 is
    // INFO.
    const char* tabs[] = {ZOR_TEXT("GENERAL"), ZOR_TEXT("DPI"), ZOR_TEXT("LIGHT"),
                          ZOR_TEXT("INFO")};
    const char* tabNames[] = {"BtnMainConfig", "BtnCPI", "BtnColor", "BtnUpdate"};
    for (int i = 0; i < 4; ++i) {
        auto* tab = new PictureButton(QString(), this);
        tab->setObjectName(QString::fromLatin1(tabNames[i]));
        SetTranslatedText(tab, "text", QString::fromUtf8(tabs[i]));
        tab->setCheckable(true);
        tab->setGeometry(kPanelLeft + i * kTabWidth, kTitleBarHeight + 8, kTabWidth, kTabHeight);
        // The accessible Toggle of a checkable button only sets its state and never clicks, so
        // these buttons follow the state however the user changed it; the window's own changes
        // are made while refreshing_.
        connect(tab, &QAbstractButton::toggled, this, [this, i] {
            // Runs for switching off as well. Clicking the pressed DPI tab releases it, and
            // SelectTab(1) presses it again.
            if (!refreshing_) RunGuarded("tab", [this, i] { SelectTab(i); });
        });
        tabButtons_[static_cast<std::size_t>(i)] = tab;
    }

    TabControlMain = new QStackedWidget(this);
    TabControlMain->setObjectName(QStringLiteral("TabControlMain"));
    TabControlMain->setGeometry(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    TabControlMain->setAttribute(Qt::WA_TranslucentBackground);
    TabControlMain->setStyleSheet(QStringLiteral("QStackedWidget { background: transparent; }"));
    // All four pages are added now so that the indexes hold; only page 0 is filled here, the
    // others are left to BuildHiddenPages.
    for (int i = 0; i < 4; ++i) {
        auto* page = new QWidget(TabControlMain);
        page->setAttribute(Qt::WA_TranslucentBackground);
        page->setStyleSheet(QStringLiteral("background: transparent;"));
        TabControlMain->addWidget(page);
    }
    BuildGeneralPage(TabControlMain->widget(0));

    QFont profileFont(QStringLiteral("Futura Std Medium"));
    profileFont.setBold(true);
    profileFont.setItalic(true);
    for (int p = 0; p < kProfileCount; ++p) {
        auto* button = new PictureButton(QStringLiteral("PROFILE%1").arg(p + 1), this);
        button->setObjectName(QStringLiteral("BtnProfile%1").arg(p + 1));
        SetTranslatedText(button, "text", QStringLiteral("PROFILE%1").arg(p + 1));
        button->setCheckable(true);
        button->setFont(profileFont);
        button->setGeometry(kLeftColumn, kProfileTop + p * kProfileStep, kLeftWidth,
                            kProfileHeight);
        connect(button, &QAbstractButton::toggled, this, [this, p] {
            // SetProfileBtnCommand below changes these same buttons; without this test its changes
            // would switch the profile again.
            if (refreshing_) return;
            RunGuarded("profile", [this, p] { SelectProfile(p); });
            // Set only after SelectProfile has run, so the switch itself does not run under this
            // flag.
            const QScopedValueRollback quiet(refreshing_, true);
            SetProfileBtnCommand();  // a click never leaves two pressed or none
        });
        profileButtons_[static_cast<std::size_t>(p)] = button;
    }

    // Creates one push button, stores it through the reference into the member and wires it to a
    // handler. name is kept as a bare pointer and read at each click, so it must be a string
    // literal.
    const auto tool = [this](PictureButton*& button, const char* name, const char* caption,
                             QRect geometry, void (TZORCFGMAIN::*handler)()) {
        button = new PictureButton(QString(), this);
        button->setObjectName(QString::fromLatin1(name));
        SetTranslatedText(button, "text", QString::fromUtf8(caption));
        button->setGeometry(geometry);
        connect(button, &QAbstractButton::clicked, this, [this, handler, name] {
            RunGuarded(name, [this, handler] { (this->*handler)(); });
        });
    };
    // Tool rows start below the last profile button and follow each other by 44. The right column
    // starts at 40 + 260 - 125 = 175, which is 10 pixels after the left one ends at 165.
    const int toolTop = kProfileTop + kProfileCount * kProfileStep + 2;
    const int toolRight = kLeftColumn + kLeftWidth - kToolWidth;
    tool(BtnRestor, "BtnRestor", ZOR_TEXT("RESTORE"),
         QRect(kLeftColumn, toolTop, kToolWidth, kToolHeight), &TZORCFGMAIN::BtnRestorClick);
    tool(BtnRestoreall, "BtnRestoreall", ZOR_TEXT("RESET ALL"),
         QRect(toolRight, toolTop, kToolWidth, kToolHeight), &TZORCFGMAIN::BtnRestoreallClick);
    tool(BtnLoad, "BtnLoad", ZOR_TEXT("LOAD FILE"),
         QRect(kLeftColumn, toolTop + 44, kToolWidth, kToolHeight), &TZORCFGMAIN::BtnLoadClick);
    tool(BtnSave, "BtnSave", ZOR_TEXT("SAVE AS"),
         QRect(toolRight, toolTop + 44, kToolWidth, kToolHeight), &TZORCFGMAIN::BtnSaveClick);
    tool(BtnApplications, "BtnApplications", ZOR_TEXT("APPLICATIONS"),
         QRect(kLeftColumn, toolTop + 88, kLeftWidth, kToolHeight),
         &TZORCFGMAIN::BtnApplicationsClick);
    // OK, CANCEL and APPLY start 120 apart with a width of 110. The status line below uses the
    // same 380 to stop short of OK.
    tool(BtnOK, "BtnOK", ZOR_TEXT("OK"),
         QRect(kMainWidth - 380, kBottomTop, kBottomWidth, kBottomHeight),
         &TZORCFGMAIN::BtnOKClick);
    tool(BtnCancel, "BtnCancel", ZOR_TEXT("CANCEL"),
         QRect(kMainWidth - 260, kBottomTop, kBottomWidth, kBottomHeight),
         &TZORCFGMAIN::BtnCancelClick);
    tool(BtnApply, "BtnApply", ZOR_TEXT("APPLY"),
         QRect(kMainWidth - 140, kBottomTop, kBottomWidth, kBottomHeight),
         &TZORCFGMAIN::BtnApplyClick);

    ProgressBarTime = new QProgressBar(this);
    ProgressBarTime->setObjectName(QStringLiteral("ProgressBarTime"));
    // The range must match the steps in TimerProcessTimer. That adds 10 up to 90, goes to 91 for a
    // one-second tick, and on the next tick 101 passes the end: the bar hides and returns to 0.
    ProgressBarTime->setRange(0, 100);
    ProgressBarTime->setValue(0);
    ProgressBarTime->setTextVisible(false);
    ProgressBarTime->setGeometry(kPanelLeft, kBottomTop + 10, 250, 12);
    ProgressBarTime->setVisible(false);
    SetTranslatedText(ProgressBarTime, "accessibleName", QStringLiteral(ZOR_TEXT("PROGRESS")));
    // Left of OK, where the progress bar runs during an apply.
    // Finding the mouse opens it: where the first frame comes first, that waits for it.
    mouseStatus_ = new MouseStatusLine(s_.hidBackend, s_.config, this, "/sys",
                                       !s_.buildHiddenPagesLater);
    // Ends 10 pixels before OK. It shares its place with the progress bar; TimerProcessTimer shows
    // this line again when the bar is hidden.
    mouseStatus_->setGeometry(kPanelLeft, kBottomTop, kMainWidth - 380 - kPanelLeft - 10,
                              kBottomHeight);
    // Later children are stacked above earlier ones, so without this the line would lie over the
    // progress bar.
    mouseStatus_->lower();

    // Mouse test area of the GENERAL page, below the profile tools.
    const int testTop = toolTop + 132;
    // A child of the window and not of the GENERAL page, like ImageTest below, so SelectTab has to
    // hide both on the other tabs.
    ListBoxMouseTest = new QListWidget(this);
    ListBoxMouseTest->setObjectName(QStringLiteral("ListBoxMouseTest"));
    // The list ends at 588 whatever testTop is, 12 pixels above the lower edge of the panel.
    ListBoxMouseTest->setGeometry(kLeftColumn, testTop, 150, 600 - 12 - testTop);
    SetTranslatedText(ListBoxMouseTest, "accessibleName", QStringLiteral(ZOR_TEXT("MOUSE TEST")));
    constexpr int kTestRows = 40;
    for (int i = 1; i <= kTestRows; ++i) ListBoxMouseTest->addItem(QString());
    // Used once now and again after each change of dictionary, because the row number is joined to
    // the translated text.
    const auto testRows = [this] {
        for (int i = 0; i < ListBoxMouseTest->count(); ++i) {
            ListBoxMouseTest->item(i)->setText(Translate(QStringLiteral(ZOR_TEXT("MOUSE TEST"))) +
                                               QStringLiteral(" %1").arg(i + 1));
        }
    };
    testRows();
    OnDictionaryChanged(ListBoxMouseTest, testRows);
    ListBoxMouseTest->installEventFilter(this);
    // A scroll area paints through its viewport, so the filter goes on both; eventFilter accepts
    // either as the list.
    ListBoxMouseTest->viewport()->installEventFilter(this);
    ImageTest = new QLabel(this);
    ImageTest->setObjectName(QStringLiteral("ImageTest"));
    ImageTest->setGeometry(kLeftColumn + 166, testTop + 16, 80, 80);
    ImageTest->setScaledContents(true);
    SetTranslatedText(ImageTest, "accessibleName", QStringLiteral(ZOR_TEXT("TEST PICTURE")));
    ImageTest->installEventFilter(this);

    PopBoxLanguage = new QComboBox(this);
    PopBoxLanguage->setObjectName(QStringLiteral("PopBoxLanguage"));
    PopBoxLanguage->setGeometry(kMainWidth - 300, 8, 160, kBoxSize);
    PopBoxLanguage->setVisible(false);
    // This filter is what lets eventFilter swallow key presses in the box.
    PopBoxLanguage->installEventFilter(this);
    connect(PopBoxLanguage, &QComboBox::currentIndexChanged, this, [this](int index) {
        RunGuarded("language", [this, index] { PopBoxLanguageChange(index); });
    });
    BtnHelp = new PictureButton(QStringLiteral("?"), this);
    BtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    BtnHelp->setGeometry(kMainWidth - 116, 8, kBoxSize, kBoxSize);
    SetTranslatedText(BtnHelp, "accessibleName", QStringLiteral(ZOR_TEXT("HELP")));
    BtnHelp->setVisible(false);
    connect(BtnHelp, &QAbstractButton::clicked, this,
            [this] { RunGuarded("help", [this] { BtnHelpClick(); }); });
    // Last: the INFO page takes in the language box.
    if (!s_.buildHiddenPagesLater) BuildHiddenPages();
}

bool TZORCFGMAIN::eventFilter(QObject* watched, QEvent* event) {
    // heldBy_ is a widget whose hiding ends a wait: the filter comes off, the pointer is cleared
    // and only then are the deferred messages queued. Returning false lets the hide itself go on.
    if (watched == heldBy_ && event->type() == QEvent::Hide) {
        heldBy_->removeEventFilter(this);
        heldBy_ = nullptr;
        QueueDeferred();
        return false;
    }
    if (watched == ImageTest && event->type() == QEvent::MouseButtonDblClick) {
        ImageTestDoubleClick();
        return true;
    }
    // Acts on the first paint only. The flag is set before the call is queued, so further paints
    // cannot queue a second one.
    if ((watched == ListBoxMouseTest || watched == ListBoxMouseTest->viewport()) &&
        event->type() == QEvent::Paint && !testListCentred_) {
        testListCentred_ = true;
        // Queued so that the scrolling happens after this paint event and not inside it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                ListBoxMouseTest->scrollToItem(
                    ListBoxMouseTest->item(ListBoxMouseTest->count() / 2),
                    QAbstractItemView::PositionAtCenter);
            },
            Qt::QueuedConnection);
    }
    // Key presses in the language box change nothing.
    if (watched == PopBoxLanguage && event->type() == QEvent::KeyPress) return true;
    return QWidget::eventFilter(watched, event);
}

int TZORCFGMAIN::CurrentTab() const {
    return TabControlMain->currentIndex();
}

// Can be called from a slot or from code. Numbers outside the pages are ignored.
void TZORCFGMAIN::SelectTab(int tag) {
    if (tag < 0 || tag >= TabControlMain->count()) return;
    // The other pages may still be empty when buildHiddenPagesLater is set, so they are built
    // before one is shown.
    if (tag != 0) BuildHiddenPages();
    TabControlMain->setCurrentIndex(tag);
    // setChecked raises toggled on the tabs, which would call this method again without the flag.
    const QScopedValueRollback quiet(refreshing_, true);
    for (int i = 0; i < static_cast<int>(tabButtons_.size()); ++i) {
        tabButtons_[static_cast<std::size_t>(i)]->setChecked(i == tag);
    }
    ListBoxMouseTest->setVisible(tag == 0);
    ImageTest->setVisible(tag == 0);
    // zorctl may have changed them since.
    if (tag == 3) ShowSwitchNotices();
}

void TZORCFGMAIN::ShowFrontView(bool front) {
    // Comes before any side widget is made visible; the front view goes without it.
    if (!front) FinishSkin();
    frontPicture_->setVisible(front);
    frontButtons_->setVisible(front);
    sidePicture_->setVisible(!front);
    sideList_->setVisible(!front);
    sideUp_->setVisible(!front);
    sideDown_->setVisible(!front);
    const QScopedValueRollback quiet(refreshing_, true);
    BTNFrontView->setChecked(front);
    BTNSIDEVIEW->setChecked(!front);
}

// delta is in unzoomed pixels and scaled here to match the zoomed list. The scroll bar clamps at
// both ends.
void TZORCFGMAIN::ScrollSideButtons(int delta) {
    QScrollBar* bar = sideList_->verticalScrollBar();
    bar->setValue(bar->value() + WidgetZoom::Scaled(delta));
}

// Switches to profile p, counted from 0, so PROFILE1 is 0. The switch comes first, then the
// mirrors, macro menu and macro entries are brought up to date, then SetData redraws, and the
// announcement goes out last.
void TZORCFGMAIN::SelectProfile(int p) {
    if (!TDM::IsProfileIndexInRange(p)) return;
    if (applying_) {
        // While an apply runs only the number is kept. A later request replaces an earlier one, so
        // the last choice wins.
        selectAfterApply_ = p;
        return;
    }
    // When the switch is refused, nothing shown has been changed yet.
    if (!SwitchAndStoreProfile(s_.dm, p)) return;
    CopyMirrorsFromProfile();
    RebuildMacroMenu();
    RefreshMacroAssignments();
    SetData();
    (void)AnnounceActiveProfile(s_.dm, s_.store, *transfers_, s_.messenger, p);
}

void TZORCFGMAIN::BtnRestorClick() {
    // Any answer but kModalOk leaves the profile as it is.
    if (dialogs_->ShowMessageDialog2(
            Tr(ZOR_TEXT("RESET THIS PROFILE")),
            Tr(ZOR_TEXT("ARE YOU SURE YOU WANT TO RESET THIS PROFILE ?")),
            Tr(ZOR_TEXT("RESET THE CURRENT PROFILE BACK TO FACTORY SETTING."))) != kModalOk) {
        return;
    }
    // Has to come before the write and SetData, which both work from the profile restored here.
    s_.dm.RestoreCurrentProfileInfoToDefault();
    RebuildMacroMenu();
    (void)WriteProfilePerformance(*transfers_, pump_, s_.dm.FCurrentProfileInfo,
                                  s_.dm.FProfileIndex);
    SetData();
    // Makes ConfirmSaveOnClose offer to save the restored profile.
    settingsChanged_ = true;
}

void TZORCFGMAIN::BtnRestoreallClick() {
    if (dialogs_->ShowMessageDialog2(
            Tr(ZOR_TEXT("RESET ALL PROFILES")),
            Tr(ZOR_TEXT("ARE YOU SURE YOU WANT TO RESET ALL PROFILES BACK TO FACTORY SETTINGS  ?")),
            Tr(ZOR_TEXT("RESET THE CURRENT PROFILE BACK TO FACTORY SETTING."))) != kModalOk) {
        return;
    }
    s_.dm.RestoreAllProfileInfoToDefault();
    // Counted from 0, so the window ends up on PROFILE3.
    constexpr int kProfileAfterReset = 2;
    SelectProfile(kProfileAfterReset);
    {
        // SelectProfile was not reached through a profile button here, so the pressed state is set
        // the way the toggled slot in BuildFrame does it.
        const QScopedValueRollback quiet(refreshing_, true);
        SetProfileBtnCommand();
    }
    (void)WriteProfilePerformance(*transfers_, pump_, s_.dm.FCurrentProfileInfo,
                                  s_.dm.FProfileIndex);
}

void TZORCFGMAIN::BtnLoadClick() {
    const std::optional<std::filesystem::path> file =
        s_.choosers.OpenProfileFile(this, QString::fromStdString(FProfilePath.string()));
    // No file means the choice was given up: no message and no change.
    if (!file) return;
    // The file goes into the slot of the current profile. Both failure branches return before the
    // saves, so a rejected file is not stored from here.
    const ProfileFileOutcome loaded = LoadProfileFile(s_.dm, s_.dm.FProfileIndex, *file);
    if (loaded.result == ProfileFileResult::Unreadable) {
        dialogs_->ShowMessageDialog(
            Tr(ZOR_TEXT("WARNING")),
            Tr(kProfileUnreadableText) + QLatin1Char(' ') + QString::fromStdString(loaded.reason));
        return;
    }
    // Every remaining failure is reported as a wrong version; only Unreadable carries a reason to
    // show.
    if (loaded.result != ProfileFileResult::Done) {
        dialogs_->ShowMessageDialog(Tr(ZOR_TEXT("WARNING")), Tr(kProfileVersionWrongText));
        return;
    }
    {
        // One lock covers all three saves, so others who take it do not see a half-stored state.
        // The braces release it before the window is redrawn.
        const SettingsLock lock = SettingsLock::Acquire(s_.dm.Folders().SettingsBase());
        s_.dm.SaveCurrentProfileInfoToRegistry();
        s_.dm.SaveBackToProfileGroupSettingInfo();
        s_.dm.SaveProfileGroupSettingInfoToRegistry();
    }
    // After the saves, so that it is the loaded profile that gets noted as stored.
    NoteStoredProfile(s_.dm.FProfileIndex);
    CopyMirrorsFromProfile();
    RefreshMacroAssignments();
    RebuildMacroMenu();
    // Last, because it shows what the calls above have brought up to date.
    SetData();
}

void TZORCFGMAIN::BtnSaveClick() {
    const std::optional<std::filesystem::path> file =
        s_.choosers.SaveProfileFile(this, QString::fromStdString(FProfilePath.string()));
    if (!file) return;
    // Whatever the cause, a result other than Done is shown as missing permission to save.
    if (SaveProfileFile(s_.dm, s_.dm.FProfileIndex, ProfileFileName(*file)).result !=
        ProfileFileResult::Done) {
        dialogs_->ShowMessageDialog(Tr(ZOR_TEXT("WARNING")), Tr(kNoSavePermissionText));
    }
}

void TZORCFGMAIN::BtnApplicationsClick() {
    // Opened from this entry, the window holds the monitor's messages until it closes.
    if (s_.openApplications) s_.openApplications(this);
}

void TZORCFGMAIN::BtnCancelClick() {
    close();
}

// Both ways out return true, so this asks only whether to save and does not hold up the closing. A
// declined save clears settingsChanged_ as well, and the question is not repeated.
bool TZORCFGMAIN::ConfirmSaveOnClose() {
    if (!settingsChanged_) return true;
    if (dialogs_->ShowMessageDialog(
            Tr(ZOR_TEXT("WARNING")),
            Tr(ZOR_TEXT("THE SETTINGS WAS CHANGED, SAVE THE CURRENT SETTING ANYWAY?"))) ==
        kModalOk) {
        // Only what this window edited; another program's edits of the rest stay.
        const StoreEdits edits = CurrentEdits();
        // Held to the end of the block, so the general settings and the edits are stored under the
        // same lock.
        const SettingsLock lock = SettingsLock::Acquire(s_.dm.Folders().SettingsBase());
        s_.dm.SaveBackAllProfileSettingInfo();
        (void)SaveEditsTakeOverTheRest(s_.dm, *FMacroSetClass, edits);
    }
    settingsChanged_ = false;
    return true;
}

void TZORCFGMAIN::PopBoxLanguageChange(int index) {
    // A combo box reports -1 when it has no current entry, which ends here.
    if (index < 0 || index >= uiLanguage1->LanguageCount()) return;
    const QString id = uiLanguage1->GetLanguageShortIDByIndex(index);
    uiLanguage1->SetLang(id);
    {
        // The box may not be the caller. Without the blocker, moving it to the new index would
        // raise currentIndexChanged and run this method twice.
        const QSignalBlocker quiet(PopBoxLanguage);
        PopBoxLanguage->setCurrentIndex(index);
    }
    // These two ids stand for simplified and traditional Chinese, which Verdana has no glyphs for.
    const bool chinese = id == QLatin1String("0804") || id == QLatin1String("0404");
    UIMENUEX1.Parameters.ItemFont.setFamily(chinese ? QStringLiteral("黑体")
                                                    : QStringLiteral("Verdana"));
    s_.dm.FAllProfileSettingInfo.CurrentLanguage = static_cast<std::uint8_t>(index);
    s_.dm.SaveBackAllProfileSettingInfo();
    // Texts follow once SetLang and the menu font are in place; macro menu and button labels are
    // then made anew in the new language.
    ApplyLanguageResources();
    RebuildMacroMenu();
    RefreshButtonLabels();
    // Sends the index and not the id, so the receiver must use the same order of languages.
    s_.messenger.SendPeerMessage(MonitorClass(), MSG_LANGUAGE_CHANGED,
                                 static_cast<std::uintptr_t>(index), 0);
    settingsChanged_ = true;
}

// Picks the help file for the current language, else the one under 0409, which is US English. With
// neither, nothing happens.
void TZORCFGMAIN::BtnHelpClick() {
    const QString lang = uiLanguage1->Lang();
    std::string name;
    std::string fallback;
    for (const auto& [key, value] : s_.dm.FHelpFiles) {
        // Compared without case because the ids are hexadecimal and may hold letters.
        if (QString::fromStdString(key).compare(lang, Qt::CaseInsensitive) == 0) name = value;
        if (key == "0409" && fallback.empty()) fallback = value;
    }
    if (name.empty()) name = fallback;
    if (name.empty()) return;
    // Only a file inside the program folder is opened.
    std::error_code error;
    // Links and .. are resolved in both paths first, otherwise comparing them part by part would
    // mean nothing.
    const std::filesystem::path root = std::filesystem::weakly_canonical(s_.programFolder, error);
    const std::filesystem::path file =
        std::filesystem::weakly_canonical(s_.programFolder / name, error);
    // The file lies inside the folder only if every part of root was matched. With root /opt/app
    // and the name ../a.pdf the file becomes /opt/a.pdf, the comparison stops at app, and the
    // method returns.
    const auto [rootEnd, fileIt] =
        std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (rootEnd != root.end() || !std::filesystem::is_regular_file(file, error)) return;
    (void)s_.shell.OpenAddress(
        QUrl::fromLocalFile(QString::fromStdString(file.string())).toString().toStdString());
}

// Opens the label's own text, so that text has to stay a complete address.
void TZORCFGMAIN::LblWebsiteClick() {
    (void)s_.shell.OpenAddress(lblwebsite->text().toStdString());
}

void TZORCFGMAIN::ImageTestDoubleClick() {
    WidgetZoom::KeepAsPlaced(ImageTest);  // it floats from where it is drawn
    // The label is the parent, so the animation goes with it if the window closes midway;
    // otherwise it deletes itself when it stops.
    auto* animation = new QPropertyAnimation(ImageTest, "pos", ImageTest);
    const QPoint start = ImageTest->pos();
    animation->setDuration(kFloatMs);
    animation->setStartValue(start);
    // Halfway, at 450 of the 900 ms, the picture is 12 pixels higher; it ends where it began.
    animation->setKeyValueAt(0.5, start - QPoint(0, kFloatDistance));
    animation->setEndValue(start);
    animation->setEasingCurve(QEasingCurve::InOutSine);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace zor
