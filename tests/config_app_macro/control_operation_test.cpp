// Every control of the macro manager does the same whether it is clicked with the pointer, pressed
// from the keyboard or operated through the accessibility interface as a screen reader does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "macro/tui_macro_set_class.h"
#include "tests/config_app_macro/macro_manager_test_support.h"

namespace zor::test {
namespace {

// Runs a table of macro manager controls through pointer, keyboard and accessibility interface and
// expects the same outcome each way. Every run resets Macro1's stored settings, opens a new
// window, prepares it, operates one control through Operate, then polls a condition on the window
// and often on the stored macro. A second test covers the reverse: when the window itself sets its
// boxes while switching macros, no handler may run and the stored values must survive.
enum class Way { kPointer, kKeyboard, kAccessible };

const char* NameOf(Way way) {
    switch (way) {
        case Way::kPointer:
            return "pointer";
        case Way::kKeyboard:
            return "keyboard";
        case Way::kAccessible:
            return "accessibility";
    }
    // Reached for a value outside the enumeration. The switch has no default label, so a compiler
    // can warn when a new way is added and not named here.
    return "?";
}

// A click where the control takes it: a check box only on its box and caption.
QPoint ClickPoint(const QAbstractButton& button) {
    // The middle of a wide check box may lie past its caption, where a click does nothing. Eight
    // pixels from the left edge, at half height, falls on the box itself.
    if (qobject_cast<const QCheckBox*>(&button) != nullptr) return {8, button.height() / 2};
    return button.rect().center();
}

// Operates `control` one way; for the accessibility interface with the first action it offers,
// the one a screen reader activates, which must be `accessibleAction`.
void Operate(QWidget& window, const char* control, Way way, const QString& accessibleAction) {
    auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(control));
    ASSERT_NE(button, nullptr) << control;
    // Qt drops input to a disabled button without a word, so this stops a wrongly prepared case
    // from looking like a handler that did not run.
    ASSERT_TRUE(button->isEnabled()) << control;
    switch (way) {
        case Way::kPointer:
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, ClickPoint(*button));
            break;
        case Way::kKeyboard:
            // Sent straight to the button, so it does not need to have focus first.
            QTest::keyClick(button, Qt::Key_Space);
            break;
        case Way::kAccessible: {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(accessible, nullptr) << control;
            QAccessibleActionInterface* actions = accessible->actionInterface();
            ASSERT_NE(actions, nullptr) << control;
            const QStringList names = actions->actionNames();
            ASSERT_FALSE(names.isEmpty()) << control;
            ASSERT_EQ(names.first(), accessibleAction) << control;
            actions->doAction(names.first());
            break;
        }
    }
}

// A missing control counts as unchecked. A condition that expects "not checked" therefore does not
// prove that the control exists; Operate does that for the one it works.
bool Checked(QWidget& window, const char* control) {
    const auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(control));
    return button != nullptr && button->isChecked();
}

using MacroManagerOperationTest = MacroManagerTest;

