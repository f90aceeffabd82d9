// The configuration window: its pages, profile tools, APPLY and the monitor's messages.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDialog>
#include <map>

#include "macro/default_macro_set.h"
#include "profile/switch_notices.h"
#include "tests/config_app/config_window_fixture.h"
#include "tests/support/text_fit.h"
#include "ui/widget_zoom.h"

namespace zor::test {
namespace {

TEST_F(ConfigWindowTest, StartsOnGeneralWithTheCurrentProfileAndStartsTheMonitor) {
    EXPECT_EQ(window->CurrentTab(), 0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("GAMING MOUSE CONFIG"));
    EXPECT_TRUE(window->Listening());
    EXPECT_FALSE(window->SettingsChanged());
    EXPECT_TRUE(Find<QAbstractButton>("BtnProfile3")->isChecked());  // factory: PROFILE3
    EXPECT_FALSE(Find<QAbstractButton>("BtnProfile1")->isChecked());
    EXPECT_EQ(Find<QSlider>("TrackPointSpeed")->value(), Config().PointerSpeed);
    EXPECT_EQ(Find<QSlider>("TrackMouseDBClick")->value(),
              DoubleClickSliderValue(Config().DoubleClickSpeed));
    // The macro database gets its default set with two macros.
    EXPECT_EQ(window->MacroSets().CurrentMacroClass().MacroListCount(), 2);

    // The monitor is looked for once the window has been drawn.
    constexpr std::chrono::seconds kDrawn{30};
    window->show();
    ASSERT_TRUE(WaitFor([this] { return !shell.started.empty(); }, kDrawn));
    ASSERT_EQ(shell.started.size(), 1U);
    EXPECT_EQ(shell.started[0], fs::path(ZOR_BIN_DIR) / "zormon");
    window->hide();
    messenger.monitorRuns = true;
    window->show();
    ASSERT_TRUE(WaitFor([this] { return messenger.activations > 0; }, kDrawn));
    EXPECT_EQ(shell.started.size(), 1U);  // a running monitor is brought forward instead
    EXPECT_EQ(messenger.activations, 1);
}

// zorcfg builds the DPI, LIGHT and INFO pages after its first frame: what the profile and the
// monitor changed meanwhile is on them once they are there, whichever comes first.
TEST_F(ConfigWindowTest, PagesBuiltAfterTheFirstFrameShowTheProfile) {
    for (const bool byTab : {false, true}) {
        SCOPED_TRACE(byTab ? "DPI tab chosen first" : "after the first frame");
        buildHiddenPagesLater = true;
        afterFirstFrame = 0;
        Open();
        for (int i = 0; i < 5; ++i) Config().CPIState[i].Enabled = 1;
        Config().CPIState[1].CPIX = 2400;
        Config().CPIState[1].CPIY = 1200;
        Config().LEDConfig.BRIGHT_LEVEL = 3;
        Config().Sensorlift.SensorLift = 2;
        window->SetData();
        window->HandleMessage(MSG_DPI_LEVEL_CHANGED, 3, 0);
        // The side view's picture is not in the first frame.
        EXPECT_TRUE(Find<QLabel>("ImageSide")->pixmap().isNull());
        EXPECT_FALSE(Find<QLabel>("ImageFront")->pixmap().isNull());
        if (byTab) {
            Click("BtnCPI");
            EXPECT_EQ(window->CurrentTab(), 1);
        } else {
            window->show();
        }
        ASSERT_TRUE(WaitForWindow(
            [this] { return window->findChild<QSlider*>(QStringLiteral("TrackCPI2X")); }));
        EXPECT_EQ(Find<QSlider>("TrackCPI2X")->value(), 2400);
        EXPECT_EQ(Find<QLabel>("TxtCPI2YNum")->text(), QStringLiteral("1200"));
        EXPECT_TRUE(Find<QRadioButton>("DPIL4")->isChecked());
        EXPECT_TRUE(Find<QRadioButton>("RadioLevelHigh")->isChecked());
        EXPECT_EQ(Find<QSpinBox>("SpinBox1")->value(), 2);
        EXPECT_FALSE(Find<QLabel>("ImageSide")->pixmap().isNull());
        EXPECT_FALSE(Find<QLabel>("ImageColour")->pixmap().isNull());
        EXPECT_EQ(afterFirstFrame, byTab ? 0 : 1);
        EXPECT_FALSE(window->SettingsChanged());      // showing the profile is no edit
        Find<QSlider>("TrackCPI2Y")->setValue(3200);  // and the controls work
        EXPECT_EQ(Config().CPIState[1].CPIY, 3200);
        window->hide();
    }
}

TEST_F(ConfigWindowTest, LinkedDpiSliderMovesBothAxesAndSnapsToFifty) {
    Config().UseDiffentXY[1] = 1;
    window->SetData();
    Find<QSlider>("TrackCPI2X")->setValue(3210);
    EXPECT_EQ(Config().CPIState[1].CPIX, 3200);
    EXPECT_EQ(Config().CPIState[1].CPIY, 3200);
    EXPECT_EQ(Find<QLabel>("TxtCPI2XNum")->text(), QStringLiteral("3200"));
    EXPECT_EQ(Find<QLabel>("TxtCPI2YNum")->text(), QStringLiteral("3200"));
    EXPECT_EQ(Find<QSlider>("TrackCPI2Y")->value(), 3200);
    EXPECT_TRUE(window->SettingsChanged());

    Find<QCheckBox>("CheckCPI2")->setChecked(false);
    Find<QSlider>("TrackCPI2Y")->setValue(800);
    EXPECT_EQ(Config().CPIState[1].CPIX, 3200);
    EXPECT_EQ(Config().CPIState[1].CPIY, 800);
}

TEST_F(ConfigWindowTest, LevelButtonsKeepOneLevelOnAndMoveTheCurrentLevel) {
    for (int i = 0; i < 5; ++i) Config().CPIState[i].Enabled = 1;
    Config().CurrentCPIIndex = 2;
    window->SetData();
    Click("BtnCPI1");  // level 1 off while level 3 is current
    EXPECT_EQ(Config().CPIState[0].Enabled, 0);
    EXPECT_EQ(Config().CurrentCPIIndex, 1);
    EXPECT_TRUE(Find<QRadioButton>("DPIL2")->isChecked());
    EXPECT_FALSE(Find<QSlider>("TrackCPI1X")->isEnabled());

    for (const char* level : {"BtnCPI3", "BtnCPI4", "BtnCPI5"}) Click(level);
    Click("BtnCPI2");  // the only level left on
    EXPECT_EQ(Config().CPIState[1].Enabled, 1);
    EXPECT_FALSE(Find<QAbstractButton>("BtnCPI2")->isChecked());
    EXPECT_EQ(Config().CurrentCPIIndex, 1);
}

TEST_F(ConfigWindowTest, LevelRadioWritesThePerformanceBlockAtOnceWithoutMarkingAnEdit) {
    for (int i = 0; i < 5; ++i) Config().CPIState[i].Enabled = 1;
    window->SetData();
    const std::uint64_t updates = backend.firmware.UpdateCount();
    Find<QRadioButton>("DPIL4")->setChecked(true);
    EXPECT_EQ(Config().CurrentCPIIndex, 3);
    EXPECT_FALSE(window->SettingsChanged());
    EXPECT_EQ(backend.firmware.UpdateCount(), updates + 1);
    const PerformanceBlock block = EncodePerformanceBlock(dm->FCurrentProfileInfo);
    const auto memory = backend.firmware.Memory();
    const int address = ProfilePageAddress(dm->FProfileIndex) + kOffsetPerformanceBlock;
    EXPECT_TRUE(std::equal(block.begin(), block.end(), memory.begin() + address));
    ASSERT_FALSE(messenger.sent.empty());
    EXPECT_EQ(messenger.sent.back().msg, MSG_SETTINGS_APPLIED);
}

TEST_F(ConfigWindowTest, SwatchPreviewsTheComplementAndStoresTheColour) {
    Config().LEDConfig.BRIGHT_LEVEL = 2;
    Config().LEDConfig.BREATH_SPEED = 3;
    window->SetData();
    window->SwatchClick(27);  // swatch 28, FE0000
    const std::array<std::uint8_t, 5> preview{0x01, 0xFF, 0xFF, 2, 3};
    EXPECT_EQ(backend.firmware.LedPreview(), preview);
    EXPECT_EQ(Config().LEDConfig.R, 0xFE);
    EXPECT_EQ(Config().LEDConfig.G, 0);
    EXPECT_EQ(Config().LEDConfig.B, 0);
    EXPECT_TRUE(window->SettingsChanged());

    choosers.colour = QColor(0x12, 0x34, 0x56);
    Click("ComboColorSelect");
    EXPECT_EQ(Config().LEDConfig.G, 0x34);
    const std::array<std::uint8_t, 5> custom{0xED, 0xCB, 0xA9, 2, 3};
    EXPECT_EQ(backend.firmware.LedPreview(), custom);
}

TEST_F(ConfigWindowTest, BrightnessAndBreathingRadiosStoreTheirCodes) {
    struct Case {
        const char* radio;
        bool brightness;  // else breathing
        std::uint8_t stored;
    };
    for (const Case& c : {Case{"RadioLevelHigh", true, 3}, Case{"RadioLevelOff", true, 0},
                          Case{"RadioSPLow", false, 6}, Case{"RadioSPHigh", false, 1},
                          Case{"RadioSPMid", false, 3}, Case{"RadioSPClose", false, 0}}) {
        Find<QRadioButton>(c.radio)->setChecked(true);
        const TLEDCONFIG& led = Config().LEDConfig;
        EXPECT_EQ(c.brightness ? led.BRIGHT_LEVEL : led.BREATH_SPEED, c.stored) << c.radio;
    }
    // A stored level 0 shows OFF after a refresh from another level.
    Config().LEDConfig.BRIGHT_LEVEL = 2;
    window->SetData();
    Config().LEDConfig.BRIGHT_LEVEL = 0;
    window->SetData();
    EXPECT_TRUE(Find<QRadioButton>("RadioLevelOff")->isChecked());
}

TEST_F(ConfigWindowTest, DoubleClickSliderRunsReversedAndReachesTheDesktopAtOnce) {
    QSlider* slider = Find<QSlider>("TrackMouseDBClick");
    slider->setValue(slider->maximum());
    EXPECT_EQ(Config().DoubleClickSpeed, 200);
    EXPECT_EQ(desktop.Last("double"), 200);
    slider->setValue(slider->minimum());
    EXPECT_EQ(Config().DoubleClickSpeed, 900);
    EXPECT_EQ(desktop.Last("double"), 900);
    Find<QSlider>("TrackPointSpeed")->setValue(17);
    EXPECT_EQ(window->SystemMouseSettings().pointerSpeed, 17);
    EXPECT_EQ(desktop.Last("speed"), std::nullopt);  // with the next APPLY
}

TEST_F(ConfigWindowTest, PollingRadiosAndAStoredRateOutsideTheFour) {
    ASSERT_FALSE(Find<QRadioButton>("Radio250")->isChecked());
    Find<QRadioButton>("Radio250")->setChecked(true);
    EXPECT_EQ(Config().ReportRate, 250);
    EXPECT_TRUE(window->ReportRateChanged());
    Config().ReportRate = 0;
    window->SetData();
    EXPECT_TRUE(Find<QRadioButton>("Radio250")->isChecked());
    EXPECT_EQ(Config().ReportRate, 0);
}

TEST_F(ConfigWindowTest, ProfileButtonSwitchesWritesTheMouseAndTellsTheMonitor) {
    Click("BtnProfile2");
    EXPECT_EQ(dm->FProfileIndex, 1);
    EXPECT_TRUE(Find<QAbstractButton>("BtnProfile2")->isChecked());
    EXPECT_FALSE(Find<QAbstractButton>("BtnProfile3")->isChecked());
    EXPECT_EQ(DeviceByte(kAddrActiveProfile), 1);
    EXPECT_EQ(store.ReadDword(RegRoot::CurrentUser, dm->RegistryKeyPath(), "ProfileID"), 1U);
    ASSERT_FALSE(messenger.sent.empty());
    EXPECT_EQ(messenger.sent.back().msg, MSG_SETTINGS_APPLIED);
    EXPECT_EQ(messenger.sent.back().lParam, 1);

    // RESET ALL ends on PROFILE3 whatever was selected; declined, nothing happens.
    dialogs.answers = {kModalCancel};
    Click("BtnRestoreall");
    EXPECT_EQ(dm->FProfileIndex, 1);
    Click("BtnRestoreall");
    EXPECT_EQ(dm->FProfileIndex, 2);
    EXPECT_TRUE(Find<QAbstractButton>("BtnProfile3")->isChecked());
}

// A profile file of this mouse has the record's size and version; anything else is refused with
// the warning and changes nothing.
TEST_F(ConfigWindowTest, LoadFileTakesOnlyAWholeProfileOfThisVersion) {
    Config().PointerSpeed = 13;
    dm->SaveBackToCurrentProfileInfo();
    const auto whole = [this](std::uint16_t pointerSpeed) {
        TMouseProfileInfo record = dm->FCurrentProfileInfo;
        record.ConfigInfo.PointerSpeed = pointerSpeed;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
        return std::vector<std::uint8_t>(bytes, bytes + sizeof record);
    };
    std::vector<std::uint8_t> otherVersion = whole(9);
    otherVersion[0] ^= 1;
    std::vector<std::uint8_t> longer = whole(9);
    longer.push_back(0);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool taken;
    } cases[] = {
        {"short, right version", {0x03, 0x01, 0x00, 0x00, 1, 2, 3, 4, 5, 6}, false},
        {"whole, other version", otherVersion, false},
        {"one byte too long", longer, false},
        {"whole", whole(9), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        const fs::path file = dir.Path() / "loaded.pfd";
        test::WriteFileBytes(file, c.bytes);
        choosers.open = file;
        Click("BtnLoad");
        EXPECT_EQ(Config().PointerSpeed, c.taken ? 9 : 13);
        if (c.taken) {
            EXPECT_TRUE(Messages().empty());
        } else {
            ASSERT_EQ(Messages().size(), 1U);
            EXPECT_EQ(Messages()[0], "WARNING: GAMING MOUSE PROFILE VERSION INCORRECT!");
        }
    }
}

TEST_F(ConfigWindowTest, SaveAsWritesTheFileOrSaysTheFolderIsNotWritable) {
    choosers.save = dir.Path() / "mine";
    Click("BtnSave");
    EXPECT_TRUE(fs::exists(dir.Path() / "mine.pfd"));
    EXPECT_EQ(fs::file_size(dir.Path() / "mine.pfd"), sizeof(TMouseProfileInfo));

    // Below a plain file nothing can be made, not even by root.
    test::WriteFileBytes(dir.Path() / "plain", {1});
    choosers.save = dir.Path() / "plain" / "x.pfd";
    Click("BtnSave");
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_EQ(Messages()[0], "WARNING: No permission to save file!please change directory!");
}

TEST_F(ConfigWindowTest, CancelAsksOnlyAfterEditsAndSavesOnlyOnOk) {
    window->show();
    Click("BtnCancel");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(Messages().empty());

    Open();
    window->show();
    Find<QSlider>("TrackPointSpeed")->setValue(4);
    dialogs.answers = {kModalCancel};
    Click("BtnCancel");
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(Messages().size(), 1U);
    Open();
    EXPECT_NE(Config().PointerSpeed, 4);  // nothing was saved

    window->show();
    Find<QSlider>("TrackPointSpeed")->setValue(4);
    Click("BtnCancel");  // OK in the question
    Open();
    EXPECT_EQ(Config().PointerSpeed, 4);
}

TEST_F(ConfigWindowTest, ApplyWritesTheMouseSavesAndRunsTheProgress) {
    window->show();
    Find<QSlider>("TrackPointSpeed")->setValue(15);
    window->SwatchClick(0);
    Find<QRadioButton>("Radio250")->setChecked(true);
    auto* mouseLine = Find<QWidget>("MouseStatusLine");
    ASSERT_NE(mouseLine, nullptr);
    EXPECT_TRUE(mouseLine->isVisible());
    Click("BtnApply");
    EXPECT_FALSE(window->SettingsChanged());
    EXPECT_TRUE(window->Progress().isVisible());
    EXPECT_FALSE(mouseLine->isVisible()) << "the bar runs where the mouse's line stands";
    EXPECT_TRUE(WaitForWindow([&] { return !window->Progress().isVisible(); }));
    EXPECT_TRUE(mouseLine->isVisible());
    EXPECT_EQ(DeviceByte(kAddrReportRateBase + dm->FProfileIndex),
              ReportRateCode(dm->FCurrentProfileInfo));
    EXPECT_TRUE(WaitForWindow([&] { return desktop.Last("speed") == 15; }));
    auto stored = std::make_unique<TMouseProfileInfo>();
    ASSERT_TRUE(dm->ReadProfileInfo(*stored, dm->FProfileIndex));
    EXPECT_EQ(stored->ConfigInfo.LEDConfig.R, 0xAA);
    EXPECT_TRUE(Messages().empty());
    ASSERT_FALSE(messenger.sent.empty());
    EXPECT_EQ(messenger.sent.back().msg, MSG_SETTINGS_APPLIED);
}

TEST_F(ConfigWindowTest, OneApplyAtATimeWhileTheWindowKeepsRunning) {
    int appliesSeen = 0;
    messenger.onSend = [&] { ++appliesSeen; };
    bool okClickedDuringApply = false;
    // Runs inside the apply's event loop: the other button is clickable but starts nothing.
    QTimer::singleShot(0, window.get(), [&] {
        okClickedDuringApply = window->Applying();
        Click("BtnOK");
    });
    Click("BtnApply");
    EXPECT_TRUE(okClickedDuringApply);
    EXPECT_EQ(appliesSeen, 1);
}

// OK closes the window only when the mouse took everything; after a partial write the user
// must still be able to press APPLY again.
TEST_F(ConfigWindowTest, OkClosesOnlyAfterAFullWrite) {
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails);
        Open();
        window->show();
        dialogs.shown.clear();
        QCoreApplication::processEvents();  // the LED preview the window sends at its start
        backend.transfers = 0;
        backend.failTransfer = fails ? 14 : -1;  // a profile's first block
        Click("BtnOK");
        EXPECT_EQ(window->ClosingAfterOk(), !fails);
        EXPECT_EQ(Messages().size(), fails ? 1U : 0U);
        if (!fails) {
            EXPECT_TRUE(WaitForWindow([&] { return !window->isVisible(); }));
        }
    }
}

