// The macro manager driven as the user drives it: opened modally as the main window opens it,
// keys recorded through the real hook library (its in-application backend) with the desktop's
// time stamps, questions answered from a script.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <filesystem>
#include <vector>

#include "macro/macro_steps.h"
#include "macro/tui_macro_set_class.h"
#include "tests/config_app_macro/macro_manager_test_support.h"
#include "tests/support/text_fit.h"
#include "ui/translation.h"
#include "ui/tui_language.h"
#include "ui/tui_menu_box.h"

namespace zor::test {
namespace {

// Drives the macro manager through the fixture's Open, which shows the window modally and runs a
// lambda on it. The tests record keys with time stamps of their own choosing, edit the step list,
// create and delete macros, and answer questions from the fixture's script. What the window shows
// is read as rows of text, and what it stores is reduced by StepsOf to type, state and value. Some
// tests also read the database file again to tell an edit in memory from one that was saved. Edits
// live on in the shared macro sets after a window closes, so tests that open several windows set
// up their macro anew where that matters.
struct Step {
    std::uint16_t type;
    std::uint16_t state;
    std::uint16_t value;
    bool operator==(const Step&) const = default;
};

// A missing macro yields one impossible step, not an empty list. A test that expects no steps
// would otherwise also pass when the macro is gone.
std::vector<Step> StepsOf(const TMACROKEYINFO* macro) {
    std::vector<Step> steps;
    if (macro == nullptr) return {{0xFFFF, 0xFFFF, 0xFFFF}};
    for (const TMACROKEY& step : MacroSteps(*macro)) {
        steps.push_back({step.nKeyType, step.nKeyState, StepValue16(step)});
    }
    return steps;
}

// Clicks instead of setting the state directly, so the window's handler runs as it does for a
// user. Nothing happens when the box already has the wanted state. The last check catches a click
// that was not taken.
void SetChecked(QWidget& window, const char* box, bool on) {
    auto* found = window.findChild<QCheckBox*>(QString::fromLatin1(box));
    ASSERT_NE(found, nullptr) << box;
    if (found->isChecked() != on) found->click();
    ASSERT_EQ(found->isChecked(), on) << box;
}

// The list belongs to the window, so the pointer must not be used once Open has returned. It is
// null when no list has that name.
QListWidget* List(QWidget& window, const char* name) {
    return window.findChild<QListWidget*>(QString::fromLatin1(name));
}

constexpr Step kPressA{kStepKey, kStatePress, 0x41};
constexpr Step kReleaseA{kStepKey, kStateRelease, 0x41};
// Delay steps carry the release state. Step's comparison includes the state, so expected delays
// must have it too.
constexpr Step Delay(std::uint16_t ms) {
    return {kStepDelay, kStateRelease, ms};
}

constexpr Step kPressB{kStepKey, kStatePress, 0x42};
constexpr Step kReleaseB{kStepKey, kStateRelease, 0x42};

// Makes Macro1 current with the steps press B, 30 ms, release B.
void LoadPressDelayReleaseB(TuiMacroSetClass& sets) {
    TuiMacroClass& macros = sets.CurrentMacroClass();
    // Comes first, because CurrentMacroAction hands out the actions of whichever macro is current.
    macros.SetMacroListIndex(0);
    TuiActionsClass& actions = *macros.CurrentMacroAction();
    TMACROKEYINFO emptied = actions.GetMacroKeyInfo();
    // A count of zero empties the macro, and the insertions below then start from the first place.
    emptied.MacroListCount = 0;
    actions.SetMacroKeyInfo(emptied);
    for (const TMACROKEY& step : {MakeKeyStep(kStatePress, 0x42, 0), MakeDelayStep(30),
                                  MakeKeyStep(kStateRelease, 0x42, 0)}) {
        // Inserting after the current count appends. The count is read again each time, so the
        // three steps go in after 0, 1 and 2 and keep their order.
        actions.InsertActionAfter(step, actions.MacroListCount());
    }
    // Comes after the insertions, so that what is saved back holds all three steps.
    sets.SaveBackCurrentMacroClassDataToCurrentMacroList();
}

using MacroManagerRecordTest = MacroManagerTest;

// Records one press and release of A under four delay settings. It compares the rows during
// recording, the rows after STOP, the steps in memory and the steps in the file. While recording,
// the controls that would edit or close must be disabled, and STOP must bring them back.
TEST_F(MacroManagerRecordTest, RecordingShowsRowsLiveAndStoresTheSteps) {
    struct Case {
        const char* name;
        bool autoDelay;
        int customDelay;  // 0: off
        // Milliseconds between A's press and its release, produced by the time stamps and not by
        // waiting.
        quint64 hold;
        // Kept apart from shownAfter because a 12000 ms hold is missing from the live rows and
        // appears once recording stops.
        QStringList live;
        QStringList shownAfter;
        std::vector<Step> stored;
    };
    const Case cases[] = {
        {"recorded delay",
         true,
         0,
         250,
         {" A", "250", " A"},
         {" A", "250", " A"},
         {kPressA, Delay(250), kReleaseA}},
        {"custom delay",
         true,
         100,
         250,
         {" A", "100", " A"},
         {" A", "100", " A"},
         {kPressA, Delay(100), kReleaseA}},
        {"a long hold is not shown live",
         true,
         0,
         12000,
         {" A", " A"},
         {" A", "12000", " A"},
         {kPressA, Delay(12000), kReleaseA}},
        {"without delays", false, 0, 250, {" A", " A"}, {" A", " A"}, {kPressA, kReleaseA}},
    };
    // Time stamps must keep rising across the cases. Each case moves on by 100000, well beyond the
    // longest hold of 12000.
    quint64 time = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        macroName = u"Macro2";
        QStringList live;
        QStringList after;
        const int result = Open([&](TFrmMacro& window) {
            EXPECT_EQ(List(window, "ListBoxMacroList")->currentRow(), 1);
            SetChecked(window, "BtnAutoDelay", c.autoDelay);
            if (c.customDelay != 0) {
                SetChecked(window, "BtnCustomDelay", true);
                window.findChild<QSpinBox*>(QStringLiteral("NumBoxDelay"))->setValue(c.customDelay);
            }
            Click(window, "BtnMacroStart");
            EXPECT_TRUE(window.Recording());
            for (const char* off :
                 {"BtnOK", "BtnCancel", "BTNCLOSE", "BTNMIN", "BSBTNNEWMACRO", "BSBTNDELETEMACRO",
                  "ListBoxMacroList", "ListBoxMacroKey", "BSBTNInsertAction", "BtnMacroStart"}) {
                EXPECT_FALSE(Enabled(window, off)) << off;
            }
            SendKey(window, Qt::Key_A, true, time);
            SendKey(window, Qt::Key_A, true, time + 40);  // auto-repeat: nothing
            // The delay counts from the first press: 100250 less 100000 gives 250. Had the repeat
            // at +40 been recorded, there would be an extra step and a delay of 210.
            SendKey(window, Qt::Key_A, false, time + c.hold);
            time += 100000;
            // Must be read before STOP, which may change the rows.
            live = Rows(window, "ListBoxMacroKey");
            Click(window, "BtnMacroStop");
            EXPECT_FALSE(window.Recording());
            EXPECT_TRUE(Enabled(window, "BtnOK"));
            EXPECT_TRUE(Enabled(window, "BSBTNDELETEMACRO"));
            EXPECT_FALSE(Enabled(window, "BtnMacroStop"));
            after = Rows(window, "ListBoxMacroKey");
            Click(window, "BtnOK");
        });
        EXPECT_EQ(result, kModalOk);
        EXPECT_EQ(live, c.live);
        EXPECT_EQ(after, c.shownAfter);
        EXPECT_TRUE(macroName == u"Macro2");
        EXPECT_FALSE(updated);
        EXPECT_EQ(StepsOf(Macro(u"Macro2")), c.stored);
        // A separate object loaded from the database file, so the comparison covers what OK wrote
        // and not what the window left in memory.
        TuiMacroSetClass reloaded;
        reloaded.LoadMacrosetDB(databaseFile.string());
        reloaded.SwitchToMacroSet(0);
        const TuiMacroClass& stored = reloaded.CurrentMacroClass();
        // Confirms the position before the next line indexes the list with it.
        ASSERT_EQ(stored.IndexOfMacroName(u"Macro2"), 1);
        EXPECT_EQ(StepsOf(&stored.MacroKeyInfoList()[1]), c.stored) << "in the file";
    }
    EXPECT_TRUE(presenter.shown.empty());
}

// Contrasts two ways to begin. RECORD AFTER keeps the steps and inserts behind the selected one,
// whereas START records from nothing, so START followed at once by STOP leaves the macro empty.
TEST_F(MacroManagerRecordTest, StartAndStopWithoutKeysEmptiesTheMacroAndRecordAfterInserts) {
    LoadPressDelayReleaseB(sets);
    QStringList afterInsert;
    Open([&](TFrmMacro& window) {
        // RECORD AFTER the first step: A goes between B's press and the delay.
        List(window, "ListBoxMacroKey")->setCurrentRow(0);
        // With delays off, the 100 ms hold adds no row. The three old steps and the two new ones
        // make five.
        SetChecked(window, "BtnAutoDelay", false);
        Click(window, "BSBTNInsertAction");
        ASSERT_TRUE(window.Recording());
        SendKey(window, Qt::Key_A, true, 5000);
        SendKey(window, Qt::Key_A, false, 5100);
        Click(window, "BtnMacroStop");
        afterInsert = Rows(window, "ListBoxMacroKey");
        Click(window, "BtnMacroStart");
        Click(window, "BtnMacroStop");
        Click(window, "BtnOK");
    });
    EXPECT_EQ(afterInsert, (QStringList{" B", " A", " A", "30", " B"}));
    EXPECT_TRUE(StepsOf(Macro(u"Macro1")).empty());
}

// Neither RECORD AFTER nor PASTE makes a macro longer than the mouse takes; the manager says
// REACHED MAX where they stop.
TEST_F(MacroManagerRecordTest, RecordAfterAndPasteStopWhereTheMouseHasNoRoom) {
    // Replaces the current macro's steps with the given number of equal delays. The caller has to
    // choose the current macro first.
    const auto loadDelays = [this](int count) {
        TuiActionsClass& actions = *sets.CurrentMacroClass().CurrentMacroAction();
        TMACROKEYINFO emptied = actions.GetMacroKeyInfo();
        emptied.MacroListCount = 0;
        actions.SetMacroKeyInfo(emptied);
        for (int i = 0; i < count; ++i) {
            actions.InsertActionAfter(MakeDelayStep(30), actions.MacroListCount());
        }
        sets.SaveBackCurrentMacroClassDataToCurrentMacroList();
    };
    sets.CurrentMacroClass().SetMacroListIndex(0);
    // Leaves three free places for four key events: A's press and release and B's press fit, B's
    // release does not.
    loadDelays(kMaxMouseMacroSteps - 3);
    Open([&](TFrmMacro& window) {
        List(window, "ListBoxMacroKey")->setCurrentRow(0);
        SetChecked(window, "BtnAutoDelay", false);
        Click(window, "BSBTNInsertAction");
        SendKey(window, Qt::Key_A, true, 5000);
        SendKey(window, Qt::Key_A, false, 5100);
        SendKey(window, Qt::Key_B, true, 5200);
        SendKey(window, Qt::Key_B, false, 5300);
        Click(window, "BtnMacroStop");
        EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("LayoutActionsFull"))->isVisible());
        Click(window, "BtnOK");
    });
    // The pairing check drops B's press that lost its release.
    EXPECT_LE(StepsOf(Macro(u"Macro1")).size(), static_cast<std::size_t>(kMaxMouseMacroSteps));

    sets.CurrentMacroClass().SetMacroListIndex(0);
    // Leaves a single free place. The first paste fills it and the second finds none, so the count
    // must stop exactly at the maximum.
    loadDelays(kMaxMouseMacroSteps - 1);
    Open([&](TFrmMacro& window) {
        List(window, "ListBoxMacroKey")->setCurrentRow(0);
        Click(window, "bsbtnCopyAction");
        Click(window, "BSBTNPasteaction");
        Click(window, "BSBTNPasteaction");
        EXPECT_EQ(Rows(window, "ListBoxMacroKey").size(), kMaxMouseMacroSteps);
        EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("LayoutActionsFull"))->isVisible());
        Click(window, "BtnOK");
    });
    EXPECT_EQ(StepsOf(Macro(u"Macro1")).size(), static_cast<std::size_t>(kMaxMouseMacroSteps));
}

