// What the user and a screen reader meet in each dialog, in English and in Simplified Chinese:
// the texts in their controls, the names of the controls, the Press action. Pictures of every
// window are kept as test artefacts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <functional>
#include <string>
#include <vector>

#include "hook/key_table.h"
#include "tests/config_app_dialogs/dialog_test_support.h"
#include "ui/translation.h"

namespace zor::test {
namespace {

// Gives the place and then the size: a rectangle at 4,2 that is 100 wide and 20 high reads "4,2
// 100x20".
std::string Describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// Room a button's caption needs beside its text, so that it does not touch the picture's edge.
constexpr int kButtonPadding = 8;

// Measures the texts with the fonts the controls really use, so the dialog has to be open, with
// its style and language applied, when this is called. It reports every control that is too small
// instead of stopping at the first.
void ExpectTextsFit(const QDialog& dialog) {
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        const QRect room = label->contentsRect();
        // The text is measured with the label's own alignment and wrapping. A wrapped text may
        // grow downwards, one without wrapping grows sideways, and either way the needed rectangle
        // then sticks out of the room.
        const int flags = static_cast<int>(label->alignment()) |
                          (label->wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0);
        const QRect needed = label->fontMetrics().boundingRect(room, flags, label->text());
        EXPECT_TRUE(room.contains(needed))
            << label->objectName().toStdString() << " \"" << label->text().toStdString()
            << "\" needs " << Describe(needed) << " in " << Describe(room);
    }
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        const QFontMetrics metrics = button->fontMetrics();
        // The padding counts on both sides: a caption 60 pixels wide needs a button of at least
        // 76.
        EXPECT_LE(metrics.horizontalAdvance(button->text()) + 2 * kButtonPadding, button->width())
            << button->text().toStdString();
        EXPECT_LE(metrics.height(), button->height()) << button->text().toStdString();
    }
    for (const QLineEdit* box : dialog.findChildren<QLineEdit*>()) {
        // The line edit inside a spin box has the spin box as its parent, not the dialog, and is
        // passed over here.
        if (box->text().isEmpty() || box->parent() != &dialog) continue;  // spin boxes' own
        // The text margins are taken off as well, since the text cannot use them although they lie
        // within the contents rectangle.
        const QRect room = box->contentsRect().marginsRemoved(box->textMargins());
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), room.width())
            << box->objectName().toStdString();
    }
}