// The disk refuses the settings once the mouse is being written: the mouse gets everything, the
// user is told that and what was not kept, and OK leaves the window open for another try.
TEST_F(ConfigWindowTest, SettingsNotKeptAfterTheMouseWasWrittenAreTold) {
    struct FailWritesOnShow final : QObject {
        explicit FailWritesOnShow(MemorySettingsStore& s) : store(s) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show) store.failWrites = true;
            return false;
        }
        MemorySettingsStore& store;
    };
    window->show();
    QCoreApplication::processEvents();
    FailWritesOnShow failLater(store);
    window->Progress().installEventFilter(&failLater);
    const std::uint64_t updates = backend.firmware.UpdateCount();
    Find<QRadioButton>("Radio250")->setChecked(true);
    Click("BtnOK");
    ASSERT_TRUE(WaitForWindow([&] { return !window->Applying(); }));
    window->Progress().removeEventFilter(&failLater);
    store.failWrites = false;
    EXPECT_EQ(backend.firmware.UpdateCount(), updates + 1);
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_TRUE(Messages()[0].starts_with(
        "WARNING: THE MOUSE HOLDS THE NEW SETTINGS, BUT THIS COULD NOT BE SAVED:\n"))
        << Messages()[0];
    EXPECT_FALSE(window->ClosingAfterOk());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->SettingsChanged());
}