// With both macros gone there is nothing to record into. START is a button that stays down, so the
// window has to release it again, leave STOP disabled and keep OK usable.
TEST_F(MacroManagerRecordTest, StartWithoutAMacroOnlyReleasesStart) {
    sets.DeleteMacro(u"Macro1");
    sets.DeleteMacro(u"Macro2");
    Open([&](TFrmMacro& window) {
        EXPECT_FALSE(Enabled(window, "ListBoxMacroList"));
        Click(window, "BtnMacroStart");
        EXPECT_FALSE(window.Recording());
        EXPECT_FALSE(
            window.findChild<QAbstractButton*>(QStringLiteral("BtnMacroStart"))->isChecked());
        EXPECT_FALSE(Enabled(window, "BtnMacroStop"));
        EXPECT_TRUE(Enabled(window, "BtnOK"));
    });
}

// Twenty keys give forty events. With a delay between each two that would be 1 + 39 * 2 = 79 rows,
// far past the limit, so the list must stop growing on its own and say that it is full. Stored
// steps and shown rows agree at 59.
TEST_F(MacroManagerRecordTest, RowsStopAtTheLimitWhileRecording) {
    Open([&](TFrmMacro& window) {
        SetChecked(window, "BtnAutoDelay", true);
        Click(window, "BtnMacroStart");
        const Qt::Key keys[] = {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D, Qt::Key_E};
        quint64 time = 1000;
        for (int i = 0; i < 20; ++i) {
            // Every event comes 20 ms after the one before, so each except the first brings a
            // delay row with it. Each key is released before the next goes down, so nothing counts
            // as auto-repeat.
            SendKey(window, keys[i % 5], true, time += 20);
            SendKey(window, keys[i % 5], false, time += 20);
        }
        // The limit is checked before a key's delay and key rows go in, so 57 rows become 59.
        EXPECT_EQ(Rows(window, "ListBoxMacroKey").size(), kMaxRecordingRows + 1);
        EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("LayoutActionsFull"))->isVisible());
        Click(window, "BtnMacroStop");
        Click(window, "BtnOK");
    });
    EXPECT_EQ(StepsOf(Macro(u"Macro1")).size(), 59u);
}

