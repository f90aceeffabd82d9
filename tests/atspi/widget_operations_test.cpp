// The demo window operated from outside through AT-SPI; each operation is checked by what the
// program shows afterwards, read back through AT-SPI too.
#include <X11/keysym.h>
#include <atspi/atspi.h>

#include <string>
#include <vector>

#include "tests/atspi/demo_fixture.h"

namespace zor::test::atspi {
namespace {

using WidgetOperations = DemoFixture;

// Each row needs the control unchecked and unpressed at first, then runs its action and waits for
// the report label to change. The two flags keep the states apart: "Colour swatch" ends pressed
// but not checked, "Breathing" ends checked but not pressed, and "Apply" ends as it began.
TEST_F(WidgetOperations, ButtonActionsShowTheirEffect) {
    struct Case {
        AtspiRole role;
        const char* name;
        const char* action;
        const char* report;
        const char* expected;
        bool checkedAfter;
        bool pressedAfter;
    };
    const std::vector<Case> cases = {
        {ATSPI_ROLE_PUSH_BUTTON, "Apply", "Press", "apply count", "Applied 1 times", false, false},
        {ATSPI_ROLE_PUSH_BUTTON, "Colour swatch", "Press", "swatch report", "Swatch clicked", false,
         true},
        // A checkable QPushButton is exposed as a check box.
        {ATSPI_ROLE_CHECK_BOX, "Breathing", "Toggle", "breathing report", "Breathing on", true,
         false},
        {ATSPI_ROLE_CHECK_BOX, "Invert", "Toggle", "invert report", "Invert on", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Accessible control = Control(c.role, c.name);
        // ASSERT_TRUE leaves the whole test, so a control that isn't found also ends the rows
        // after it; SCOPED_TRACE names the row that failed.
        ASSERT_TRUE(control) << DumpTree(window_);
        EXPECT_FALSE(control.Has(ATSPI_STATE_CHECKED));
        EXPECT_FALSE(control.Has(ATSPI_STATE_PRESSED));
        const Status done = control.DoAction(c.action);
        ASSERT_TRUE(done) << done.error;
        const Accessible report = Report(c.report);
        // This wait is what the checks below lean on: once the label shows the effect, the program
        // has handled the action, so the states are read a single time without polling.
        EXPECT_TRUE(WaitForName(report, c.expected)) << report.Name();
        EXPECT_EQ(control.Has(ATSPI_STATE_CHECKED), c.checkedAfter);
        EXPECT_EQ(control.Has(ATSPI_STATE_PRESSED), c.pressedAfter);
        EXPECT_TRUE(control.Has(ATSPI_STATE_ENABLED));
    }
}

// Both handles are taken and read before the actions, then the same handles must deliver the new
// values. If a read were answered from libatspi's cache, the report would stay at "Applied 0
// times" and the wait would run out.
TEST_F(WidgetOperations, ReadsStayFreshWithLibatspiCachingOn) {
    // What an event listener or a running GLib main loop would switch on.
    atspi_accessible_set_cache_mask(app_.Raw(), ATSPI_CACHE_ALL);
    const Accessible report = Report("apply count");
    const Accessible breathing = Control(ATSPI_ROLE_CHECK_BOX, "Breathing");
    // These first reads are part of the test, not just a check of the start: they give a cache
    // something to hold, which the reads after the actions must not return.
    ASSERT_EQ(report.Name(), "Applied 0 times");
    ASSERT_FALSE(breathing.Has(ATSPI_STATE_CHECKED));
    ASSERT_TRUE(Control(ATSPI_ROLE_PUSH_BUTTON, "Apply").DoAction("Press"));
    ASSERT_TRUE(breathing.DoAction("Toggle"));
    EXPECT_TRUE(WaitForName(report, "Applied 1 times"));
    EXPECT_TRUE(WaitUntil([&] { return breathing.Has(ATSPI_STATE_CHECKED); }));
}

// "Apply" answers to "Press", so "Toggle" has to fail, and the error text must contain "Press" to
// tell the caller which action would have worked.
TEST_F(WidgetOperations, UnknownActionNamesWhatTheControlAnswers) {
    const Status done = Control(ATSPI_ROLE_PUSH_BUTTON, "Apply").DoAction("Toggle");
    EXPECT_FALSE(done);
    EXPECT_NE(done.error.find("Press"), std::string::npos) << done.error;
}

// Starts from "Low" checked and moves the choice to "High" and back. In both directions the newly
// chosen button is waited for and the other is then read once, so the group must have cleared the
// old choice by the time the new one shows as checked.
TEST_F(WidgetOperations, RadioButtonsStayExclusive) {
    const Accessible low = Control(ATSPI_ROLE_RADIO_BUTTON, "Low");
    const Accessible high = Control(ATSPI_ROLE_RADIO_BUTTON, "High");
    ASSERT_TRUE(low.Has(ATSPI_STATE_CHECKED));
    ASSERT_TRUE(high.DoAction("Toggle"));
    EXPECT_TRUE(WaitUntil([&] { return high.Has(ATSPI_STATE_CHECKED); }));
    EXPECT_FALSE(low.Has(ATSPI_STATE_CHECKED));
    // Toggling the checked one again leaves it checked.
    ASSERT_TRUE(high.DoAction("Toggle"));
    ASSERT_TRUE(low.DoAction("Toggle"));
    EXPECT_TRUE(WaitUntil([&] { return low.Has(ATSPI_STATE_CHECKED); }));
    EXPECT_FALSE(high.Has(ATSPI_STATE_CHECKED));
}

// Checks a written value from two sides: the report label shows that the program itself received
// it, and Value() shows that the control reads it back. For "DPI", 1600 lies within 100 to 16000
// and must give "DPI 1600".
TEST_F(WidgetOperations, ValuesSetFromOutside) {
    struct Case {
        AtspiRole role;
        const char* name;
        double minimum;
        double maximum;
        double value;
        const char* report;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {ATSPI_ROLE_SLIDER, "Brightness", 0, 10, 8, "brightness report", "Brightness 8"},
        {ATSPI_ROLE_SPIN_BUTTON, "DPI", 100, 16000, 1600, "dpi report", "DPI 1600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Accessible control = Control(c.role, c.name);
        ASSERT_TRUE(control) << DumpTree(window_);
        // The limits are read before the write and must match the row exactly, so a changed range
        // in the demo shows up here even if the value still fits.
        EXPECT_EQ(control.MinimumValue(), c.minimum);
        EXPECT_EQ(control.MaximumValue(), c.maximum);
        const Status set = control.SetValue(c.value);
        ASSERT_TRUE(set) << set.error;
        EXPECT_TRUE(WaitForName(Report(c.report), c.expected)) << Report(c.report).Name();
        EXPECT_EQ(control.Value(), c.value);
    }
}

// The bar is not written to from outside: its value changes because the program reacts to "Apply".
// One press has to take it from 0 to 25, and the bar's own value is polled rather than a report
// label.
TEST_F(WidgetOperations, ProgressBarValueFollowsTheProgram) {
    const Accessible progress = Control(ATSPI_ROLE_PROGRESS_BAR, "Apply progress");
    ASSERT_EQ(progress.Value(), 0);
    ASSERT_TRUE(Control(ATSPI_ROLE_PUSH_BUTTON, "Apply").DoAction("Press"));
    EXPECT_TRUE(WaitUntil([&] { return progress.Value() == 25; })) << *progress.Value();
}

// Writes text into two kinds of control. The line edit must hand the program the same string,
// while the spin box must turn "2400" into a number, which is why its report, Value() and Text()
// are all compared.
TEST_F(WidgetOperations, TextWrittenAndRead) {
    const Accessible name = Control(ATSPI_ROLE_TEXT, "Profile name");
    ASSERT_TRUE(name.Has(ATSPI_STATE_EDITABLE));
    const Status set = name.SetText("Gaming");
    ASSERT_TRUE(set) << set.error;
    EXPECT_TRUE(WaitForName(Report("name report"), "Name Gaming"));
    EXPECT_EQ(name.Text(), "Gaming");

    // A spin box takes its value as text, too.
    const Accessible dpi = Control(ATSPI_ROLE_SPIN_BUTTON, "DPI");
    ASSERT_TRUE(dpi.SetText("2400"));
    EXPECT_TRUE(WaitForName(Report("dpi report"), "DPI 2400"));
    EXPECT_EQ(dpi.Value(), 2400);
    EXPECT_EQ(dpi.Text(), "2400");
}

// TypeText and PressKey take no target, so the field must hold the focus before the first key;
// hence the hard stop if FOCUSED doesn't appear. "Fps" followed by one BackSpace must leave "Fp".
TEST_F(WidgetOperations, FocusAndTypedKeys) {
    const Accessible name = Control(ATSPI_ROLE_TEXT, "Profile name");
    ASSERT_FALSE(name.Has(ATSPI_STATE_FOCUSED));
    ASSERT_TRUE(name.DoAction("SetFocus"));
    ASSERT_TRUE(WaitUntil([&] { return name.Has(ATSPI_STATE_FOCUSED); })) << name.StateNames();
    ASSERT_TRUE(TypeText("Fps"));
    EXPECT_TRUE(WaitForName(Report("name report"), "Name Fps"));
    // Sent after the report has shown "Name Fps", so the BackSpace can't be mixed up with letters
    // that are still on their way.
    ASSERT_TRUE(PressKey(XK_BackSpace));
    EXPECT_TRUE(WaitForName(Report("name report"), "Name Fp"));

    // GrabFocus is the second way to move the focus, next to the "SetFocus" action above. The
    // field must lose the focus when the button gets it.
    const Accessible apply = Control(ATSPI_ROLE_PUSH_BUTTON, "Apply");
    const Status grabbed = apply.GrabFocus();
    ASSERT_TRUE(grabbed) << grabbed.error;
    EXPECT_TRUE(WaitUntil([&] { return apply.Has(ATSPI_STATE_FOCUSED); }));
    EXPECT_FALSE(name.Has(ATSPI_STATE_FOCUSED));
}

// Indexes count from 0, so item 2 of "Profiles" is PROFILE3. The rows share one window and run in
// order: tab 1 comes before tab 0 so that the second of them has to bring the report back from
// "Page 1" to "Page 0", and the combo box likewise goes from item 2 to item 1.
TEST_F(WidgetOperations, ItemsChosenInListsTabsAndComboBoxes) {
    struct Case {
        Query container;
        int index;
        const char* report;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {{.role = ATSPI_ROLE_LIST, .name = "Profiles"}, 2, "profile report", "Selected PROFILE3"},
        {{.role = ATSPI_ROLE_PAGE_TAB_LIST}, 1, "tab report", "Page 1"},
        {{.role = ATSPI_ROLE_PAGE_TAB_LIST}, 0, "tab report", "Page 0"},
        // Qt names a combo box after its current text; the description finds it.
        {{.role = ATSPI_ROLE_COMBO_BOX, .description = "polling rate"},
         2,
         "polling report",
         "Rate 1000 Hz"},
        {{.role = ATSPI_ROLE_COMBO_BOX, .description = "polling rate"},
         1,
         "polling report",
         "Rate 500 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container.Describe() + " item " + std::to_string(c.index));
        // Searched for again in each row by its query, so no handle is carried over from the
        // choice made in the row before.
        const Accessible container = Find(window_, c.container);
        ASSERT_TRUE(container) << DumpTree(window_);
        const Status chosen = ChooseItem(container, c.index);
        ASSERT_TRUE(chosen) << chosen.error << "\n" << DumpTree(container);
        EXPECT_TRUE(WaitForName(Report(c.report), c.expected)) << Report(c.report).Name();
    }
}

TEST_F(WidgetOperations, OnlyTheCurrentStackedPageIsShowing) {
    // Finds a page's label only while it is SHOWING. A page that is in the tree but hidden gives
    // an empty Accessible, which tests as false; Control below asks for no such state and so finds
    // the hidden page.
    const auto page = [&](const char* name) {
        return Find(window_,
                    {.role = ATSPI_ROLE_LABEL, .name = name, .states = {ATSPI_STATE_SHOWING}});
    };
    ASSERT_TRUE(page("Buttons page")) << DumpTree(window_);
    EXPECT_FALSE(page("Performance page"));
    // The hidden pages are in the tree all the same.
    EXPECT_TRUE(Control(ATSPI_ROLE_LABEL, "Performance page"));
    // Tab 1 brings up "Performance page". The new page is waited for first, and the old one must
    // be gone by then.
    ASSERT_TRUE(ChooseItem(Find(window_, {.role = ATSPI_ROLE_PAGE_TAB_LIST}), 1));
    EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(page("Performance page")); }));
    EXPECT_FALSE(page("Buttons page"));
}

// Reaches the combo box without knowing its name or description: the label's LABEL_FOR relation
// must lead to exactly one target, which is then operated directly.
TEST_F(WidgetOperations, ComboBoxFoundThroughItsLabel) {
    const Accessible label = Control(ATSPI_ROLE_LABEL, "Polling rate");
    const std::vector<Accessible> targets = label.Related(ATSPI_RELATION_LABEL_FOR);
    ASSERT_EQ(targets.size(), 1U);
    EXPECT_EQ(targets[0].Role(), ATSPI_ROLE_COMBO_BOX);
    // Here the item is chosen by its text instead of its index. The combo box's name must then
    // equal that text, and a text that no item has, "2000 Hz", must give a failed Status.
    const Status chosen = ChooseItem(targets[0], "1000 Hz");
    ASSERT_TRUE(chosen) << chosen.error;
    EXPECT_EQ(targets[0].Name(), "1000 Hz");
    EXPECT_FALSE(ChooseItem(targets[0], "2000 Hz"));
}

// Opens the same dialog twice, once to accept and once to reject it, and reads the outcome from
// the report label in the main window. The dialog's parent must be the application, so it is
// searched for from app_ and not from window_.
TEST_F(WidgetOperations, ModalDialogIsAWindowOfItsOwn) {
    struct Case {
        const char* button;
        const char* expected;
    };
    for (const Case& c : {Case{"OK", "Dialog accepted"}, Case{"CANCEL", "Dialog rejected"}}) {
        SCOPED_TRACE(c.button);
        // Qt answers the action before running the dialog's own event loop.
        ASSERT_TRUE(Control(ATSPI_ROLE_PUSH_BUTTON, "Open dialog").DoAction("Press"));
        const Accessible dialog = WaitForWindow(app_, "Confirm");
        ASSERT_TRUE(dialog) << DumpTree(app_);
        EXPECT_EQ(dialog.Role(), ATSPI_ROLE_DIALOG);
        EXPECT_EQ(dialog.Parent(), app_);
        // The dialog can be in the tree before it is active, so this state is polled before its
        // button is pressed.
        EXPECT_TRUE(WaitUntil([&] { return dialog.Has(ATSPI_STATE_ACTIVE); }));
        const Accessible button = Find(dialog, {.role = ATSPI_ROLE_PUSH_BUTTON, .name = c.button});
        ASSERT_TRUE(button) << DumpTree(dialog);
        ASSERT_TRUE(button.DoAction("Press"));
        EXPECT_TRUE(WaitForName(Report("dialog report"), c.expected));
        // The next round opens a dialog with the same title. Without this wait, WaitForWindow
        // could pick up the one that is just closing.
        EXPECT_TRUE(WaitUntil([&] { return !FindWindow(app_, "Confirm"); }));
    }
}

// The overlay is found by title under the application like any other window, and is hidden through
// a button of its own.
TEST_F(WidgetOperations, FramelessWindowIsATopLevelWindow) {
    const Accessible overlay = WaitForWindow(app_, "Overlay");
    ASSERT_TRUE(overlay) << DumpTree(app_);
    EXPECT_TRUE(overlay.Has(ATSPI_STATE_SHOWING));
    const Accessible hide = Find(overlay, {.role = ATSPI_ROLE_PUSH_BUTTON, .name = "Hide overlay"});
    ASSERT_TRUE(hide.DoAction("Press"));
    // A hidden window stays in the tree, no longer showing.
    EXPECT_TRUE(WaitUntil([&] { return !overlay.Has(ATSPI_STATE_SHOWING); }));
    // Looking the title up again must give an object equal to the handle taken before hiding: the
    // window was hidden, not replaced.
    EXPECT_EQ(FindWindow(app_, "Overlay"), overlay);
}

// Exactly one control in the demo window, a push button, has no name on purpose of this check;
// another unnamed control in the demo would break the count.
TEST_F(WidgetOperations, UnnamedControlsAreReported) {
    const std::vector<Accessible> unnamed = UnnamedControls(window_);
    ASSERT_EQ(unnamed.size(), 1U) << DumpTree(window_);
    EXPECT_EQ(unnamed[0].Role(), ATSPI_ROLE_PUSH_BUTTON);
}

// Kills the fixture's program and starts it again. app_ still stands for the killed run, so
// everything after the restart goes through the local app and window.
TEST_F(WidgetOperations, RestartedProgramFoundByItsProcess) {
    demo_->Kill();
    demo_ = session_->Launch({ZOR_ATSPI_DEMO});
    ASSERT_TRUE(demo_);
    // Both runs carry the same application name; the process id is what tells the new one from the
    // old one.
    const Accessible app = session_->Client().WaitForApplication(kDemoName, demo_->Pid());
    ASSERT_TRUE(app);
    EXPECT_NE(app, app_);
    const Accessible window = WaitForWindow(app, kDemoTitle);
    ASSERT_TRUE(window);
    ASSERT_TRUE(Find(window, {.role = ATSPI_ROLE_PUSH_BUTTON, .name = "Apply"}).DoAction("Press"));
    // A count of 1 after one press shows that the new process answered, starting from its own
    // zero.
    EXPECT_TRUE(WaitForName(Find(window, {.role = ATSPI_ROLE_LABEL, .description = "apply count"}),
                            "Applied 1 times"));
}

}  // namespace
}  // namespace zor::test::atspi