// A macro database that cannot be read is told once, and the window goes on without writing it.
TEST_F(ConfigWindowTest, AnUnreadableMacroDatabaseIsToldOnceAndLeftAlone) {
    const fs::path database = dm->GetPersonalDocumentMacroDatabasePath();
    window.reset();
    fs::remove(database);
    fs::create_directories(database / "unreadable");  // reading a folder fails
    Open();
    window->show();
    const std::string told =
        "WARNING: THE MACROS COULD NOT BE READ. THEY ARE NOT SAVED UNTIL THEIR FILE CAN BE READ.";
    ASSERT_TRUE(WaitForWindow([&] { return !Messages().empty(); }));
    EXPECT_EQ(Messages(), std::vector<std::string>{told});
    window->HandleMessage(MSG_SETTINGS_APPLIED, 1, dm->FProfileIndex);  // opens it again
    Click("BtnApply");
    ASSERT_TRUE(WaitForWindow([&] { return !window->Applying(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Messages(), std::vector<std::string>{told});
    EXPECT_TRUE(fs::is_directory(database / "unreadable"));
}

// A stored profile cut short is named once; factory values stand in and the value stays as it is.
TEST_F(ConfigWindowTest, ADamagedStoredProfileIsToldOnceAndKept) {
    window.reset();
    const std::string key = dm->RegistryKeyPath();
    store.Put(key, "QELProfile3.pfd", std::vector<std::uint8_t>(100, 0x5A));
    Open();
    window->show();
    ASSERT_TRUE(WaitForWindow([&] { return !Messages().empty(); }));
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_TRUE(Messages()[0].starts_with("WARNING: SOME SETTINGS COULD NOT BE READ. FACTORY "
                                          "SETTINGS STAND IN FOR THEM UNTIL THEY ARE SAVED:\nPROFILE3 ("))
        << Messages()[0];
    window->HandleMessage(MSG_SETTINGS_APPLIED, 1, dm->FProfileIndex);  // reads it again
    QCoreApplication::processEvents();
    EXPECT_EQ(Messages().size(), 1U);
    const MemorySettingsStore::Value* kept = store.Find(key, "QELProfile3.pfd");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->data.size(), 100U);
}

TEST_F(ConfigWindowTest, NoMouseWarnsAndOkLeavesTheWindowOpen) {
    backend.plugged = false;
    window->show();
    Find<QSlider>("TrackPointSpeed")->setValue(6);
    Click("BtnOK");
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_EQ(Messages()[0],
              "WARNING: PLEASE CONNECT YOUR MOUSE DEVICE BEFORE APPLY NEW SETTINGS!");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(WaitForWindow([&] { return desktop.Last("speed") == 6; }));  // applied all the same
    Open();
    EXPECT_EQ(Config().PointerSpeed, 6);  // and saved
}

TEST_F(ConfigWindowTest, AMouseThatMayNotBeOpenedIsNamedInTheWindowsLanguage) {
    backend.path = "/dev/hidraw5#col02";
    backend.openError = kErrorAccessDenied;
    const std::pair<const char*, const char*> cases[] = {
        {"0409",
         "WARNING: THIS USER MAY NOT OPEN THE MOUSE AT /dev/hidraw5. INSTALL THE UDEV RULE "
         "70-zor.rules AND PLUG THE MOUSE IN AGAIN."},
        {"0804",
         "警告: 当前用户无权打开位于 /dev/hidraw5 的鼠标。 请安装 udev 规则 "
         "70-zor.rules，然后重新插入鼠标。"},
    };
    window->show();
    for (const auto& [language, message] : cases) {
        SCOPED_TRACE(language);
        const int index = Find<QComboBox>("PopBoxLanguage")
                              ->findText(TuiLanguage::GetLanguageLongNameByShortID(
                                  QString::fromLatin1(language)));
        ASSERT_GE(index, 0);
        window->PopBoxLanguageChange(index);
        dialogs.shown.clear();
        Click("BtnApply");
        EXPECT_EQ(Messages(), std::vector<std::string>{message});
    }
}

TEST_F(ConfigWindowTest, MessagesOfTheMonitor) {
    for (int i = 0; i < 5; ++i) Config().CPIState[i].Enabled = 1;
    window->SetData();
    window->HandleMessage(MSG_SELECT_PROFILE, 4, 0);
    EXPECT_EQ(dm->FProfileIndex, 4);
    EXPECT_EQ(DeviceByte(kAddrActiveProfile), 4);
    window->HandleMessage(MSG_DPI_LEVEL_CHANGED, 2, 0);
    EXPECT_EQ(Config().CurrentCPIIndex, 2);
    window->show();
    Find<QSlider>("TrackPointSpeed")->setValue(3);
    window->HandleMessage(MSG_CLOSE_CONFIG, 0, 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(Messages().empty());  // no question: the monitor's Exit ends the program
}

// A notice box whose choice could not be stored shows the stored choice again, as the monitor
// goes by that one.
TEST_F(ConfigWindowTest, ANoticeBoxThatCouldNotBeStoredShowsTheStoredChoice) {
    auto* const profile = Find<QAbstractButton>("CheckProfileNotices");
    ASSERT_TRUE(profile->isChecked());
    store.failWrites = true;
    profile->click();
    EXPECT_TRUE(profile->isChecked());
    EXPECT_EQ(Messages().size(), 1U) << "the failure is told";
    store.failWrites = false;
    profile->click();
    EXPECT_FALSE(profile->isChecked());
    EXPECT_EQ(
        store.ReadDword(RegRoot::CurrentUser, dm->RegistryKeyPath(), kProfileNoticesValueName), 0U);
}

// APPLICATIONS opens its window over the main window; the monitor's profile switch that comes
// meanwhile is carried out once it has closed.
TEST_F(ConfigWindowTest, TheApplicationsWindowHoldsTheMonitorsMessagesWhileOpen) {
    const int before = dm->FProfileIndex;
    ASSERT_NE(before, 4);
    int opened = 0;
    applications = [&](QWidget* owner) {
        ++opened;
        EXPECT_EQ(owner, window.get());
        window->HandleMessage(MSG_SELECT_PROFILE, 4, 0);
        EXPECT_EQ(dm->FProfileIndex, before) << "held while the window is open";
    };
    Click("BtnApplications");
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(WaitForWindow([&] { return dm->FProfileIndex == 4; }));
    EXPECT_EQ(DeviceByte(kAddrActiveProfile), 4);
}

// zorctl changed the store and says so as an apply does: the window takes over every profile it
// did not edit; its own edits stay. A message that comes while a dialog is open is carried out
// when the dialog closes.
TEST_F(ConfigWindowTest, SettingsAppliedTakesOverWhatTheWindowDidNotEdit) {
    enum class User { Idle, Edited, InDialog };
    struct Case {
        User user;
        std::uint16_t storedSpeed;
        std::uint16_t storedRate;
        const char* storedRadio;
    };
    for (const Case& c :
         {Case{User::Idle, 17, 250, "Radio250"}, Case{User::Edited, 11, 1000, "Radio1000"},
          Case{User::InDialog, 12, 125, "Radio125"}}) {
        SCOPED_TRACE(static_cast<int>(c.user));
        Open();
        if (c.user == User::Edited) Find<QSlider>("TrackPointSpeed")->setValue(5);
        QDialog dialog(window.get());
        dialog.setModal(true);
        if (c.user == User::InDialog) dialog.show();
        const int before = Config().PointerSpeed;
        auto first = std::make_unique<TMouseProfileInfo>();
        ASSERT_TRUE(dm->ReadProfileInfo(*first, 0));
        const std::uint8_t red = first->ConfigInfo.LEDConfig.R;
        const auto storedRed = static_cast<std::uint8_t>(red + 1);
        {
            const auto other = std::make_unique<TDM>(TDMServices{store, folders, clock, config});
            other->FCurrentProfileInfo.ConfigInfo.PointerSpeed = c.storedSpeed;
            other->FCurrentProfileInfo.ConfigInfo.ReportRate = c.storedRate;
            other->SaveBackToCurrentProfileInfo();
            other->SaveCurrentProfileInfoToRegistry();
            ASSERT_TRUE(other->ReadProfileInfo(*first, 0));
            first->ConfigInfo.LEDConfig.R = storedRed;
            ASSERT_TRUE(other->SaveBackToProfileInfo(*first, 0));
            ASSERT_TRUE(other->SaveProfileInfoToRegistry(0));
        }
        window->HandleMessage(MSG_SETTINGS_APPLIED, 1, dm->FProfileIndex);
        if (c.user == User::InDialog) {
            EXPECT_EQ(Config().PointerSpeed, before);  // held while the dialog is open
            dialog.hide();
            EXPECT_TRUE(WaitForWindow([&] { return Config().PointerSpeed == c.storedSpeed; }));
        }

        const bool kept = c.user == User::Edited;
        const int shown = kept ? before : int{c.storedSpeed};
        EXPECT_EQ(Config().PointerSpeed, shown);
        EXPECT_EQ(Find<QSlider>("TrackPointSpeed")->value(), shown);
        EXPECT_EQ(window->SystemMouseSettings().pointerSpeed, shown);
        EXPECT_EQ(Find<QRadioButton>(c.storedRadio)->isChecked(), !kept);
        EXPECT_EQ(window->SettingsChanged(), kept);
        // PROFILE1 was edited by the other program only: taken over in every case.
        ASSERT_TRUE(dm->ReadProfileInfo(*first, 0));
        EXPECT_EQ(first->ConfigInfo.LEDConfig.R, storedRed);
    }
}

// APPLY saves what the window edited and nothing else, whether or not the other program's
// message came: what another program stored meanwhile stays, in the store and on the mouse.
TEST_F(ConfigWindowTest, ApplyWritesOnlyWhatTheWindowEdited) {
    for (const bool windowEdited : {false, true}) {
        SCOPED_TRACE(windowEdited);
        const std::u16string newMacro = windowEdited ? u"Omega" : u"Zeta";
        Open();
        window->show();
        if (windowEdited) Find<QAbstractButton>("Radio1000")->click();
        auto profile = std::make_unique<TMouseProfileInfo>();
        ASSERT_TRUE(dm->ReadProfileInfo(*profile, 0));
        const auto storedRed = static_cast<std::uint8_t>(profile->ConfigInfo.LEDConfig.R + 7);
        {
            // Another program: a colour of PROFILE1 and a new macro, no message.
            const auto other = std::make_unique<TDM>(TDMServices{store, folders, clock, config});
            ASSERT_TRUE(other->ReadProfileInfo(*profile, 0));
            profile->ConfigInfo.LEDConfig.R = storedRed;
            ASSERT_TRUE(other->SaveBackToProfileInfo(*profile, 0));
            ASSERT_TRUE(other->SaveProfileInfoToRegistry(0));
            TuiMacroSetClass sets;
            OpenDefaultMacroSet(sets, *other);
            ASSERT_TRUE(sets.CreateNewMacro(newMacro));
            sets.SaveMacroSetDB();
        }
        Click("BtnApply");
        ASSERT_TRUE(WaitForWindow([&] { return !window->Applying(); }));

        const auto again = std::make_unique<TDM>(TDMServices{store, folders, clock, config});
        ASSERT_TRUE(again->ReadProfileInfo(*profile, 0));
        EXPECT_EQ(profile->ConfigInfo.LEDConfig.R, storedRed);
        EXPECT_EQ(DeviceByte(ProfilePageAddress(0) + kOffsetLedBlock),
                  static_cast<std::uint8_t>(~storedRed));  // sent complemented
        TuiMacroSetClass sets;
        OpenDefaultMacroSet(sets, *again);
        EXPECT_GE(sets.CurrentMacroClass().IndexOfMacroName(newMacro), 0);
        ASSERT_TRUE(again->ReadProfileInfo(*profile, again->FProfileIndex));
        EXPECT_EQ(profile->ConfigInfo.ReportRate, windowEdited ? 1000 : 500);
        EXPECT_TRUE(Messages().empty());
    }
}

// One profile edited on both sides: the later save wins, and the window says so once.
TEST_F(ConfigWindowTest, AProfileEditedOnBothSidesIsSavedOverWithOneWarning) {
    window->show();
    Find<QAbstractButton>("Radio1000")->click();
    const int current = dm->FProfileIndex;
    {
        const auto other = std::make_unique<TDM>(TDMServices{store, folders, clock, config});
        other->FCurrentProfileInfo.ConfigInfo.PointerSpeed = 19;
        other->SaveCurrentProfileInfoToRegistry();
    }
    Click("BtnApply");
    ASSERT_TRUE(WaitForWindow([&] { return !window->Applying(); }));
    const auto again = std::make_unique<TDM>(TDMServices{store, folders, clock, config});
    auto profile = std::make_unique<TMouseProfileInfo>();
    ASSERT_TRUE(again->ReadProfileInfo(*profile, current));
    EXPECT_EQ(profile->ConfigInfo.ReportRate, 1000);
    EXPECT_NE(profile->ConfigInfo.PointerSpeed, 19);
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "WARNING: ANOTHER PROGRAM HAD CHANGED WHAT YOU EDITED. YOUR EDITS "
                              "WERE SAVED OVER IT."});
    Click("BtnApply");  // nothing new on either side: no second warning
    ASSERT_TRUE(WaitForWindow([&] { return !window->Applying(); }));
    EXPECT_EQ(Messages().size(), 1U);
}

// While APPLY writes the mouse, every control that would write it too, or change the macros,
// is held; afterwards each is as it was.
TEST_F(ConfigWindowTest, ControlsThatWriteTheMouseAreHeldDuringApply) {
    window->show();
    const char* const held[] = {"DPIL1", "Rectangle5", "BtnSet2", "BtnRestor"};
    std::map<std::string, bool> before;
    for (const char* name : held) before[name] = Find<QWidget>(name)->isEnabled();
    std::map<std::string, bool> during;
    // The monitor is told at the end of the transfers, while the apply still runs.
    messenger.onSend = [&] {
        if (!window->Applying()) return;
        for (const char* name : held) during[name] = Find<QWidget>(name)->isEnabled();
    };
    Click("BtnApply");
    ASSERT_TRUE(WaitForWindow([&] { return !window->Applying(); }));
    ASSERT_EQ(during.size(), std::size(held));
    for (const char* name : held) {
        EXPECT_FALSE(during[name]) << name;
        EXPECT_EQ(Find<QWidget>(name)->isEnabled(), before[name]) << name;
    }
}

TEST_F(ConfigWindowTest, ControlsCarryTheirAccessibleNames) {
    struct Case {
        const char* object;
        const char* name;
    };
    for (const Case& c : {Case{"BtnClose", "CLOSE"}, Case{"BTNMIN", "MINIMISE"},
                          Case{"Rectangle28", "COLOR 28"}, Case{"TrackCPI2X", "DPI2 X"},
                          Case{"TrackCPI5Y", "DPI5 Y"}, Case{"TrackAccele", "ACCELERATION"},
                          Case{"BtnApply", "APPLY"}, Case{"Radio1000", "1000HZ"}}) {
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(Find<QObject>(c.object));
        ASSERT_NE(accessible, nullptr) << c.object;
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(c.name)) << c.object;
    }
    QAccessibleInterface* ninth = QAccessible::queryAccessibleInterface(Find<QObject>("Btnset9"));
    EXPECT_EQ(ninth->text(QAccessible::Description), QStringLiteral("BUTTON 9"));
    EXPECT_FALSE(ninth->text(QAccessible::Name).isEmpty());
}