using MacroManagerListTest = MacroManagerTest;

// The script answers in order. The three names create Jump and then select Macro1 and Macro2, and
// the fourth request finds no name left and counts as cancelled. The two delete questions get
// CANCEL and then OK, so Macro2, the row selected last, goes on the second try.
TEST_F(MacroManagerListTest, NewSelectsOrCreatesAndDeleteAsksFirst) {
    scripted.names = {"Jump", "Macro1", "Macro2"};
    scripted.answers = {kModalCancel, kModalOk};
    Open([&](TFrmMacro& window) {
        QListWidget* list = List(window, "ListBoxMacroList");
        Click(window, "BSBTNNEWMACRO");
        EXPECT_EQ(Rows(window, "ListBoxMacroList"), (QStringList{"Macro1", "Macro2", "Jump"}));
        EXPECT_EQ(list->currentRow(), 2);
        Click(window, "BSBTNNEWMACRO");  // an existing name selects its row
        EXPECT_EQ(Rows(window, "ListBoxMacroList").size(), 3);
        EXPECT_EQ(list->currentRow(), 0);
        Click(window, "BSBTNNEWMACRO");
        EXPECT_EQ(list->currentRow(), 1);
        Click(window, "BSBTNNEWMACRO");  // cancelled
        EXPECT_EQ(Rows(window, "ListBoxMacroList").size(), 3);

        Click(window, "BSBTNDELETEMACRO");  // answered CANCEL
        EXPECT_EQ(Rows(window, "ListBoxMacroList").size(), 3);
        Click(window, "BSBTNDELETEMACRO");
        EXPECT_EQ(Rows(window, "ListBoxMacroList"), (QStringList{"Macro1", "Jump"}));
    });
    // The cancelled request counts too: three names and one cancellation.
    EXPECT_EQ(scripted.namesAsked, 4);
    ASSERT_EQ(scripted.messages.size(), 2u);
    EXPECT_EQ(scripted.messages[0].first, QStringLiteral("DELETE THIS MACRO?"));
    EXPECT_EQ(scripted.messages[0].second,
              QStringLiteral("ARE YOU SURE YOU WANT TO DELETE THIS MACRO?"));
    EXPECT_EQ(Macro(u"Macro2"), nullptr);
    EXPECT_NE(Macro(u"Jump"), nullptr);
}

