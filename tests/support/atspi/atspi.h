#pragma once

// Out-of-process window tests: the real program on a private desktop, found and operated through
// AT-SPI as a screen reader does.
//
//   std::string error;
//   DesktopSession* session = DesktopSession::ForThisProgram(error);   // one per test program
//   auto program = session->Launch({path}, {{"HOME", home}});
//   Accessible app = session->Client().WaitForApplication("zorcfg", program->Pid());
//   Accessible window = WaitForWindow(app, "title");
//   ASSERT_TRUE(Find(window, {.role = ATSPI_ROLE_PUSH_BUTTON, .name = "APPLY"}).DoAction("Press"));
//   EXPECT_TRUE(WaitForName(Find(window, {.description = "status"}), "Done"));
//
// What Qt 6.4 (Debian 12) exposes, as tests/atspi sees it:
// - Program: role application, named after applicationName() (default: the executable's name);
//   its children are the top-level windows (Accessible::Windows()).
// - Top-level QWidget (framed or frameless): role filler, name = window title. A hidden window
//   stays in the tree without SHOWING/VISIBLE.
// - QDialog (also frameless and modal): role dialog, name = title, a top-level window of its own
//   (a child of the application, not of its owner), ACTIVE while up, no MODAL state; gone once
//   destroyed. A Press that runs exec() is answered first, so DoAction returns at once.
// - QPushButton, any QAbstractButton (custom-painted ones by their accessibleName): push button,
//   actions Press, SetFocus; PRESSED while isDown().
// - Checkable QPushButton: role check box (!), actions Toggle, SetFocus (no Press); CHECKED.
// - QCheckBox: check box; QRadioButton: radio button; both Toggle, SetFocus, CHECKED. Toggle on a
//   checked radio button leaves it checked.
// - QSlider: slider, Value interface (SetValue works, minimum/maximum), actions SetFocus,
//   Increase, Decrease; the last two step by a tenth of the range, not by singleStep.
// - QSpinBox: spin button, Value + Text + EditableText (SetText of a number works), the same
//   actions and steps as a slider.
// - QLineEdit: text, Text + EditableText, EDITABLE, action SetFocus.
// - QLabel: label, name = its current text, description = accessibleDescription (find labels by
//   description); a buddy gives LABEL_FOR / LABELLED_BY relations (Accessible::Related).
// - QProgressBar: progress bar, Value read-only (-1 until the first setValue).
// - QListWidget: list with the Table interface, no Selection, no actions; its items are list
//   items with action Toggle, which selects (SELECTED) and so emits itemSelectionChanged, not
//   currentRowChanged. The current item is FOCUSED.
// - QComboBox: combo box NAMED AFTER ITS CURRENT TEXT (setAccessibleName is not used on Linux:
//   find it by description or through its buddy label's LABEL_FOR); actions ShowMenu, Press; no
//   SetFocus, Value or Selection; a child list holds the items, whose Toggle changes nothing
//   lasting. ChooseItem opens the popup and picks the item with the keyboard.
// - QTabBar: page tab list named after the current tab; children are page tabs (action Press)
//   and Scroll Left/Right buttons; the current tab is FOCUSED (not SELECTED).
// - QStackedWidget: every page is in the tree; the hidden ones lack SHOWING, so query with
//   .states = {ATSPI_STATE_SHOWING}.
// - No Selection interface anywhere (Qt 6.5 adds it); ChooseItem works either way.
// - FOCUSED only within the active window. Without a window manager a window is active after
//   activateWindow() or while a modal dialog is up. Component GrabFocus works where the SetFocus
//   action is offered (not on a list).
// - Keys (PressKey, TypeText) go through XTest to the window with the keyboard focus.
//
// libatspi caches names, states and children once caching is on (a cache mask, an event
// listener, a running GLib main loop); every read here clears the object's cache first and
// applications get the cache mask NONE, so each query sees the program as it is now.

#include "tests/support/atspi/accessible.h"
#include "tests/support/atspi/atspi_client.h"
#include "tests/support/atspi/choose_item.h"
#include "tests/support/atspi/desktop_session.h"
#include "tests/support/atspi/keyboard.h"
#include "tests/support/atspi/search.h"
#include "tests/support/atspi/status.h"
#include "tests/support/atspi/wait.h"