TEST_F(ConfigWindowTest, HelpOpensTheLanguagesFileOrTheEnglishOneInsideTheProgramFolder) {
    const fs::path program = dir.Path() / "program";
    fs::create_directories(program);
    test::WriteFileBytes(program / "manual.pdf", {'%'});
    test::WriteFileBytes(dir.Path() / "outside.pdf", {'%'});
    fs::copy_file(fs::path(ZOR_BIN_DIR) / "ui.local", program / "ui.local");
    Open(program);
    window->BtnHelpClick();  // English
    ASSERT_EQ(shell.opened.size(), 1U);
    EXPECT_EQ(shell.opened[0], "file://" + (program / "manual.pdf").string());

    // The entry of another language wins over English, but nothing outside the folder opens.
    window->PopBoxLanguageChange(1);  // Simplified Chinese
    ASSERT_EQ(window->windowTitle(), QStringLiteral("游戏鼠标设置"));
    shell.opened.clear();
    window->BtnHelpClick();
    EXPECT_TRUE(shell.opened.empty());
}

TEST_F(ConfigWindowTest, InfoPageChoosesTheLanguageAndSaysWhenKeysNeedTheFocus) {
    window->show();
    auto* languages = Find<QComboBox>("PopBoxLanguage");
    EXPECT_FALSE(languages->isVisible());  // GENERAL
    window->SelectTab(3);
    EXPECT_TRUE(languages->isVisible());
    const auto labels =
        QAccessible::queryAccessibleInterface(languages)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->text(QAccessible::Name), QStringLiteral("LANGUAGE"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("LabelFocusedKeys")), nullptr);

    const int german =
        languages->findText(TuiLanguage::GetLanguageLongNameByShortID(QStringLiteral("0407")));
    ASSERT_GT(german, 0);
    languages->setCurrentIndex(german);
    EXPECT_EQ(Find<QAbstractButton>("BtnApply")->text(), QStringLiteral("ÜBERNEHMEN"));
    ASSERT_FALSE(messenger.sent.empty());
    EXPECT_EQ(messenger.sent.back().msg, MSG_LANGUAGE_CHANGED);
    EXPECT_EQ(messenger.sent.back().wParam, static_cast<std::uintptr_t>(german));
    window->SelectTab(0);
    EXPECT_FALSE(languages->isVisible());

    // Where the hook sees only the window's keys, the page says so in the chosen language.
    keysOnlyWhileFocused = true;
    Open();
    window->show();
    window->SelectTab(3);
    auto* notice = Find<QLabel>("LabelFocusedKeys");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("TASTEN")))
        << notice->text().toStdString();
    EXPECT_EQ(Find<QComboBox>("PopBoxLanguage")->currentIndex(), german);
}