TEST_F(MacroManagerListTest, NoMoreThanThirtyMacrosAndTheArrowsScrollByARow) {
    // Macro1 and Macro2 exist already, so 28 more bring the list to exactly 30.
    for (int i = 3; i <= 30; ++i) {
        ASSERT_TRUE(sets.CreateNewMacro(u"M" + QString::number(i).toStdU16String()));
    }
    scripted.names = {"One too many"};
    Open([&](TFrmMacro& window) {
        ASSERT_EQ(Rows(window, "ListBoxMacroList").size(), 30);
        QListWidget* list = List(window, "ListBoxMacroList");
        // Finds the first visible row by asking which item lies just inside the top left corner.
        // Two steps down make it row 2, and one step up makes it row 1.
        const auto topRow = [&] { return list->row(list->itemAt(QPoint(4, 4))); };
        list->scrollToTop();
        Click(window, "BtnScrollDown");
        Click(window, "BtnScrollDown");
        EXPECT_EQ(topRow(), 2);
        Click(window, "BtnScrollUp");
        EXPECT_EQ(topRow(), 1);
        Click(window, "BSBTNNEWMACRO");
        EXPECT_EQ(Rows(window, "ListBoxMacroList").size(), 30);
    });
    // The limit is checked before a name is asked for, so the scripted name stays unused and just
    // the warning appears.
    EXPECT_EQ(scripted.namesAsked, 0);
    ASSERT_EQ(scripted.messages.size(), 1u);
    EXPECT_EQ(
        scripted.messages[0],
        std::make_pair(QStringLiteral("WARNING"), QStringLiteral("TOO MANY MACROS TO BE CREATE!")));
}

// The icon comes from the error fields stored with the macro, not from a check of its steps. Just
// those two fields are changed in a copy of Macro2, which is then stored back, and Macro1's row
// must stay without an icon.
TEST_F(MacroManagerListTest, StoredErrorsShowTheirIcon) {
    TuiMacroClass& macros = sets.CurrentMacroClass();
    TMACROKEYINFO faulty = macros.MacroKeyInfoList()[1];
    faulty.HaveErrors = 1;
    faulty.ErrorCount = 1;
    ASSERT_TRUE(macros.StoreMacro(1, faulty));
    std::vector<bool> icons;
    Open([&](TFrmMacro& window) {
        QListWidget* list = List(window, "ListBoxMacroList");
        for (int i = 0; i < list->count(); ++i) icons.push_back(!list->item(i)->icon().isNull());
    });
    EXPECT_EQ(icons, (std::vector<bool>{false, true}));
}