// Empty when the object is null or has no accessible interface, so a missing name shows up as a
// failed comparison.
QString AccessibleName(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

struct Control {
    const char* objectName;
    QString englishName;  // the accessible name, before translation
};

// One dialog and what is expected of it. `show` opens it, blocks until it is answered and returns
// its result; the texts stay in English and are translated when they are compared.
struct Window {
    const char* objectName;
    std::function<int(QtConfigDialogs&)> show;
    QString title;  // the accessible name, before translation
    std::vector<Control> controls;
    std::vector<const char*> readableTexts;
};

// The translations inside the `show` functions happen when a function is called, not when this
// list is built. They therefore use the language that is current at that moment, the same one the
// expected texts are translated with.
std::vector<Window> Windows() {
    const Control ok{"BtnOK", "OK"};
    const Control cancel{"BtnCancel", "CANCEL"};
    return {
        {"TFrmSingleKey",
         [](QtConfigDialogs& d) {
             TSINGLEKEYINFO key{};
             key.nKeyValue1 = 0x20;  // SPACEBAR
             return d.ShowSingleKeyDialog(key);
         },
         "ASSIGN ONE KEYBOARD KEY",
         {ok,
          cancel,
          {"TextSingle", "PLEASE ENTER A SINGLE KEY, IT CAN BE A ANY KEY ON THE KEYBOARD"}},
         {}},
        {"TFrmCombo",
         [](QtConfigDialogs& d) {
             TCOMBOKEYINFO combo{};
             combo.nKeyValue1 = 0xA5;  // R ALT
             combo.nKeyValue2 = 0x22;  // PAGE DOWN
             combo.nModifier = kModAlt | kModCtrl | kModShift | kModWin;
             return d.ShowComboKeyDialog(combo);
         },
         "ASSIGN COMBO KEY",
         {ok,
          cancel,
          {"TextCombo",
           "PLEASE ENTER THE KEY COMBINATION, IT CAN BE A WIN, CTRL, SHIFT, ALT + ANY OF THE "
           "KEYBOARD KEYS."}},
         {}},
        {"TFrmFire",
         [](QtConfigDialogs& d) {
             TFIREKEYINFO fire{255, 255};
             return d.ShowFireKeyDialog(fire);
         },
         "FIRE SETTINGS",
         {ok, cancel, {"NumBoxFire", "FIRE(TIMES):"}, {"NumboxDelay", "DELAY(MS):"}},
         {}},
        {"TFrmCreat",
         [](QtConfigDialogs& d) {
             std::string name;
             return d.ShowCreateMacroDialog(name, {});
         },
         "CREATE MACRO",
         {ok, cancel, {"TextboxMacroName", "NEW MACRO NAME:"}},
         {}},
        {"TFrmDialog",
         [](QtConfigDialogs& d) {
             return d.ShowMessageDialog(
                 Translate("WARNING"),
                 Translate("PLEASE CONNECT YOUR MOUSE DEVICE BEFORE APPLY NEW SETTINGS!"));
         },
         "WARNING",
         {ok, cancel},
         {"PLEASE CONNECT YOUR MOUSE DEVICE BEFORE APPLY NEW SETTINGS!"}},
        {"TFrmDialog2",
         [](QtConfigDialogs& d) {
             // These strings are repeated in the readable texts below and have to match them to
             // the letter, the two spaces before the question mark included: the English text is
             // what gets translated, and the label is found by comparing the whole result.
             return d.ShowMessageDialog2(
                 Translate("RESET ALL PROFILES"),
                 Translate(
                     "ARE YOU SURE YOU WANT TO RESET ALL PROFILES BACK TO FACTORY SETTINGS  ?"),
                 Translate("RESET THE CURRENT PROFILE BACK TO FACTORY SETTING."));
         },
         "RESET ALL PROFILES",
         {ok, cancel},
         {"ARE YOU SURE YOU WANT TO RESET ALL PROFILES BACK TO FACTORY SETTINGS  ?",
          "RESET THE CURRENT PROFILE BACK TO FACTORY SETTING."}},
    };
}

class DialogLookTest : public DialogTest {
protected:
    // Puts English back even when an assertion ended the test in the middle of another language.
    ~DialogLookTest() override { DropCurrentDictionary(); }
};

TEST_F(DialogLookTest, TextsFitAndEveryControlIsNamedInEnglishChineseAndGerman) {
    for (const QString& language :
         {QStringLiteral("0409"), QStringLiteral("0804"), QStringLiteral("0407")}) {
        UseLanguage(language);
        if (language == QStringLiteral("0804")) {
            // Guards the whole round: if the dictionary were not in use, Translate would give the
            // same wrong text on both sides of the comparisons below, and they would pass without
            // testing Chinese.
            ASSERT_EQ(Translate("CANCEL"), QStringLiteral("取消"));
        }
        for (const Window& window : Windows()) {
            SCOPED_TRACE(window.objectName + (" in " + language.toStdString()));
            // The second function runs inside the dialog's own loop, while the first is still
            // waiting in `show`. An ASSERT that fails in it leaves just that function, so OK is
            // not pressed; the time limit in AnswerModal then cancels the dialog and the next one
            // gets its turn.
            const int result = AnswerModal(
                [&] { return window.show(dialogs); },
                [&](QDialog& dialog) {
                    EXPECT_EQ(dialog.objectName().toStdString(), window.objectName);
                    EXPECT_EQ(dialog.windowTitle(), Translate(window.title));
                    EXPECT_EQ(AccessibleName(&dialog), Translate(window.title));
                    for (const Control& control : window.controls) {
                        auto* widget = dialog.findChild<QWidget*>(control.objectName);
                        ASSERT_NE(widget, nullptr) << control.objectName;
                        EXPECT_EQ(AccessibleName(widget), Translate(control.englishName))
                            << control.objectName;
                    }
                    for (const char* text : window.readableTexts) {
                        bool found = false;
                        for (QLabel* label : dialog.findChildren<QLabel*>()) {
                            // Labels with other texts are ignored, but each one that carries this
                            // text has to be readable. `found` catches the case where none does,
                            // in which the loop would check nothing.
                            if (label->text() != Translate(text)) continue;
                            found = true;
                            QAccessibleInterface* accessible =
                                QAccessible::queryAccessibleInterface(label);
                            ASSERT_NE(accessible, nullptr);
                            EXPECT_EQ(accessible->role(), QAccessible::StaticText);
                            EXPECT_EQ(accessible->text(QAccessible::Name), Translate(text));
                        }
                        EXPECT_TRUE(found) << text;
                    }
                    ExpectTextsFit(dialog);
                    ExpectNoOverlap(dialog);
                    // The name is made of the dialog and the language, so no picture of a run
                    // overwrites another: TFrmCombo in Chinese becomes TFrmCombo-0804.png.
                    const QString picture = QStringLiteral(ZOR_TEST_OUTPUT_DIR "/%1-%2.png")
                                                .arg(dialog.objectName(), language);
                    EXPECT_TRUE(dialog.grab().save(picture)) << picture.toStdString();

                    // OK as a screen reader presses it.
                    QAccessibleInterface* ok = QAccessible::queryAccessibleInterface(
                        dialog.findChild<QAbstractButton*>(QStringLiteral("BtnOK")));
                    ASSERT_NE(ok, nullptr);
                    ASSERT_NE(ok->actionInterface(), nullptr);
                    ASSERT_TRUE(ok->actionInterface()->actionNames().contains(
                        QAccessibleActionInterface::pressAction()));
                    // This has to stay the last step, because pressing OK ends the dialog's loop
                    // and lets `show` return.
                    ok->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                });
            // Shows that the press through the accessible interface had the effect of OK, and that
            // the time limit did not cancel the dialog.
            EXPECT_EQ(result, kModalOk);
        }
    }
}

}  // namespace
}  // namespace zor::test