// The controls in `window` over whose middle another widget lies: a real click there would
// go to that widget.
std::vector<std::string> CoveredControls(QWidget& window) {
    const auto clickable = [](const QWidget* w) {
        return qobject_cast<const QAbstractButton*>(w) != nullptr ||
               qobject_cast<const QAbstractSlider*>(w) != nullptr ||
               qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
               qobject_cast<const QComboBox*>(w) != nullptr ||
               qobject_cast<const QAbstractItemView*>(w) != nullptr;
    };
    // Scrolled out of its list: not on screen, nothing to click.
    const auto inView = [&window](const QWidget* w, QPoint at) {
        for (const QWidget* p = w; p != &window; p = p->parentWidget()) {
            if (!p->rect().contains(at)) return false;
            at = p->mapToParent(at);
        }
        return true;
    };
    const auto named = [](const QWidget* w) {
        return w == nullptr ? std::string("nothing")
                            : w->metaObject()->className() + (" " + w->objectName().toStdString());
    };
    std::vector<std::string> covered;
    int seen = 0;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!clickable(control) || !control->isVisible()) continue;
        const QPoint middle = control->rect().center();
        if (!inView(control, middle)) continue;
        ++seen;
        QWidget* hit = window.childAt(control->mapTo(&window, middle));
        if (hit != control && !control->isAncestorOf(hit)) {
            covered.push_back(named(control) + " lies under " + named(hit));
        }
    }
    if (seen < 12) covered.push_back("only " + std::to_string(seen) + " controls shown");
    return covered;
}