// Cancelling does not undo. The database file keeps its bytes, but the new macro stays in memory
// and shows up when the window is opened again, so a later save would write it. The question about
// leaving can itself be cancelled, which keeps the window open.
TEST_F(MacroManagerListTest, CancelLeavesTheFileButKeepsTheEditsForTheNextSave) {
    const std::vector<char> before = DatabaseBytes();
    ASSERT_FALSE(before.empty());
    scripted.names = {"Jump"};
    scripted.answers = {kModalCancel, kModalOk};
    const int result = Open([&](TFrmMacro& window) {
        Click(window, "BSBTNNEWMACRO");
        Click(window, "BtnCancel");  // answered CANCEL: stays open
        EXPECT_TRUE(window.isVisible());
        Click(window, "BtnCancel");
    });
    EXPECT_EQ(result, kModalCancel);
    EXPECT_EQ(scripted.messages.size(), 2u);
    EXPECT_EQ(scripted.messages[0].second,
              QStringLiteral("DO YOU WANT TO LEAVE MACRO MANAGER WITHOUT SAVING?"));
    EXPECT_EQ(DatabaseBytes(), before);
    // A cancelled window hands no macro name back to its caller.
    EXPECT_TRUE(macroName.empty());

    QStringList reopened;
    Open([&](TFrmMacro& window) {
        reopened = Rows(window, "ListBoxMacroList");
        Click(window, "BTNCLOSE");  // no question
    });
    EXPECT_EQ(reopened, (QStringList{"Macro1", "Macro2", "Jump"}));
    // Still the two messages from the first window: closing the second, where nothing was edited,
    // asks nothing.
    EXPECT_EQ(scripted.messages.size(), 2u);
    EXPECT_EQ(DatabaseBytes(), before);
}

// A failed save must not look like success. The window reports it and stays open after OK, and
// leaving it afterwards gives kModalCancel.
TEST_F(MacroManagerListTest, OkThatCannotSaveSaysSoAndStaysOpen) {
    std::filesystem::remove(databaseFile);
    std::filesystem::create_directory(databaseFile);  // nothing can replace it
    bool stayed = false;
    const int result = Open([&](TFrmMacro& window) {
        Click(window, "BtnOK");
        stayed = window.isVisible();
        Click(window, "BTNCLOSE");
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, kModalCancel);
    ASSERT_EQ(scripted.messages.size(), 1u);
    EXPECT_EQ(scripted.messages[0].second, QStringLiteral("THE MACROS COULD NOT BE SAVED!"));
}

using MacroManagerEditTest = MacroManagerTest;

// The menu is a window of its own, so it is searched for among the application's top-level widgets
// and not among the manager's children. Hidden menus are passed over, and null means that none is
// open, which lets callers wait for opening and closing alike.
TuiMenuBox* OpenMenu() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = dynamic_cast<TuiMenuBox*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// A mouse action goes in whole or not at all. With delays on it takes three steps, and 57 + 3
// reaches 60 and is refused. With delays off it takes two, and 57 + 2 = 59 is accepted.
TEST_F(MacroManagerEditTest, MouseActionInsertsPressDelayAndReleaseBelowSixtySteps) {
    struct Case {
        const char* name;
        bool autoDelay;
        int row;
        int presetDelays;  // steps the macro has before
        int stepsAfter;
        QStringList lastRows;  // the rows from the selected one on
    };
    const Case cases[] = {
        {"into an empty macro", true, 0, 0, 3, {" Mouse Left Click", "10", " Mouse Left Click"}},
        {"without delays", false, 1, 0, 2, {" Mouse Right Click", " Mouse Right Click"}},
        {"reaching 60 steps: nothing", true, 2, 57, 57, {"5"}},
        {"59 steps are fine", false, 2, 57, 59, {" Mouse Middle Click", " Mouse Middle Click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TuiMacroClass& macros = sets.CurrentMacroClass();
        // Deleting and creating the macro again gives an empty one, whatever the case before
        // stored under the same name.
        macros.DeleteMacro(u"Macro1");
        macros.CreateNewMacro(u"Macro1");
        TuiActionsClass& actions = *macros.CurrentMacroAction();
        for (int i = 0; i < c.presetDelays; ++i) {
            actions.InsertActionAfter(MakeDelayStep(5), actions.MacroListCount());
        }
        sets.SaveBackCurrentMacroClassDataToCurrentMacroList();
        macroName = u"Macro1";
        QStringList shown;
        Open([&](TFrmMacro& window) {
            SetChecked(window, "BtnAutoDelay", c.autoDelay);
            QListWidget* list = List(window, "ListBoxMacroKey");
            // Selects the last row so that new steps go in at the end. For an empty macro this is
            // row -1, which means no selection, and the insertion has to work from there too.
            list->setCurrentRow(list->count() - 1);
            Click(window, "bsbtnMouseEvent");
            TuiMenuBox* menu = nullptr;
            // The menu may take a moment to appear. The condition stores the pointer as it polls,
            // so menu is set once the wait succeeds.
            ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = OpenMenu()) != nullptr; }));
            ASSERT_EQ(menu->RowCount(), 3);
            menu->PressRow(c.row);
            ASSERT_TRUE(QTest::qWaitFor([&] { return OpenMenu() == nullptr; }));
            const QStringList rows = Rows(window, "ListBoxMacroKey");
            // Finds the first row to compare. With 59 steps after 57 it is row 57, the first new
            // one. When nothing was inserted it is the last old row, number 56, which must still
            // read "5".
            const int first = c.stepsAfter == c.presetDelays ? list->count() - 1 : c.presetDelays;
            shown = rows.mid(first);
            EXPECT_EQ(list->currentRow(), list->count() - 1) << "the last inserted step";
            Click(window, "BtnOK");
        });
        EXPECT_EQ(shown, c.lastRows);
        EXPECT_EQ(StepsOf(Macro(u"Macro1")).size(), static_cast<std::size_t>(c.stepsAfter));
    }
}