TEST_F(MacroManagerOperationTest, EveryWayOfOperatingAControlRunsItsHandler) {
    const QString toggle = QAccessibleActionInterface::toggleAction();
    const QString press = QAccessibleActionInterface::pressAction();
    struct Case {
        const char* name;
        const char* control;
        QString accessibleAction;
        // before brings the window into the state the control needs, such as recording for STOP.
        // done may be called many times while the test waits, so it has to look without changing
        // anything.
        std::function<void(TFrmMacro&)> before;
        std::function<bool(TFrmMacro&)> done;
        std::vector<Way> ways = {Way::kPointer, Way::kKeyboard, Way::kAccessible};
    };
    const auto nothing = [](TFrmMacro&) {};
    // A lookup instead of a kept pointer, so each poll sees the macro as it is stored at that
    // moment.
    const auto macro1 = [this] { return Macro(u"Macro1"); };
    const Case cases[] = {
        {"START begins recording", "BtnMacroStart", toggle, nothing,
         [](TFrmMacro& w) {
             return w.Recording() && Checked(w, "BtnMacroStart") && Enabled(w, "BtnMacroStop");
         }},
        {"STOP ends it",
         "BtnMacroStop",
         toggle,
         [](TFrmMacro& w) { Click(w, "BtnMacroStart"); },
         [](TFrmMacro& w) {
             return !w.Recording() && !Checked(w, "BtnMacroStart") && !Enabled(w, "BtnMacroStop") &&
                    Enabled(w, "BtnMacroStart");
         },
         // While recording every key goes to the recorder.
         {Way::kPointer, Way::kAccessible}},
        {"RECORD AFTER begins recording", "BSBTNInsertAction", press, nothing,
         [](TFrmMacro& w) { return w.Recording() && Checked(w, "BtnMacroStart"); }},
        {"the delays box stores its setting", "BtnAutoDelay", toggle, nothing,
         [&](TFrmMacro& w) { return !Checked(w, "BtnAutoDelay") && macro1()->nAutoAddDelay == 0; }},
        {"the default delay box turns delays on", "BtnCustomDelay", toggle,
         [](TFrmMacro& w) { Click(w, "BtnAutoDelay"); },
         [&](TFrmMacro& w) {
             return Checked(w, "BtnCustomDelay") && Checked(w, "BtnAutoDelay") &&
                    Enabled(w, "NumBoxDelay") && macro1()->nAutoAddDelay == 1;
         }},
        {"the loops box stores one loop", "BtnMacroLoop", toggle, nothing,
         [&](TFrmMacro& w) {
             return Checked(w, "BtnMacroLoop") && Enabled(w, "BoxMacroLoop") &&
                    macro1()->nLoopCount == 1;
         }},
    };
    TuiMacroClass& macros = sets.CurrentMacroClass();
    for (const Case& c : cases) {
        for (const Way way : c.ways) {
            SCOPED_TRACE(std::string(c.name) + " by " + NameOf(way));
            // Edits stay in the macro sets after a window closes, so each run first puts Macro1
            // back to delays on and no loops. Otherwise the delays box switched off by the pointer
            // run would start off in the keyboard run, and its toggle would turn it on.
            macros.SetMacroAutoDelay(0, 1);
            macros.SetMacroLoopValue(0, 0);
            sets.SaveBackCurrentMacroClassDataToCurrentMacroList();
            macroName = u"Macro1";
            Open([&](TFrmMacro& window) {
                ASSERT_TRUE(Checked(window, "BtnAutoDelay"));
                c.before(window);
                Operate(window, c.control, way, c.accessibleAction);
                // An accessible Press clicks after the button has shown itself down.
                EXPECT_TRUE(QTest::qWaitFor([&] { return c.done(window); }));
            });
        }
    }
}

// Gives the two macros opposite settings and switches between them, which makes the window change
// its boxes itself. Switching the loops box on by hand stores 1, as the table above shows, so a
// stored 5 that survives means the handler stayed out of it.
TEST_F(MacroManagerOperationTest, StatesTheWindowSetsItselfRunNoHandler) {
    TuiMacroClass& macros = sets.CurrentMacroClass();
    macros.SetMacroAutoDelay(0, 0);
    macros.SetMacroLoopValue(0, 5);
    macros.SetMacroAutoDelay(1, 1);
    macros.SetMacroLoopValue(1, 0);
    sets.SaveBackCurrentMacroClassDataToCurrentMacroList();
    macroName = u"Macro1";
    int shownLoops = 0;
    Open([&](TFrmMacro& window) {
        auto* list = window.findChild<QListWidget*>(QStringLiteral("ListBoxMacroList"));
        ASSERT_NE(list, nullptr);
        // Goes to the other row first, because the window opened on Macro1 and selecting its row
        // again would change nothing.
        list->setCurrentRow(1);
        list->setCurrentRow(0);
        EXPECT_TRUE(Checked(window, "BtnMacroLoop"));
        EXPECT_FALSE(Checked(window, "BtnAutoDelay"));
        shownLoops = window.findChild<QSpinBox*>(QStringLiteral("BoxMacroLoop"))->value();
        Click(window, "BTNCLOSE");
    });
    // Read in the window and compared out here, so the value shown and the value stored are both
    // held to 5.
    EXPECT_EQ(shownLoops, 5);
    EXPECT_EQ(Macro(u"Macro1")->nLoopCount, 5);
    EXPECT_EQ(Macro(u"Macro1")->nAutoAddDelay, 0);
    EXPECT_EQ(Macro(u"Macro2")->nLoopCount, 0);
    EXPECT_EQ(Macro(u"Macro2")->nAutoAddDelay, 1);
}

}  // namespace
}  // namespace zor::test
