// The six dialogs driven as the user drives them: opened modally through the main window's
// interface, keys captured through the real hook library (its in-application backend), answered
// with OK, CANCEL, Escape or Enter.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <cstring>
#include <string>

#include "config_app/dialogs/config_dialogs.h"
#include "config_app/dialogs/tfrm_creat.h"
#include "hook/key_table.h"
#include "tests/config_app_dialogs/dialog_test_support.h"

namespace zor::test {
namespace {

// Opens each configuration dialog for real and answers it from inside its modal loop. Each test
// gives AnswerModal two lambdas: the first makes the blocking call on the fixture's dialogs
// object, the second finds controls by object name and works them while the window is open. The
// call's result is then compared with kModalOk or kModalCancel, and the caller's record, passed in
// by reference, shows what OK stored or CANCEL left alone. Texts are copied into locals while the
// window is open and checked afterwards. Messages raised on the way collect in the fixture's
// presenter.
void Press(QDialog& dialog, const char* button) {
    auto* found = dialog.findChild<QAbstractButton*>(QString::fromLatin1(button));
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

// Gives a marker text for a missing box instead of asserting, so it can stand inside an
// expression. No test expects "<no box>", so a renamed box still fails at the comparison.
QString BoxText(const QDialog& dialog, const char* box) {
    const auto* found = dialog.findChild<QLineEdit*>(QString::fromLatin1(box));
    return found != nullptr ? found->text() : QStringLiteral("<no box>");
}

// Compares whole records as raw bytes, so fields that no test names are covered too. The
// static_assert checks that the sizes agree, not the types; pass two records of the same type.
// Padding counts as well, which suits a record compared with its own earlier copy.
bool SameBytes(const auto& a, const auto& b) {
    static_assert(sizeof(a) == sizeof(b));
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// Every field not set here is zero. The caption gets a marker character so that a test can tell
// afterwards whether OK wrote to it.
TSINGLEKEYINFO SingleKey(std::uint16_t vk, std::uint16_t extended) {
    TSINGLEKEYINFO key{};
    key.nKeyValue1 = vk;
    key.nKey1Extended = extended;
    key.SingleKeyText[0] = u'x';  // the window leaves the caption alone
    return key;
}

using DialogsTest = DialogTest;

// One keyboard action for the capture window. kClick is a press and a release together, so holding
// one key around another takes separate kPress and kRelease steps.
struct KeyStep {
    enum Kind { kPress, kRelease, kClick } kind;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// The steps to play, then what the record must hold after OK and what the box must show just
// before it.
struct SingleKeyCase {
    const char* name;
    std::vector<KeyStep> steps;
    std::uint16_t vk;
    std::uint16_t extended;
    const char* shown;
};

// The record follows the last event, be it a press or a release. With Shift held around A the
// events end in Shift's release, so the result is 0xA0 and "L SHIFT", not 0x41. Each case starts
// from F1, a key no case sends, so an event that was not captured would leave 0x70 and "F1" and
// fail.
TEST_F(DialogsTest, SingleKeyTakesTheLastKeyEventBeforeOk) {
    const SingleKeyCase cases[] = {
        {"a letter", {{KeyStep::kClick, Qt::Key_A}}, 0x41, 0, "A"},
        {"Shift held around A: its release comes last",
         {{KeyStep::kPress, Qt::Key_Shift},
          {KeyStep::kClick, Qt::Key_A, Qt::ShiftModifier},
          {KeyStep::kRelease, Qt::Key_Shift, Qt::ShiftModifier}},
         0xA0,
         0,
         "L SHIFT"},
        {"Escape is a key, not CANCEL", {{KeyStep::kClick, Qt::Key_Escape}}, 0x1B, 0, "ESC"},
        {"Tab is a key, not a focus move", {{KeyStep::kClick, Qt::Key_Tab}}, 0x09, 0, "TAB"},
        {"Insert of the navigation block", {{KeyStep::kClick, Qt::Key_Insert}}, 0x2D, 1, "INS"},
    };
    for (const SingleKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSINGLEKEYINFO key = SingleKey(0x70, 0);  // F1
        QString shownAtOpen;
        QString shownAtOk;
        const int result =
            AnswerModal([&] { return dialogs.ShowSingleKeyDialog(key); },
                        [&](QDialog& dialog) {
                            shownAtOpen = BoxText(dialog, "TextSingle");
                            // Keys go to the native window, not to the text box, so they enter Qt
                            // the way platform input does. That path lets Escape and Tab have
                            // their usual dialog meaning unless the capture takes them first,
                            // which is what two of the cases check.
                            QWindow* window = dialog.windowHandle();
                            for (const KeyStep& step : c.steps) {
                                if (step.kind == KeyStep::kPress) {
                                    QTest::keyPress(window, step.key, step.modifiers);
                                } else if (step.kind == KeyStep::kRelease) {
                                    QTest::keyRelease(window, step.key, step.modifiers);
                                } else {
                                    QTest::keyClick(window, step.key, step.modifiers);
                                }
                            }
                            // Checked before OK is pressed: a QDialog normally closes on Escape,
                            // and a window already closed here would mean the key was treated as
                            // CANCEL.
                            EXPECT_TRUE(dialog.isVisible());
                            shownAtOk = BoxText(dialog, "TextSingle");
                            Press(dialog, "BtnOK");
                        });
        EXPECT_EQ(result, kModalOk);
        EXPECT_EQ(shownAtOpen, QStringLiteral("F1"));
        EXPECT_EQ(shownAtOk.toStdString(), c.shown);
        EXPECT_EQ(key.nKeyValue1, c.vk);
        EXPECT_EQ(key.nKey1Extended, c.extended);
        EXPECT_EQ(key.SingleKeyText[0], u'x');
    }
    // The test without the hook library shows that a failed load puts a message into the
    // presenter. An empty list here means the keys really went through the library.
    EXPECT_TRUE(presenter.shown.empty());
}

// Starts from Ctrl+A and captures Ctrl+Shift+F5, so the key and the modifier set both have to
// change. The unused second key must stay 0.
TEST_F(DialogsTest, ComboShowsTheStoredCombinationAndTakesANewOne) {
    TCOMBOKEYINFO combo{};
    combo.nKeyValue1 = 0x41;
    combo.nModifier = kModCtrl;
    QString shownAtOpen;
    QString shownAtOk;
    const int result = AnswerModal(
        [&] { return dialogs.ShowComboKeyDialog(combo); },
        [&](QDialog& dialog) {
            shownAtOpen = BoxText(dialog, "TextCombo");
            QWindow* window = dialog.windowHandle();
            QTest::keyPress(window, Qt::Key_Control);
            QTest::keyPress(window, Qt::Key_Shift, Qt::ControlModifier);
            QTest::keyClick(window, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
            // The box is read after both modifiers are up. Unlike in the single key window, these
            // releases must not replace the combination: it still reads "Ctrl+Shift+F5".
            QTest::keyRelease(window, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
            QTest::keyRelease(window, Qt::Key_Control, Qt::ControlModifier);
            shownAtOk = BoxText(dialog, "TextCombo");
            Press(dialog, "BtnOK");
        });
    EXPECT_EQ(result, kModalOk);
    EXPECT_EQ(shownAtOpen, QStringLiteral("Ctrl+A"));
    EXPECT_EQ(shownAtOk, QStringLiteral("Ctrl+Shift+F5"));
    EXPECT_EQ(combo.nKeyValue1, 0x74);
    EXPECT_EQ(combo.nKeyValue2, 0);
    EXPECT_EQ(combo.nModifier, kModCtrl | kModShift);
}

// Checks how a stored record is turned into text: modifiers first, then the first key, then the
// second. The three flags are combined into one nModifier value, so the order Alt, Shift, WIN is
// the window's own and not that of the record. Nothing is captured, and CANCEL ends it.
TEST_F(DialogsTest, ComboOpensWithBothKeysAndTheModifiersInStoredOrder) {
    TCOMBOKEYINFO combo{};
    combo.nKeyValue1 = 0x41;
    combo.nKeyValue2 = 0x2E;  // DEL of the navigation block
    combo.nKey2Extended = 1;
    combo.nModifier = kModAlt | kModShift | kModWin;
    QString shown;
    const int result = AnswerModal([&] { return dialogs.ShowComboKeyDialog(combo); },
                                   [&](QDialog& dialog) {
                                       shown = BoxText(dialog, "TextCombo");
                                       Press(dialog, "BtnCancel");
                                   });
    EXPECT_EQ(result, kModalCancel);
    EXPECT_EQ(shown, QStringLiteral("Alt+Shift+WIN+A+DEL"));
}

TEST_F(DialogsTest, CancelLeavesTheCallersRecordAfterCapturing) {
    TSINGLEKEYINFO key = SingleKey(0x70, 0);
    const TSINGLEKEYINFO before = key;
    const int result =
        AnswerModal([&] { return dialogs.ShowSingleKeyDialog(key); },
                    [&](QDialog& dialog) {
                        QTest::keyClick(dialog.windowHandle(), Qt::Key_B);
                        // Shows that the capture did take place. Without this, an unchanged record
                        // could also mean that no key ever arrived.
                        EXPECT_EQ(BoxText(dialog, "TextSingle"), QStringLiteral("B"));
                        Press(dialog, "BtnCancel");
                    });
    EXPECT_EQ(result, kModalCancel);
    EXPECT_TRUE(SameBytes(key, before));

    // The same rule for the combination window, which has its own record type and its own call.
    TCOMBOKEYINFO combo{};
    combo.nKeyValue1 = 0x41;
    combo.nModifier = kModCtrl;
    const TCOMBOKEYINFO comboBefore = combo;
    EXPECT_EQ(AnswerModal([&] { return dialogs.ShowComboKeyDialog(combo); },
                          [&](QDialog& dialog) {
                              QTest::keyClick(dialog.windowHandle(), Qt::Key_Z);
                              Press(dialog, "BtnCancel");
                          }),
              kModalCancel);
    EXPECT_TRUE(SameBytes(combo, comboBefore));
}

// A missing hook library costs the capture, not the window. Both windows still open and show the
// stored keys, B changes neither text, and OK returns kModalOk with each record byte for byte as
// it was. The user is told once for each window opened.
TEST_F(DialogsTest, WithoutTheHookLibraryTheCaptureWindowsOpenAndOkKeepsTheRecord) {
    TempDir empty;
    // A second set of dialogs whose library folder is the new, empty temporary one. The fixture's
    // own dialogs object is left as it is.
    QtConfigDialogs missing = Dialogs(HookLibraryLocation{empty.Path(), false});
    TSINGLEKEYINFO key = SingleKey(0x41, 0);
    const TSINGLEKEYINFO keyBefore = key;
    TCOMBOKEYINFO combo{};
    combo.nKeyValue1 = 0x41;
    combo.nModifier = kModCtrl;
    const TCOMBOKEYINFO comboBefore = combo;
    QString shownKey;
    QString shownCombo;
    EXPECT_EQ(AnswerModal([&] { return missing.ShowSingleKeyDialog(key); },
                          [&](QDialog& dialog) {
                              QTest::keyClick(dialog.windowHandle(), Qt::Key_B);
                              shownKey = BoxText(dialog, "TextSingle");
                              Press(dialog, "BtnOK");
                          }),
              kModalOk);
    EXPECT_EQ(AnswerModal([&] { return missing.ShowComboKeyDialog(combo); },
                          [&](QDialog& dialog) {
                              QTest::keyClick(dialog.windowHandle(), Qt::Key_B,
                                              Qt::ControlModifier);
                              shownCombo = BoxText(dialog, "TextCombo");
                              Press(dialog, "BtnOK");
                          }),
              kModalOk);
    EXPECT_TRUE(SameBytes(key, keyBefore));
    EXPECT_TRUE(SameBytes(combo, comboBefore));
    EXPECT_EQ(shownKey, QStringLiteral("A"));
    EXPECT_EQ(shownCombo, QStringLiteral("Ctrl+A"));
    // An ASSERT, not an EXPECT, because the next line indexes the list.
    ASSERT_EQ(presenter.shown.size(), 2U) << "one message per window opened";
    EXPECT_EQ(presenter.shown[0].second, "libhookcore.so can not be found!");
}

// The expected values serve twice: as what the boxes show on opening and as what the record holds
// after OK.
struct FireCase {
    const char* name;
    TFIREKEYINFO stored;
    int shownTimes;
    int shownDelay;
};

// The loop count alone decides whether the defaults apply. {0, 90} opens as 2 and 60, dropping the
// stored 90, while {7, 120} opens unchanged. OK then writes what the boxes show, so accepting an
// untouched window on {0, 0} turns the record into {2, 60}.
TEST_F(DialogsTest, FireOpensWithTheStoredValuesOrTheDefaultsAndOkStoresTheBoxes) {
    const FireCase cases[] = {
        {"no repeats stored: the defaults", {0, 0}, 2, 60},
        {"no repeats but a delay: still the defaults", {0, 90}, 2, 60},
        {"stored values", {7, 120}, 7, 120},
        {"the limits", {255, 255}, 255, 255},
    };
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFIREKEYINFO fire = c.stored;
        // Zero is no case's expected value, so if either box is not found the comparisons below
        // fail.
        int times = 0;
        int delay = 0;
        EXPECT_EQ(AnswerModal([&] { return dialogs.ShowFireKeyDialog(fire); },
                              [&](QDialog& dialog) {
                                  const auto* timesBox =
                                      dialog.findChild<QSpinBox*>(QStringLiteral("NumBoxFire"));
                                  const auto* delayBox =
                                      dialog.findChild<QSpinBox*>(QStringLiteral("NumboxDelay"));
                                  if (timesBox != nullptr && delayBox != nullptr) {
                                      times = timesBox->value();
                                      delay = delayBox->value();
                                  }
                                  Press(dialog, "BtnOK");
                              }),
                  kModalOk);
        EXPECT_EQ(times, c.shownTimes);
        EXPECT_EQ(delay, c.shownDelay);
        EXPECT_EQ(fire.nLoopCount, c.shownTimes);
        EXPECT_EQ(fire.DelyValue, c.shownDelay);
    }
}

// Tries both ends of the range through the keyboard. For the typed 999 the test accepts whatever
// the box makes of it, provided the stored count lies in 1 to 255. The delay opens at 60, so a
// hundred steps down would pass zero if nothing stopped them; it has to end at exactly 1.
TEST_F(DialogsTest, FireBoxesKeepToOneTo255) {
    TFIREKEYINFO fire{0, 0};
    EXPECT_EQ(
        AnswerModal([&] { return dialogs.ShowFireKeyDialog(fire); },
                    [&](QDialog& dialog) {
                        auto* times = dialog.findChild<QSpinBox*>(QStringLiteral("NumBoxFire"));
                        auto* delay = dialog.findChild<QSpinBox*>(QStringLiteral("NumboxDelay"));
                        // Inside the lambda a failed ASSERT leaves the lambda, not the test. The
                        // expectations after AnswerModal still run.
                        ASSERT_NE(times, nullptr);
                        ASSERT_NE(delay, nullptr);
                        times->setFocus();
                        times->selectAll();
                        QTest::keyClicks(times, QStringLiteral("999"));
                        delay->setFocus();
                        delay->selectAll();
                        for (int i = 0; i < 100; ++i) QTest::keyClick(delay, Qt::Key_Down);
                        Press(dialog, "BtnOK");
                    }),
        kModalOk);
    EXPECT_GE(fire.nLoopCount, 1);
    EXPECT_LE(fire.nLoopCount, 255);
    EXPECT_EQ(fire.DelyValue, 1);
}

// Covers two ways a cancelled window could leak into the record: the 9 set in the box, and the
// defaults 2 and 60 that the window shows for an empty record. Both fields must still be 0.
TEST_F(DialogsTest, FireCancelKeepsTheRecord) {
    TFIREKEYINFO fire{0, 0};
    EXPECT_EQ(AnswerModal([&] { return dialogs.ShowFireKeyDialog(fire); },
                          [&](QDialog& dialog) {
                              if (auto* times =
                                      dialog.findChild<QSpinBox*>(QStringLiteral("NumBoxFire"))) {
                                  times->setValue(9);
                              }
                              Press(dialog, "BtnCancel");
                          }),
              kModalCancel);
    EXPECT_EQ(fire.nLoopCount, 0);
    EXPECT_EQ(fire.DelyValue, 0);
}

// Types 60 characters and expects the first 50 back, in place of the previous name. The limit
// counts UTF-16 units, so CutMacroName is then called directly for characters that take two of
// them.
TEST_F(DialogsTest, CreateMacroKeepsFiftyUnitsOfTheTypedName) {
    std::string name = "previous";
    bool nameBoxHadFocus = false;
    EXPECT_EQ(AnswerModal([&] { return dialogs.ShowCreateMacroDialog(name, "/unused/folder"); },
                          [&](QDialog& dialog) {
                              auto* box =
                                  dialog.findChild<QLineEdit*>(QStringLiteral("TextboxMacroName"));
                              ASSERT_NE(box, nullptr);
                              // Waits until the window is active, since focus is settled with
                              // activation and is read on the next line.
                              EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
                              nameBoxHadFocus = dialog.focusWidget() == box;
                              QTest::keyClicks(box, QString(60, u'm'));
                              Press(dialog, "BtnOK");
                          }),
              kModalOk);
    EXPECT_TRUE(nameBoxHadFocus);
    EXPECT_EQ(name, std::string(50, 'm'));

    // A pair of UTF-16 units is one character: it is not cut in half.
    const QString pairAtTheEnd = QString(49, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80");
    // 49 letters and a pair make 51 units. A cut at 50 would fall between the halves of the pair,
    // so the whole pair goes and 49 units remain.
    EXPECT_EQ(CutMacroName(pairAtTheEnd), QString(49, u'a'));
    const QString pairWithin = QString(48, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + "b";
    // Here the pair occupies units 49 and 50, so the cut falls right behind it. The pair stays and
    // just the "b" is dropped.
    EXPECT_EQ(CutMacroName(pairWithin), pairWithin.left(50));
}

// Enter confirms in two halves: the press has to arrive in the name box, and the release that
// follows closes the window. A release without a press does nothing, and a press alone leaves the
// window open, so both states are recorded before the final release.
TEST_F(DialogsTest, CreateMacroConfirmsWhenEnterIsReleasedInTheNameBox) {
    std::string name;
    bool openAfterLoneRelease = false;
    bool openAfterPress = false;
    EXPECT_EQ(AnswerModal([&] { return dialogs.ShowCreateMacroDialog(name, {}); },
                          [&](QDialog& dialog) {
                              auto* box =
                                  dialog.findChild<QLineEdit*>(QStringLiteral("TextboxMacroName"));
                              ASSERT_NE(box, nullptr);
                              // The Enter that opened the window ends elsewhere.
                              QTest::keyRelease(box, Qt::Key_Return);
                              openAfterLoneRelease = dialog.isVisible();
                              QTest::keyClicks(box, QStringLiteral("Reload "));
                              // keyClicks works from characters that have a key of their own. This
                              // one has none, so it is sent as text on an unknown key.
                              QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown,
                                                  QStringLiteral("宏"), Qt::NoModifier);
                              QTest::keyPress(box, Qt::Key_Return);
                              openAfterPress = dialog.isVisible();
                              QTest::keyRelease(box, Qt::Key_Return);
                          }),
              kModalOk);
    EXPECT_TRUE(openAfterLoneRelease);
    EXPECT_TRUE(openAfterPress);
    EXPECT_EQ(name, "Reload 宏");
}

TEST_F(DialogsTest, CreateMacroCancelAndEscapeLeaveTheName) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "CANCEL");
        // Declared inside the loop so that each way out starts from "kept" and the second pass
        // does not depend on the first.
        std::string name = "kept";
        EXPECT_EQ(AnswerModal([&] { return dialogs.ShowCreateMacroDialog(name, {}); },
                              [&](QDialog& dialog) {
                                  auto* box = dialog.findChild<QLineEdit*>(
                                      QStringLiteral("TextboxMacroName"));
                                  ASSERT_NE(box, nullptr);
                                  QTest::keyClicks(box, QStringLiteral("other"));
                                  if (escape) {
                                      QTest::keyClick(box, Qt::Key_Escape);
                                  } else {
                                      Press(dialog, "BtnCancel");
                                  }
                              }),
                  kModalCancel);
        EXPECT_EQ(name, "kept");
    }
}

// Runs five ways of answering against both message windows. The texts must come through unchanged,
// and every way out except OK and Enter on the focused OK has to count as CANCEL, including
// closing the window.
TEST_F(DialogsTest, MessagesShowTheirTextsAsGivenAndAnswerOkOrCancel) {
    struct Answer {
        const char* name;
        // Has to end the window it is given, since the modal call is waiting for that.
        std::function<void(QDialog&)> act;
        int result;
    };
    const Answer answers[] = {
        {"OK", [](QDialog& d) { Press(d, "BtnOK"); }, kModalOk},
        {"CANCEL", [](QDialog& d) { Press(d, "BtnCancel"); }, kModalCancel},
        {"Escape", [](QDialog& d) { QTest::keyClick(d.windowHandle(), Qt::Key_Escape); },
         kModalCancel},
        {"Enter on the focused OK",
         [](QDialog& d) {
             // Enter reaches the OK button through keyboard focus, so the window has to be active
             // before the key is sent.
             ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
             QTest::keyClick(d.windowHandle(), Qt::Key_Return);
         },
         kModalOk},
        {"closed", [](QDialog& d) { d.close(); }, kModalCancel},
    };
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.name);
        QStringList shown;
        // Shared by both windows, reading the labels before acting because the action ends the
        // window. Labels a window lacks are skipped: the first window adds two texts and the
        // second three, which gives the five expected below in that order.
        const auto look = [&](QDialog& dialog) {
            for (const char* label : {"LabelTitle", "LabelText", "LabelText2"}) {
                if (const auto* found = dialog.findChild<QLabel*>(QString::fromLatin1(label))) {
                    shown << found->text();
                }
            }
            answer.act(dialog);
        };
        EXPECT_EQ(
            AnswerModal([&] { return dialogs.ShowMessageDialog("Title one", "Text one"); }, look),
            answer.result);
        EXPECT_EQ(
            AnswerModal(
                [&] { return dialogs.ShowMessageDialog2("Title two", "Text two", "Text three"); },
                look),
            answer.result);
        EXPECT_EQ(shown,
                  QStringList({"Title one", "Text one", "Title two", "Text two", "Text three"}));
    }
}

// Checks placement and dragging. A frameless window has no system title bar, so the window must
// move itself when its background is dragged. A second set of dialogs without an owner then shows
// the fallback, the centre of the primary screen's available area.
TEST_F(DialogsTest, WindowsOpenCentredOnTheOwnerAndMoveWithTheirBackground) {
    QPoint centre;
    QPoint moved;
    QPoint before;
    EXPECT_EQ(AnswerModal([&] { return dialogs.ShowMessageDialog("T", "X"); },
                          [&](QDialog& dialog) {
                              // Taken before the drag, which moves the window away from the
                              // centre.
                              centre = dialog.frameGeometry().center();
                              EXPECT_EQ(dialog.size(), QSize(478, 292));
                              EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
                              EXPECT_TRUE(dialog.isModal());
                              before = dialog.pos();
                              const QPoint grip(200, 18);  // the title bar
                              QTest::mousePress(&dialog, Qt::LeftButton, {}, grip);
                              // Positions are relative to the dialog. The pointer travels 30 right
                              // and 40 down from the grip, and the window has to move by the same
                              // amount.
                              QTest::mouseMove(&dialog, grip + QPoint(30, 40));
                              QTest::mouseRelease(&dialog, Qt::LeftButton, {},
                                                  grip + QPoint(30, 40));
                              moved = dialog.pos();
                              Press(dialog, "BtnCancel");
                          }),
              kModalCancel);
    EXPECT_EQ(centre, owner.frameGeometry().center());
    EXPECT_EQ(moved - before, QPoint(30, 40));

    // Null stands for no owner; the other arguments come from the fixture.
    QtConfigDialogs ownerless(nullptr, invoker, presenter, BuiltHookLibrary());
    EXPECT_EQ(AnswerModal([&] { return ownerless.ShowMessageDialog("T", "X"); },
                          [&](QDialog& dialog) {
                              centre = dialog.frameGeometry().center();
                              Press(dialog, "BtnOK");
                          }),
              kModalOk);
    EXPECT_EQ(centre, QApplication::primaryScreen()->availableGeometry().center());
}

}  // namespace
}  // namespace zor::test