// Every case starts from press B, 30, release B and applies tools to one selected row. After a
// paste the tools go on with the same copied step, which is why pasting twice gives three delays
// in all.
TEST_F(MacroManagerEditTest, EditToolsWorkOnTheSelectedStep) {
    struct Case {
        const char* name;
        int row;
        std::vector<const char*> tools;
        std::vector<Step> stored;
    };
    const Case cases[] = {
        {"delete", 1, {"bsbtnDeleteAction"}, {kPressB, kReleaseB}},
        {"move up", 1, {"bsbtnMoveUpAction"}, {Delay(30), kPressB, kReleaseB}},
        {"move down", 0, {"bsbtnMoveDownAction"}, {Delay(30), kPressB, kReleaseB}},
        {"copy, paste twice",
         1,
         {"bsbtnCopyAction", "BSBTNPasteaction", "BSBTNPasteaction"},
         {kPressB, Delay(30), Delay(30), Delay(30), kReleaseB}},
        {"cut the release: the press left alone goes too", 2, {"bsbtnCutAction"}, {Delay(30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // OK stores the outcome of each case, so the starting steps are put back before the next
        // one.
        LoadPressDelayReleaseB(sets);
        Open([&](TFrmMacro& window) {
            List(window, "ListBoxMacroKey")->setCurrentRow(c.row);
            for (const char* tool : c.tools) Click(window, tool);
            // Compared before OK is clicked. In the cut case a single row is expected here, so the
            // press without its release has to vanish with the cut and not at saving.
            EXPECT_EQ(Rows(window, "ListBoxMacroKey").size(),
                      static_cast<qsizetype>(c.stored.size()));
            Click(window, "BtnOK");
        });
        EXPECT_EQ(StepsOf(Macro(u"Macro1")), c.stored);
    }
}

// The step cut from Macro1 has to survive deleting another macro and switching between macros, and
// the selected row has to survive a rebuild of the step list. Spare exists just to be deleted on
// the way.
TEST_F(MacroManagerEditTest, ClipboardAndSelectedStepOutliveMacroListChanges) {
    sets.CreateNewMacro(u"Spare");
    LoadPressDelayReleaseB(sets);
    macroName = u"Macro1";
    Open([&](TFrmMacro& window) {
        QListWidget* macroList = List(window, "ListBoxMacroList");
        QListWidget* steps = List(window, "ListBoxMacroKey");
        steps->setCurrentRow(1);
        // Takes the 30 ms delay out and leaves B's press and release.
        Click(window, "bsbtnCutAction");
        macroList->setCurrentRow(2);
        Click(window, "BSBTNDELETEMACRO");  // answered OK
        EXPECT_EQ(Rows(window, "ListBoxMacroList"), (QStringList{"Macro1", "Macro2"}));
        macroList->setCurrentRow(0);
        steps->setCurrentRow(1);
        // The delay goes in at row 1, ahead of the selected release, giving press, 30, release.
        // Moving row 2 up below then leads to the stored order press, release, 30.
        Click(window, "BSBTNPasteaction");
        EXPECT_EQ(Rows(window, "ListBoxMacroKey").size(), 3);

        // The loop count rebuilds the step editor; the tools still act on the row shown selected.
        steps->setCurrentRow(2);
        SetChecked(window, "BtnMacroLoop", true);
        Click(window, "bsbtnMoveUpAction");
        Click(window, "BtnOK");
    });
    EXPECT_EQ(StepsOf(Macro(u"Macro1")), (std::vector<Step>{kPressB, kReleaseB, Delay(30)}));
    const TMACROKEYINFO* stored = Macro(u"Macro1");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->nLoopCount, 1);
}

// Opens the delay editor twice: once left without Enter, which must drop the typed digit and keep
// 250, and once confirmed with Enter, which stores 1200. Key rows must not open the editor at all.
TEST_F(MacroManagerEditTest, DelayRowsAreEditedInPlace) {
    TuiMacroClass& macros = sets.CurrentMacroClass();
    macros.SetMacroListIndex(0);
    TuiActionsClass& actions = *macros.CurrentMacroAction();
    for (const TMACROKEY& step : {MakeKeyStep(kStatePress, 0x41, 0), MakeDelayStep(250),
                                  MakeKeyStep(kStateRelease, 0x41, 0)}) {
        actions.InsertActionAfter(step, actions.MacroListCount());
    }
    sets.SaveBackCurrentMacroClassDataToCurrentMacroList();
    QString total;
    Open([&](TFrmMacro& window) {
        QListWidget* list = List(window, "ListBoxMacroKey");
        auto* editor = window.findChild<QSpinBox*>(QStringLiteral("TextEditDelay"));
        ASSERT_NE(editor, nullptr);
        window.activateWindow();
        // The editor closes when it loses focus, and focus changes take effect in an active
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const auto doubleClick = [&](int row) {
            // As the desktop sends it: a click, then the second press as a double-click.
            const QPoint at = list->visualItemRect(list->item(row)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        };
        doubleClick(0);  // a key row: no editor
        EXPECT_FALSE(editor->isVisible());
        doubleClick(1);
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->value(), 250);
        // Leaving the editor keeps the delay.
        QTest::keyClicks(editor, QStringLiteral("9"));
        // Moving the focus to the list is what leaves the editor here.
        list->setFocus();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("250"));
        doubleClick(1);
        editor->selectAll();  // EditDelay selects it too; typing replaces the value
        QTest::keyClicks(editor, QStringLiteral("1200"));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("1200"));
        // Read after the edit, so the total must have followed the new delay.
        total = window.findChild<QLabel*>(QStringLiteral("LabelAllDelayTime"))->text();
        Click(window, "BtnOK");
    });
    EXPECT_EQ(StepsOf(Macro(u"Macro1")), (std::vector<Step>{kPressA, Delay(1200), kReleaseA}));
    EXPECT_TRUE(total.contains(QStringLiteral("1200"))) << total.toStdString();
}