// Each page, and GENERAL from the side as a fifth.
void ForEachView(TZORCFGMAIN& window, const std::function<void(int view)>& check) {
    for (int view = 0; view < 5; ++view) {
        window.SelectTab(view % 4);
        window.ShowFrontView(view != 4);
        check(view);
    }
}

void ForEachLanguage(TZORCFGMAIN& window, const std::function<void(const char*)>& check) {
    for (const char* language : {"0409", "0804", "0407"}) {
        const int index = window.findChild<QComboBox*>(QStringLiteral("PopBoxLanguage"))
                              ->findText(TuiLanguage::GetLanguageLongNameByShortID(
                                  QString::fromLatin1(language)));
        ASSERT_GE(index, 0) << language;
        window.PopBoxLanguageChange(index);
        check(language);
    }
}

// A real click lands on what lies under the pointer: no widget may lie over the middle of a
// control, on any page or in either view of GENERAL.
TEST_F(ConfigWindowTest, NothingLiesOverTheMiddleOfAControl) {
    window->show();
    ForEachView(*window, [&](int view) {
        const std::vector<std::string> covered = CoveredControls(*window);
        EXPECT_TRUE(covered.empty()) << "view " << view << ":\n"
                                     << ::testing::PrintToString(covered);
    });
}

// On a screen smaller than the window it is drawn smaller as a whole: every control still lies
// free, every text fits, in every language.
TEST_F(ConfigWindowTest, DrawnSmallerForASmallScreenEverythingStillFits) {
    window.reset();
    const WidgetZoom zoom(600.0 / 640);  // 1024x600
    ASSERT_TRUE(ApplyStyleSheet(fs::path(ZOR_BIN_DIR)));
    Open();
    window->show();
    EXPECT_EQ(window->size(), QSize(938, 600));
    for (int button = 1; button < kButtonControls; ++button) {
        window->AssignFunction(button, button % 2 == 0 ? 3 : 16);
    }
    const QDir out(QStringLiteral(ZOR_TEST_OUTPUT_DIR));
    ForEachLanguage(*window, [&](const char* language) {
        ForEachView(*window, [&](int view) {
            const std::vector<std::string> covered = CoveredControls(*window);
            EXPECT_TRUE(covered.empty()) << language << " view " << view << ":\n"
                                         << ::testing::PrintToString(covered);
            const std::vector<std::string> cut = CutTexts(*window);
            EXPECT_TRUE(cut.empty()) << language << " view " << view << ":\n"
                                     << ::testing::PrintToString(cut);
            EXPECT_TRUE(window->grab().toImage().save(
                out.filePath(QStringLiteral("zorcfg_small_%1_%2.png")
                                 .arg(view)
                                 .arg(QLatin1String(language)))));
        });
    });
    qApp->setStyleSheet(QString());
}