class MacroManagerLookTest : public MacroManagerTest {
protected:
    // Translate takes no language, so the dictionary is shared by the whole process. Dropping it
    // here keeps the last language of one test out of the next.
    ~MacroManagerLookTest() override { DropCurrentDictionary(); }

    // The program's own switch, over the built language file.
    static void UseLanguage(const QString& id) {
        // The language object is temporary, but its choice stays in effect after it is gone, until
        // another is set or the dictionary is dropped.
        TuiLanguage(nullptr, ZOR_LANGUAGE_FILE).SetLang(id);
    }
};

// An object without an accessibility interface gives an empty text, so it fails the checks for a
// name just as an unnamed control does.
QString AccessibleName(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

// Checks, in three languages, that controls carry their translated names for a screen reader, that
// no text is cut off and that list rows can be read out. It also saves pictures of the window and
// of its menu for looking at.
TEST_F(MacroManagerLookTest, ControlsAreNamedInEnglishAndChineseAndPicturesAreKept) {
    struct Named {
        const char* object;
        const char* english;
    };
    const Named named[] = {
        {"BtnMacroStart", "START"},
        {"BtnMacroStop", "STOP"},
        {"BtnScrollUp", "SCROLL UP"},
        {"BtnScrollDown", "SCROLL DOWN"},
        {"BTNCLOSE", "CLOSE"},
        {"BTNMIN", "MINIMISE"},
        {"TextEditDelay", "DELAY"},
        {"BSBTNNEWMACRO", "NEW"},
        {"bsbtnMouseEvent", "MOUSE ACTION..."},
        {"BtnOK", "OK"},
        {"BtnAutoDelay", "RECORD DELAYS BETWEEN ACTION"},
    };
    quint64 time = 1000;
    for (const QString& language :
         {QStringLiteral("0409"), QStringLiteral("0804"), QStringLiteral("0407")}) {
        SCOPED_TRACE(language.toStdString());
        UseLanguage(language);
        if (language == QStringLiteral("0804")) {
            // The name checks below run both sides through Translate, so they would also agree if
            // no dictionary were loaded. This fixed text shows that the translation is really in
            // effect.
            ASSERT_EQ(Translate("START"), QStringLiteral("开始"));
        }
        Open([&](TFrmMacro& window) {
            EXPECT_EQ(window.windowTitle(), Translate("MACRO MANAGER"));
            EXPECT_EQ(AccessibleName(&window), Translate("MACRO MANAGER"));
            for (const Named& n : named) {
                auto* control = window.findChild<QWidget*>(QString::fromLatin1(n.object));
                ASSERT_NE(control, nullptr) << n.object;
                EXPECT_EQ(AccessibleName(control), Translate(n.english)) << n.object;
            }
            // Covers the buttons missing from the table above: whatever their name is, they must
            // have one.
            for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
                EXPECT_FALSE(AccessibleName(button).isEmpty())
                    << button->objectName().toStdString();
            }
            SetChecked(window, "BtnAutoDelay", true);
            Click(window, "BtnMacroStart");
            SendKey(window, Qt::Key_Control, true, time += 1000);
            SendKey(window, Qt::Key_C, true, time += 80);
            SendKey(window, Qt::Key_C, false, time += 120);
            SendKey(window, Qt::Key_Control, false, time += 60);
            Click(window, "BtnMacroStop");
            QListWidget* steps = List(window, "ListBoxMacroKey");
            // Four key events with a delay between each two make 4 + 3 = 7 rows: Ctrl, 80, C, 120,
            // C, 60, Ctrl. Row 2, used below, is therefore the press of C.
            ASSERT_EQ(steps->count(), 7);
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(steps);
            ASSERT_NE(list, nullptr);
            bool rowNamed = false;
            // Searches all accessible children by text, so the check does not depend on their
            // order or on what else the list exposes.
            for (int i = 0; i < list->childCount(); ++i) {
                if (list->child(i)->text(QAccessible::Name) == steps->item(2)->text())
                    rowNamed = true;
            }
            EXPECT_TRUE(rowNamed);
            EXPECT_EQ(CutTexts(window), std::vector<std::string>{});
            const QString file =
                QStringLiteral(ZOR_TEST_OUTPUT_DIR "/macro_manager_%1.png").arg(language);
            EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
            // The mouse-action menu as it opens beside its button.
            Click(window, "bsbtnMouseEvent");
            TuiMenuBox* menu = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* box = dynamic_cast<TuiMenuBox*>(top); box != nullptr && box->isVisible())
                    menu = box;
            }
            ASSERT_NE(menu, nullptr);
            const QString menuFile =
                QStringLiteral(ZOR_TEST_OUTPUT_DIR "/macro_mouse_action_menu_%1.png").arg(language);
            EXPECT_TRUE(menu->grab().save(menuFile)) << menuFile.toStdString();
            // Put away before the window is closed, so that no open menu is left behind for the
            // next language.
            menu->hide();
            Click(window, "BTNCLOSE");
        });
    }
}