// Every text a control shows fits it whole, in each language, on every page: captions,
// radios, check boxes and labels, as drawn with the program's look.
TEST_F(ConfigWindowTest, EveryTextFitsItsControlInEachLanguage) {
    ASSERT_TRUE(ApplyStyleSheet(fs::path(ZOR_BIN_DIR)));
    window->show();
    // Every button's function is named at least once: the longest captions come from the menu.
    for (int button = 1; button < kButtonControls; ++button) {     // the first keeps its CLICK
        window->AssignFunction(button, button % 2 == 0 ? 3 : 16);  // MIDDLE BUTTON, PROFILE SWITCH
    }
    for (const char* language : {"0409", "0804", "0407"}) {
        const int index = Find<QComboBox>("PopBoxLanguage")
                              ->findText(TuiLanguage::GetLanguageLongNameByShortID(
                                  QString::fromLatin1(language)));
        ASSERT_GE(index, 0) << language;
        window->PopBoxLanguageChange(index);
        for (int tab = 0; tab < 5; ++tab) {
            // The fifth is GENERAL again, from the side.
            window->SelectTab(tab % 4);
            window->ShowFrontView(tab != 4);
            const std::vector<std::string> cut = CutTexts(*window);
            EXPECT_TRUE(cut.empty()) << language << " tab " << tab << ":\n"
                                     << ::testing::PrintToString(cut);
        }
    }
    qApp->setStyleSheet(QString());
}

// Pictures of the four tabs in English, Simplified Chinese and German for people to look at.
TEST_F(ConfigWindowTest, PicturesOfTheTabsInEnglishChineseAndGerman) {
    const QDir out(QStringLiteral(ZOR_TEST_OUTPUT_DIR));
    ASSERT_TRUE(ApplyStyleSheet(fs::path(ZOR_BIN_DIR)));
    window->show();
    const char* tabs[] = {"general", "dpi", "light", "info"};
    for (const char* language : {"0409", "0804", "0407"}) {
        const int index = window->findChild<QComboBox*>(QStringLiteral("PopBoxLanguage"))
                              ->findText(TuiLanguage::GetLanguageLongNameByShortID(
                                  QString::fromLatin1(language)));
        ASSERT_GE(index, 0) << language;
        window->PopBoxLanguageChange(index);
        for (int tab = 0; tab < 4; ++tab) {
            window->SelectTab(tab);
            const QImage picture = window->grab().toImage();
            EXPECT_EQ(picture.size(), QSize(kMainWidth, kMainHeight));
            EXPECT_TRUE(picture.save(
                out.filePath(QStringLiteral("zorcfg_%1_%2.png")
                                 .arg(QLatin1String(tabs[tab]), QLatin1String(language)))));
        }
    }
    EXPECT_EQ(Find<QAbstractButton>("BtnApply")->text(), QStringLiteral("ÜBERNEHMEN"));
    window->SelectTab(0);
    window->ShowFrontView(false);
    EXPECT_TRUE(
        window->grab().toImage().save(out.filePath(QStringLiteral("zorcfg_side_0804.png"))));
    qApp->setStyleSheet(QString());
}

}  // namespace
}  // namespace zor::test