// While keys are recorded, however that began, a line says so and how it ends, in each
// language, whole and over no control; the icons that start and stop it say what they do.
TEST_F(MacroManagerLookTest, RecordingIsSaidUntilStopInEachLanguage) {
    for (const QString& language :
         {QStringLiteral("0409"), QStringLiteral("0804"), QStringLiteral("0407")}) {
        SCOPED_TRACE(language.toStdString());
        UseLanguage(language);
        Open([&](TFrmMacro& window) {
            auto* said = window.findChild<QLabel*>(QStringLiteral("LabelRecording"));
            ASSERT_NE(said, nullptr);
            for (const auto& [button, hint] : {std::pair{"BtnMacroStart", "START RECORDING"},
                                               std::pair{"BtnMacroStop", "STOP RECORDING"}}) {
                auto* control = window.findChild<QWidget*>(QString::fromLatin1(button));
                ASSERT_NE(control, nullptr) << button;
                EXPECT_EQ(control->toolTip(), Translate(hint)) << button;
            }
            // Both buttons that begin a recording are tried in the same window. STOP has to hide
            // the line again, because the second pass starts by expecting it hidden.
            for (const char* starter : {"BtnMacroStart", "BSBTNInsertAction"}) {
                SCOPED_TRACE(starter);
                EXPECT_FALSE(said->isVisible());
                Click(window, starter);
                ASSERT_TRUE(window.Recording());
                EXPECT_TRUE(said->isVisible());
                EXPECT_EQ(said->text(), Translate("RECORDING - CLICK STOP TO END"));
                // In English the translated text equals its key, so a difference can be demanded
                // just of the other languages. It catches a missing translation, which the
                // comparison above would let pass.
                if (language != QStringLiteral("0409")) {
                    EXPECT_NE(said->text(), QStringLiteral("RECORDING - CLICK STOP TO END"));
                }
                EXPECT_EQ(CutTexts(window), std::vector<std::string>{});
                // Geometry is relative to the parent, so the comparison is made among the window's
                // direct children. The line itself, hidden controls and the background, which lies
                // beneath the rest, are left out.
                for (const QWidget* other :
                     window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                    if (other == said || !other->isVisible() ||
                        other->objectName() == QStringLiteral("Background")) {
                        continue;
                    }
                    EXPECT_FALSE(other->geometry().intersects(said->geometry()))
                        << other->objectName().toStdString();
                }
                // The name holds the language but not the starter, so the picture that remains
                // shows the recording begun with the second button.
                const QString file =
                    QStringLiteral(ZOR_TEST_OUTPUT_DIR "/macro_manager_recording_%1.png")
                        .arg(language);
                EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
                Click(window, "BtnMacroStop");
                EXPECT_FALSE(window.Recording());
                EXPECT_FALSE(said->isVisible());
            }
            Click(window, "BTNCLOSE");
        });
    }
}

}  // namespace
}  // namespace zor::test
