// The real zorcfg on a private desktop against zorsim, found and operated only through the
// accessibility interface, as a screen reader or a desktop test tool reaches it.
#include <atspi/atspi.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app_profiles/app_rules.h"
#include "device/device_commands.h"
#include "device/device_encoders.h"
#include "device/profile_image.h"
#include "macro/default_macro_set.h"
#include "macro/macro_steps.h"
#include "macro/tui_macro_set_class.h"
#include "profile/function_table.h"
#include "profile/switch_notices.h"
#include "profile/tdm.h"
#include "profile/wide_text.h"
#include "sim/sim_server.h"
#include "tests/config_app/zorcfg_fixture.h"
#include "tests/support/atspi/choose_item.h"
#include "tests/support/atspi/desktop_session.h"
#include "tests/support/atspi/keyboard.h"
#include "tests/support/atspi/search.h"
#include "tests/support/x11_client_window.h"

// After every other header: Xlib's macros clash with names in them.
#include <X11/keysym.h>

namespace zor {
namespace {

namespace fs = std::filesystem;
using namespace test::atspi;

// Drives one running zorcfg per test. Each test finds controls by role and name, acts on them
// through their accessible actions, and then checks the result outside the window: in the stored
// files, in the bytes the simulated mouse holds, or through zorctl run on the same HOME and
// socket. The window works on its own time, so nearly every check after an action polls with
// WaitUntil or WaitFor instead of looking once.
class ZorcfgProcess : public ZorcfgFixture {
protected:
    // Runs once before the first test. A null session is no failure here: its reason stays in
    // sessionError_ and SetUp turns it into a skip of each test.
    static void SetUpTestSuite() { session_ = DesktopSession::ForThisProgram(sessionError_); }

    // GTEST_SKIP returns from SetUp, so StartOn is not reached without a session, and googletest
    // then leaves out the test body too.
    void SetUp() override {
        if (session_ == nullptr) GTEST_SKIP() << sessionError_;
        StartOn(session_);
    }

    // Waits for the control to appear, which also covers a page that is still being built after
    // Tab. A missing control is recorded with EXPECT, since a fatal ASSERT cannot stand in a
    // function that returns a value; the test goes on with an empty Accessible, which the caller
    // has to reckon with.
    [[nodiscard]] Accessible Control(AtspiRole role, const std::string& name) const {
        Accessible found = WaitFor(window_, Query{.role = role, .name = name});
        EXPECT_TRUE(found) << "no " << name << "\n" << DumpTree(window_, 6);
        return found;
    }

    // The tabs stay pressed like the profile buttons: a screen reader meets them as check boxes.
    [[nodiscard]] Status Tab(const std::string& name) const {
        // The Status tells only whether the action was taken, not that the page is shown; the next
        // Control call does that waiting.
        return Control(ATSPI_ROLE_CHECK_BOX, name).DoAction("Toggle");
    }

    // The macro database as zorcfg stored it.
    void StoredMacros(TuiMacroSetClass& sets) const {
        // The caller's set is filled inside the callback, where the TDM for the stored files is at
        // hand, and is read by the caller afterwards.
        WithStoredFiles([&](TDM& dm) { OpenDefaultMacroSet(sets, dm); });
    }

    // Presses the menu item once the menu shows it.
    [[nodiscard]] Status PressMenuItem(const std::string& name) const {
        // Searched from the application and not from the main window. For a submenu, call it once
        // per level: the item of the next level is waited for after the press that opens it.
        const Accessible item = WaitFor(app_, Query{.role = ATSPI_ROLE_MENU_ITEM, .name = name});
        if (!item) return Status::Failed("no menu item " + name + "\n" + DumpTree(app_, 3));
        return item.DoAction("Press");
    }

    // zorctl in zorcfg's HOME and against its mouse; its exit code.
    [[nodiscard]] int Zorctl(const std::string& args) const {
        // The line goes through a shell. The paths stand in single quotes, so they may hold spaces
        // but no single quote; args is pasted as it is and must already be split and quoted as the
        // shell expects. Output is thrown away, so the exit code is all a caller learns.
        const std::string command =
            "env HOME='" + Home().string() + "' XDG_CONFIG_HOME='" + (Home() / ".config").string() +
            "' XDG_RUNTIME_DIR='" + Runtime().string() + "' ZOR_HID_BACKEND=sim ZOR_SIM_SOCKET='" +
            Socket() + "' " ZOR_BIN_DIR "/zorctl " + args + " >/dev/null 2>&1";
        // std::system gives a wait status, not an exit code. A command that could not be run or
        // did not exit normally becomes -1, which the callers' comparison with 0 also rejects.
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Shared by the tests of the suite; the tests that start a program again or open a window of
    // their own use it directly.
    static DesktopSession* session_;
    static std::string sessionError_;
};

DesktopSession* ZorcfgProcess::session_ = nullptr;
std::string ZorcfgProcess::sessionError_;

// Makes one edit on each of three pages and presses APPLY once, on the last of them, so the edits
// of the earlier pages must outlive the change of tab. The store is checked first and then the
// mouse, block by block.
TEST_F(ZorcfgProcess, ChangesMadeThroughTheAccessibilityInterfaceReachTheMouseWithApply) {
    // The monitor is started beside the window.
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(Runtime() / "zor" / "TZORMONMAIN.lock"); }));

    ASSERT_TRUE(Tab("DPI"));
    const Accessible slider = Control(ATSPI_ROLE_SLIDER, "DPI2 X");
    ASSERT_TRUE(slider.SetValue(3200));
    // The slider has to report the new value before the page is left; otherwise a value that never
    // arrived would show up only after APPLY.
    EXPECT_TRUE(WaitUntil([&] { return slider.Value() == 3200.0; }));

    ASSERT_TRUE(Tab("LIGHT"));
    ASSERT_TRUE(Control(ATSPI_ROLE_PUSH_BUTTON, "COLOR 28").DoAction("Press"));
    // The colour is on the mouse at once, as its complement.
    EXPECT_TRUE(WaitUntil([&] {
        // The search text ends without a closing quote and so matches the start of the value. Its
        // first byte 0x01 is the complement of 0xFE, the red that the stored profile must hold
        // below.
        return Ctl("dump").find("\"led_preview\": \"01ffff") != std::string::npos;
    })) << Ctl("dump");

    ASSERT_TRUE(Tab("GENERAL"));
    ASSERT_TRUE(Control(ATSPI_ROLE_RADIO_BUTTON, "250HZ").DoAction("Toggle"));
    ASSERT_TRUE(Control(ATSPI_ROLE_PUSH_BUTTON, "APPLY").DoAction("Press"));

    // Saved first, then written into the mouse.
    std::unique_ptr<TMouseProfileInfo> stored;
    // Each round reads the profile anew, and the last one read stays in `stored`. The report rate
    // serves as the sign that the save has happened, so the colour and DPI checks that follow look
    // at that same snapshot.
    ASSERT_TRUE(WaitUntil([&] {
        stored = StoredProfile();
        return stored->ConfigInfo.ReportRate == 250;
    }));
    // Refers into *stored, so it must not be used once `stored` is replaced further down; ledBytes
    // is worked out before that.
    const TLEDCONFIG& led = stored->ConfigInfo.LEDConfig;
    EXPECT_EQ(led.R, 0xFE);
    // The levels count from zero: DPI2 is entry 1. Only the X slider was moved, yet Y must have
    // followed it.
    EXPECT_EQ(stored->ConfigInfo.CPIState[1].CPIX, 3200);
    EXPECT_EQ(stored->ConfigInfo.CPIState[1].CPIY, 3200);
    // The expected bytes come from the encoder run on the stored profile, so a match shows that
    // store and mouse agree, not that the encoding itself is right.
    const std::string ledBytes = Hex(EncodeLedBlock(led));
    const std::uint32_t page = ProfilePageAddress(kCurrentProfile);
    EXPECT_TRUE(WaitUntil([&] {
        return DeviceBytes(page + kOffsetLedBlock, kLedBlockSize) == ledBytes;
    })) << DeviceBytes(page + kOffsetLedBlock, kLedBlockSize)
        << " != " << ledBytes;
    // The apply keeps the level chosen on the mouse: compare with what it stored then.
    stored = StoredProfile();
    const std::string performance = Hex(EncodePerformanceBlock(*stored));
    EXPECT_TRUE(WaitUntil([&] {
        return DeviceBytes(page + kOffsetPerformanceBlock, kPerformanceBlockSize) == performance;
    }));
}

// The window and zorctl used together never undo each other: whatever the window is doing when
// zorctl changes the store, the window's next APPLY keeps zorctl's change, and the mouse holds it.
TEST_F(ZorcfgProcess, TheWindowNeverUndoesZorctl) {
    // Four window states times three commands, less the pair skipped below, give 11 rows. They run
    // in one window against one mouse, so each row starts from what the row before it stored.
    enum class Window { Idle, UnsavedEdit, DialogOpen, DuringApply };
    enum class Command { Edit, EditAndApply, MacroDelete };
    const char* radios[] = {"250HZ", "1000HZ"};
    int row = 0;
    for (const Window window :
         {Window::Idle, Window::UnsavedEdit, Window::DialogOpen, Window::DuringApply}) {
        for (const Command command : {Command::Edit, Command::EditAndApply, Command::MacroDelete}) {
            // Two applies at once take the mouse in turns; that is not this table's matter.
            if (window == Window::DuringApply && command == Command::EditAndApply) continue;
            // Counted after the skip, so the rows run from 1 to 11 without a gap. The largest red
            // value is 11 * 16 = 176 and fits a byte; row 1 has the colour 10 80 fe, row 11 has b0
            // 80 f4.
            ++row;
            SCOPED_TRACE("row " + std::to_string(row));
            // PROFILE1's colour, another in every row.
            const std::array<std::uint8_t, 3> colour{static_cast<std::uint8_t>(row * 16), 0x80,
                                                     static_cast<std::uint8_t>(0xFF - row)};
            std::ostringstream hex;
            // int{c} is needed because a uint8_t would be printed as a character. setw holds for
            // one output only and is set again for each byte, while hex and the fill character
            // stay.
            for (const std::uint8_t c : colour) {
                hex << std::hex << std::setw(2) << std::setfill('0') << int{c};
            }
            const std::string macro = "Zeta" + std::to_string(row);
            // zorctl counts profiles from 0 and buttons from 1: "--profile 1 7" is slot 1,
            // ButtonFuncInfo[6], which the end of the row looks at. The row number in the macro's
            // name keeps a macro of one row from being taken for that of another.
            if (command == Command::MacroDelete) {
                // zorctl's own macro on PROFILE2's button 7, made while the window looks on.
                for (const std::string& prepare :
                     {"macro create " + macro, "macro add-key " + macro + " A",
                      "button --profile 1 7 MACRO " + macro}) {
                    ASSERT_EQ(Zorctl(prepare), 0) << prepare;
                }
            }

            const Accessible apply = Control(ATSPI_ROLE_PUSH_BUTTON, "APPLY");
            // Stays empty unless this row opens the question; the test for it below decides
            // whether there is something to cancel.
            Accessible dialog;
            if (window == Window::UnsavedEdit) {
                // The unsaved edits fall on rows 4, 5 and 6, which pick 250HZ, 1000HZ and 250HZ in
                // turn. Each choice differs from the one applied in the row before, so there is a
                // real edit pending.
                ASSERT_TRUE(Control(ATSPI_ROLE_RADIO_BUTTON, radios[row % 2]).DoAction("Toggle"));
            } else if (window == Window::DialogOpen) {
                const Accessible restore = Control(ATSPI_ROLE_PUSH_BUTTON, "RESTORE");
                // The button can be found before it offers an action, and a press at that moment
                // would have nothing to act on.
                ASSERT_TRUE(WaitUntil([&] { return !restore.Actions().empty(); }))
                    << restore.Describe();
                const Status pressed = restore.DoAction("Press");
                ASSERT_TRUE(pressed) << pressed.error;
                dialog = WaitForWindow(app_, "RESET THIS PROFILE");
                ASSERT_TRUE(dialog) << DumpTree(app_, 2);
            } else if (window == Window::DuringApply) {
                // The window writes the mouse slowly meanwhile; its next APPLY follows.
                const auto slowed = sim::SendCtl(Socket(), std::vector<std::string>{"slow 30 40"});
                ASSERT_TRUE(!slowed.empty() && slowed[0].delivered);
                ASSERT_TRUE(apply.DoAction("Press"));
                // A disabled APPLY is the sign that the apply is under way. Without this wait
                // zorctl might run before it and the row would test the idle window again.
                ASSERT_TRUE(WaitUntil([&] { return !apply.Has(ATSPI_STATE_ENABLED); }));
            }

            // Every command ends up setting the colour of profile 0, also after a macro delete, so
            // the colour check below holds for all rows.
            switch (command) {
                case Command::Edit:
                    ASSERT_EQ(Zorctl("set --profile 0 color " + hex.str()), 0);
                    break;
                case Command::EditAndApply:
                    ASSERT_EQ(Zorctl("set --profile 0 --apply color " + hex.str()), 0);
                    break;
                case Command::MacroDelete:
                    ASSERT_EQ(Zorctl("macro delete " + macro), 0);
                    ASSERT_EQ(Zorctl("set --profile 0 color " + hex.str()), 0);
                    break;
            }

            // The question is answered with CANCEL, so the profile is not reset, and it must be
            // gone before APPLY is pressed in the window behind it.
            if (dialog) {
                ASSERT_TRUE(WaitFor(dialog, Query{.role = ATSPI_ROLE_PUSH_BUTTON, .name = "CANCEL"})
                                .DoAction("Press"));
                ASSERT_TRUE(WaitUntil([&] { return !FindWindow(app_, "RESET THIS PROFILE"); }));
            }
            // In the DuringApply rows this waits for the first apply to end. Only then is the
            // update count read, so that the first apply's update is not mistaken for that of the
            // second.
            ASSERT_TRUE(WaitUntil([&] { return apply.Has(ATSPI_STATE_ENABLED); }));
            const std::string updatesBefore = UpdateCount();
            ASSERT_TRUE(apply.DoAction("Press"));
            // The apply has ended when the mouse took its update and the controls are back.
            ASSERT_TRUE(WaitUntil([&] { return UpdateCount() != updatesBefore; }));
            // Has to come after the wait for the update: right after the press APPLY may still be
            // enabled, and this condition alone would be met at once.
            ASSERT_TRUE(WaitUntil([&] { return apply.Has(ATSPI_STATE_ENABLED); }));

            const auto first = StoredSlot(0);
            const TLEDCONFIG& led = first->ConfigInfo.LEDConfig;
            // Two checks are needed. This one shows that the store kept zorctl's colour; the next
            // shows that the mouse holds what is stored, which would also be true if both had gone
            // back to the old colour.
            EXPECT_EQ((std::array<std::uint8_t, 3>{led.R, led.G, led.B}), colour);
            EXPECT_EQ(DeviceBytes(ProfilePageAddress(0) + kOffsetLedBlock, kLedBlockSize),
                      Hex(EncodeLedBlock(led)));
            const auto second = StoredSlot(1);
            EXPECT_EQ(DeviceBytes(ProfilePageAddress(1) + kOffsetButtonBlock, kButtonBlockSize),
                      Hex(EncodeProfileImage(*second).buttons));
            if (command == Command::MacroDelete) {
                TuiMacroSetClass sets;
                StoredMacros(sets);
                // A negative index means the name is not in the set. The button must have lost the
                // macro as well, and the window's APPLY must not have brought either of them back.
                EXPECT_LT(sets.CurrentMacroClass().IndexOfMacroName(Utf8ToUtf16(macro)), 0);
                EXPECT_NE(second->ConfigInfo.ButtonFuncInfo[6].FunctionType, kFnMacro);
            }
        }
    }
}

// Asked to end while it writes the mouse outside APPLY (here a profile button), the program ends
// once that transfer is done: it neither spins on nor keeps its single-instance lock.
TEST_F(ZorcfgProcess, ASignalDuringATransferEndsTheProgram) {
    const auto slowed = sim::SendCtl(Socket(), std::vector<std::string>{"slow 2 1500"});
    ASSERT_TRUE(!slowed.empty() && slowed[0].delivered);
    const Accessible profile1 = Control(ATSPI_ROLE_CHECK_BOX, "PROFILE1");
    // Taken before the press, so that any later change of the count shows the transfer has begun.
    const std::string before = DumpNumber("transfer_count");
    // The action is answered once its handler ends: pressed from a thread of its own, so the
    // signal comes while the window waits for the mouse.
    std::thread press([&profile1] { (void)profile1.DoAction("Toggle"); });
    const bool writing = WaitUntil([&] { return DumpNumber("transfer_count") != before; });
    // Not an ASSERT: returning here would destroy a std::thread that was not joined, which ends
    // the whole test program. For the same reason the signal is sent under an `if`, and join is
    // reached on both paths.
    EXPECT_TRUE(writing);
    if (writing) {
        EXPECT_EQ(::kill(program_->Pid(), SIGTERM), 0);
    }
    press.join();
    EXPECT_TRUE(WaitUntil([&] { return !program_->Alive(); }));
    // A later start is the program, not a silent second copy.
    const std::unique_ptr<SessionProgram> again = Start();
    // A start that finds another copy running ends by itself, so the main window of this one
    // appearing shows that the lock was given up.
    ASSERT_NE(again, nullptr);
    const Accessible app = session_->Client().WaitForApplication("zorcfg", again->Pid());
    EXPECT_TRUE(app && WaitForWindow(app, "GAMING MOUSE CONFIG"));
}

TEST_F(ZorcfgProcess, AButtonsFunctionIsChosenFromItsMenuWithoutAPointer) {
    ASSERT_TRUE(Control(ATSPI_ROLE_PUSH_BUTTON, "RIGHT CLICK").DoAction("Press"));
    const Accessible media = WaitFor(app_, Query{.role = ATSPI_ROLE_MENU_ITEM, .name = "MEDIA"});
    ASSERT_TRUE(media) << DumpTree(app_, 3);
    ASSERT_TRUE(media.DoAction("Press"));
    const Accessible volumeUp =
        WaitFor(app_, Query{.role = ATSPI_ROLE_MENU_ITEM, .name = "VOLUME UP"});
    ASSERT_TRUE(volumeUp) << DumpTree(app_, 3);
    ASSERT_TRUE(volumeUp.DoAction("Press"));
    // Looked up by its description, because the name is the function now assigned and changes from
    // RIGHT CLICK to VOLUME UP. BUTTON 2 is entry 1 of ButtonFuncInfo.
    const Accessible control =
        WaitFor(window_, Query{.role = ATSPI_ROLE_PUSH_BUTTON, .description = "BUTTON 2"});
    ASSERT_TRUE(control);
    EXPECT_TRUE(WaitForName(control, "VOLUME UP"));
    ASSERT_TRUE(Control(ATSPI_ROLE_PUSH_BUTTON, "APPLY").DoAction("Press"));
    EXPECT_TRUE(WaitUntil([&] {
        const auto stored = StoredProfile();
        const TBUTTONFUNCINFO& entry = stored->ConfigInfo.ButtonFuncInfo[1];
        // The media key is stored as two bytes, and both are compared: a stale high byte would
        // make it another key.
        return entry.FunctionType == kFnConsumerKey && entry.MediaKeyLow == 0xE9 &&
               entry.MediaKeyHigh == 0;
    }));
}

// Follows a macro from the recorder into the stored set, onto the button, and at last into the
// mouse's macro memory. OK in the manager saves the set; the mouse gets it only with APPLY.
TEST_F(ZorcfgProcess, AMacroRecordedInTheManagerIsAssignedAndReachesTheMouseWithApply) {
    ASSERT_TRUE(Control(ATSPI_ROLE_PUSH_BUTTON, "RIGHT CLICK").DoAction("Press"));
    for (const char* item : {"MACRO", "MACRO MANAGER"}) {
        const Status pressed = PressMenuItem(item);
        ASSERT_TRUE(pressed) << pressed.error;
    }
    const Accessible manager = WaitForWindow(app_, "MACRO MANAGER");
    ASSERT_TRUE(manager) << DumpTree(app_, 2);
    const auto in = [&manager](const std::string& name) {
        const Accessible found = WaitFor(manager, Query{.name = name});
        EXPECT_TRUE(found) << "no " << name << "\n" << DumpTree(manager, 3);
        return found;
    };

    ASSERT_TRUE(in("NEW").DoAction("Press"));
    const Accessible create = WaitForWindow(app_, "CREATE MACRO");
    ASSERT_TRUE(create) << DumpTree(app_, 2);
    const Accessible name = WaitFor(create, Query{.role = ATSPI_ROLE_TEXT});
    ASSERT_TRUE(name) << DumpTree(create);
    ASSERT_TRUE(name.SetText("Jump"));
    ASSERT_TRUE(
        WaitFor(create, Query{.role = ATSPI_ROLE_PUSH_BUTTON, .name = "OK"}).DoAction("Press"));
    ASSERT_TRUE(WaitFor(manager, Query{.role = ATSPI_ROLE_LIST_ITEM, .name = "Jump"}))
        << DumpTree(manager, 3);

    // Without the recorded pauses the steps are the keys alone, however fast they come.
    const Accessible delays = in("RECORD DELAYS BETWEEN ACTION");
    // Toggled only when it is on, so the box ends up off whatever state the manager opened with.
    if (delays.Has(ATSPI_STATE_CHECKED)) {
        ASSERT_TRUE(delays.DoAction("Toggle"));
    }
    ASSERT_TRUE(WaitUntil([&] { return !delays.Has(ATSPI_STATE_CHECKED); }));
    const Accessible start = in("START");
    const Accessible stop = in("STOP");
    ASSERT_TRUE(start.DoAction("Toggle"));
    // Keys count only while recording runs, and STOP becoming enabled is the sign of that; a key
    // sent earlier could be lost.
    ASSERT_TRUE(WaitUntil([&] { return stop.Has(ATSPI_STATE_ENABLED); })) << DumpTree(manager, 2);
    const auto rows = [&manager](const std::string& text) {
        return FindAll(manager, Query{.role = ATSPI_ROLE_LIST_ITEM, .name = text}).size();
    };
    ASSERT_TRUE(PressKey(XK_a));
    // One key stroke makes two rows of the same name, the press and the release. Waiting for both
    // before the next key fixes the order of the four steps checked below.
    ASSERT_TRUE(WaitUntil([&] { return rows(" A") == 2; })) << DumpTree(manager, 3);
    ASSERT_TRUE(PressKey(XK_b));
    ASSERT_TRUE(WaitUntil([&] { return rows(" B") == 2; })) << DumpTree(manager, 3);
    ASSERT_TRUE(stop.DoAction("Toggle"));
    ASSERT_TRUE(WaitUntil([&] { return start.Has(ATSPI_STATE_ENABLED); }));
    ASSERT_TRUE(in("OK").DoAction("Press"));
    ASSERT_TRUE(WaitUntil([&] { return !FindWindow(app_, "MACRO MANAGER"); }));

    const Accessible control =
        WaitFor(window_, Query{.role = ATSPI_ROLE_PUSH_BUTTON, .description = "BUTTON 2"});
    ASSERT_TRUE(control);
    // The name counts from 1 and the index from 0: the new macro is at index 2, after two that
    // were there before, and shows as MACRO #3.
    EXPECT_TRUE(WaitForName(control, "MACRO #3")) << control.Name();

    // OK has saved the set: the new macro holds the keys as recorded.
    TuiMacroSetClass sets;
    StoredMacros(sets);
    const TuiMacroClass& macros = sets.CurrentMacroClass();
    ASSERT_EQ(macros.IndexOfMacroName(u"Jump"), 2);
    std::vector<std::pair<std::uint16_t, std::uint16_t>> steps;  // state, virtual key
    for (const TMACROKEY& step : MacroSteps(macros.MacroKeyInfoList()[2])) {
        EXPECT_EQ(step.nKeyType, kStepKey);
        steps.emplace_back(step.nKeyState, StepValue16(step));
    }
    // Steps hold virtual keys, not X keysyms: the XK_a pressed above is 0x61, while the recorded
    // step is 0x41.
    constexpr std::uint16_t kVkA = 0x41;
    constexpr std::uint16_t kVkB = 0x42;
    EXPECT_EQ(steps, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{kStatePress, kVkA},
                                                                           {kStateRelease, kVkA},
                                                                           {kStatePress, kVkB},
                                                                           {kStateRelease, kVkB}}));
    auto list = std::make_unique<TMACROKEYINFOLIST>();
    macros.GetMacroKeyInfoList(*list);
    auto table = std::make_unique<DeviceMacroTable>();
    EncodeMacroTable(*list, *table);
    const auto length = static_cast<std::size_t>(table->lengths[2]);
    // With a length of 0 both images would be empty and the comparison would pass without having
    // looked at anything.
    ASSERT_GT(length, 0U);
    const std::string image = Hex(std::span(table->images[2]).first(length));
    const std::uint32_t slot = kAddrMacroBase + 2 * kMacroSlotStride;
    // The slot must differ before APPLY; otherwise finding the image there afterwards would not
    // show that APPLY wrote it.
    ASSERT_NE(DeviceBytes(slot, length), image);

    ASSERT_TRUE(Control(ATSPI_ROLE_PUSH_BUTTON, "APPLY").DoAction("Press"));
    EXPECT_TRUE(WaitUntil([&] { return DeviceBytes(slot, length) == image; }))
        << DeviceBytes(slot, length) << " != " << image;
    const auto stored = StoredProfile();
    const TBUTTONFUNCINFO& entry = stored->ConfigInfo.ButtonFuncInfo[1];
    EXPECT_EQ(entry.FunctionType, kFnMacro);
    EXPECT_EQ(entry.MacroKeyInfo.nMacroIndex, 2);
}

// Each button is toggled, and a state of another control must vanish as the effect of its handler.
// The order of the rows matters: GENERAL can take the check from DPI only because the first row
// gave it to DPI.
TEST_F(ZorcfgProcess, CheckableButtonsActOnTheirAccessibleToggle) {
    struct Case {
        const char* button;
        AtspiRole watchedRole;
        const char* watched;
        AtspiStateType gone;  // what the button's handler takes from `watched`
    };
    const Case cases[] = {
        {"DPI", ATSPI_ROLE_CHECK_BOX, "GENERAL", ATSPI_STATE_CHECKED},
        {"DPI1", ATSPI_ROLE_RADIO_BUTTON, "DPI LEVEL 1", ATSPI_STATE_ENABLED},
        {"GENERAL", ATSPI_ROLE_CHECK_BOX, "DPI", ATSPI_STATE_CHECKED},
        {"SIDE", ATSPI_ROLE_CHECK_BOX, "FRONT", ATSPI_STATE_CHECKED},
        {"PROFILE1", ATSPI_ROLE_CHECK_BOX, "PROFILE3", ATSPI_STATE_CHECKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const Accessible watched = Control(c.watchedRole, c.watched);
        // The state has to be there first, or its absence after the toggle would prove nothing.
        ASSERT_TRUE(watched.Has(c.gone)) << DumpTree(window_, 6);
        ASSERT_TRUE(Control(ATSPI_ROLE_CHECK_BOX, c.button).DoAction("Toggle"));
        EXPECT_TRUE(WaitUntil([&] { return !watched.Has(c.gone); }));
    }
}

TEST_F(ZorcfgProcess, TheLanguageIsChosenOnTheInfoPage) {
    ASSERT_TRUE(Tab("INFO"));
    // The box is named after the language now chosen, so what it is for can be learned only from
    // its label, through the LABELLED_BY relation.
    const Accessible languages = Control(ATSPI_ROLE_COMBO_BOX, "American English");
    ASSERT_TRUE(languages);
    const std::vector<Accessible> labels = languages.Related(ATSPI_RELATION_LABELLED_BY);
    ASSERT_EQ(labels.size(), 1U);
    EXPECT_EQ(labels[0].Name(), "LANGUAGE");
    ASSERT_TRUE(ChooseItem(languages, "Deutsch"));
    // The APPLY button under its German name: the running window changes its texts without a new
    // start.
    EXPECT_TRUE(Control(ATSPI_ROLE_PUSH_BUTTON, "ÜBERNEHMEN"));
}

// The monitor's switch notices: each box stores its own value at once, and shows what zorctl
// stored meanwhile when the page is chosen again.
TEST_F(ZorcfgProcess, TheSwitchNoticesAreChosenOnTheInfoPage) {
    // Gives an empty optional when no value is stored. That is not equal to 0U, so the wait for 0
    // below needs a value really written.
    const auto stored = [this](const char* name) {
        std::optional<std::uint32_t> value;
        WithStoredFiles([&](TDM& dm) {
            value = dm.Store().ReadDword(RegRoot::CurrentUser, dm.RegistryKeyPath(), name);
        });
        return value;
    };
    ASSERT_TRUE(Tab("INFO"));
    const Accessible dpi = Control(ATSPI_ROLE_CHECK_BOX, "DPI NOTICES");
    const Accessible profile = Control(ATSPI_ROLE_CHECK_BOX, "PROFILE NOTICES");
    // Both boxes are on although no value need be stored: the profile box still has none after the
    // DPI box was toggled.
    ASSERT_TRUE(dpi.Has(ATSPI_STATE_CHECKED));
    ASSERT_TRUE(profile.Has(ATSPI_STATE_CHECKED));
    ASSERT_TRUE(dpi.DoAction("Toggle"));
    EXPECT_TRUE(WaitUntil([&] { return stored(kDpiNoticesValueName) == 0U; }));
    EXPECT_FALSE(stored(kProfileNoticesValueName).has_value());

    ASSERT_EQ(Zorctl("notices profile off"), 0);
    // The page is left and chosen again because that is when the boxes are read from the store
    // anew.
    ASSERT_TRUE(Tab("GENERAL"));
    ASSERT_TRUE(Tab("INFO"));
    EXPECT_TRUE(WaitUntil([&] { return !profile.Has(ATSPI_STATE_CHECKED); }));
    ASSERT_TRUE(profile.DoAction("Toggle"));
    EXPECT_TRUE(WaitUntil([&] { return stored(kProfileNoticesValueName) == 1U; }));
    EXPECT_FALSE(dpi.Has(ATSPI_STATE_CHECKED));
}

TEST_F(ZorcfgProcess, ASecondStartEndsAtOnceAndLeavesTheFirstWindowAlone) {
    const std::unique_ptr<SessionProgram> second = Start();
    ASSERT_NE(second, nullptr);
    // The second copy has to end by itself; the two checks after it make sure that it did not take
    // the first one or its window along.
    EXPECT_TRUE(WaitUntil([&] { return !second->Alive(); }));
    EXPECT_TRUE(program_->Alive());
    EXPECT_TRUE(FindWindow(app_, "GAMING MOUSE CONFIG"));
}

TEST_F(ZorcfgProcess, EveryOperableControlHasAName) {
    for (const char* tab : {"GENERAL", "DPI", "LIGHT", "INFO"}) {
        ASSERT_TRUE(Tab(tab));
        const std::vector<Accessible> unnamed = UnnamedControls(window_);
        std::string names;
        for (const Accessible& control : unnamed) names += control.Describe() + "\n";
        // The unnamed controls are gathered first and reported together, and EXPECT lets the
        // remaining tabs be checked as well.
        EXPECT_TRUE(unnamed.empty()) << tab << ":\n" << names;
    }
}

// The rules of a profile per application, made in the APPLICATIONS window as a screen reader
// reaches it: each change is in the file at once, beside what zorctl stored before.
TEST_F(ZorcfgProcess, RulesAreAddedAndRemovedInTheApplicationsWindow) {
    const fs::path file = Home() / ".config" / "zor" / "applications.conf";
    const auto stored = [&file] { return LoadAppRules(file).rules; };
    ASSERT_EQ(Zorctl("app add steam PROFILE5 --by class"), 0);
    // A window of this test program, as the window manager lists it.
    const auto game =
        test::X11ClientWindow::Open(session_->Display(), "gameinst", "GameClass", "Level 1");
    ASSERT_NE(game, nullptr);
    // The window belongs to this test process, so the list of open windows shows it under the name
    // of the test's own executable.
    const std::string self = fs::read_symlink("/proc/self/exe").filename().string();

    ASSERT_TRUE(Control(ATSPI_ROLE_PUSH_BUTTON, "APPLICATIONS").DoAction("Press"));
    const Accessible dialog = WaitForWindow(app_, "APPLICATIONS");
    ASSERT_TRUE(dialog) << DumpTree(app_, 2);
    const auto in = [&dialog](const Query& query) {
        const Accessible found = WaitFor(dialog, query);
        EXPECT_TRUE(found) << query.Describe() << "\n" << DumpTree(dialog, 4);
        return found;
    };
    std::string unnamed;
    for (const Accessible& control : UnnamedControls(dialog)) unnamed += control.Describe() + "\n";
    EXPECT_TRUE(unnamed.empty()) << unnamed;
    // Opened after zorctl's edit, the window shows it; the first rule switched following on.
    ASSERT_TRUE(in({.role = ATSPI_ROLE_LIST_ITEM, .name = "steam · CLASS · PROFILE5"}));
    const Accessible follow =
        in({.role = ATSPI_ROLE_CHECK_BOX, .name = "FOLLOW THE APPLICATION IN FRONT"});
    EXPECT_TRUE(follow.Has(ATSPI_STATE_CHECKED));

    // Chosen from the open windows: matched by its program, or by its class.
    const Accessible name = in({.role = ATSPI_ROLE_TEXT, .name = "APPLICATION:"});
    const Status window = ChooseItem(
        in({.role = ATSPI_ROLE_COMBO_BOX, .description = "OPEN WINDOWS:"}), self + " — Level 1");
    ASSERT_TRUE(window) << window.error;
    EXPECT_TRUE(WaitUntil([&] { return name.Text() == self; })) << name.Text().value_or("");
    const Status byClass =
        ChooseItem(in({.role = ATSPI_ROLE_COMBO_BOX, .description = "MATCHED BY:"}), "CLASS");
    ASSERT_TRUE(byClass) << byClass.error;
    // The window is still the chosen one, so changing the kind of match swaps the text in the
    // field from its program to its class.
    EXPECT_TRUE(WaitUntil([&] { return name.Text() == "GameClass"; }));
    ASSERT_TRUE(in({.role = ATSPI_ROLE_PUSH_BUTTON, .name = "ADD"}).DoAction("Press"));
    // No profile was chosen for this rule, so it takes PROFILE1, stored as 0.
    ASSERT_TRUE(in({.role = ATSPI_ROLE_LIST_ITEM, .name = "GameClass · CLASS · PROFILE1"}));

    // Typed.
    const Status byExe =
        ChooseItem(in({.role = ATSPI_ROLE_COMBO_BOX, .description = "MATCHED BY:"}), "EXE");
    ASSERT_TRUE(byExe) << byExe.error;
    // Typed after EXE is chosen, because a change of the kind of match can rewrite this field, as
    // it did above.
    ASSERT_TRUE(name.SetText("firefox"));
    const Status profile =
        ChooseItem(in({.role = ATSPI_ROLE_COMBO_BOX, .description = "PROFILE:"}), "PROFILE2");
    ASSERT_TRUE(profile) << profile.error;
    ASSERT_TRUE(in({.role = ATSPI_ROLE_PUSH_BUTTON, .name = "ADD"}).DoAction("Press"));
    // Rules are kept in the order they were added, zorctl's first, and profiles count from 0:
    // PROFILE5 is 4, PROFILE1 is 0, PROFILE2 is 1.
    EXPECT_TRUE(WaitUntil([&] {
        return stored() == AppRules{true,
                                    {{MatchBy::Class, "steam", 4},
                                     {MatchBy::Class, "GameClass", 0},
                                     {MatchBy::Exe, "firefox", 1}}};
    }));
    ASSERT_TRUE(in({.role = ATSPI_ROLE_LIST_ITEM, .name = "firefox · EXE · PROFILE2"}));

    const Status chosen = ChooseItem(in({.name = "RULES"}), "steam · CLASS · PROFILE5");
    ASSERT_TRUE(chosen) << chosen.error;
    ASSERT_TRUE(in({.role = ATSPI_ROLE_PUSH_BUTTON, .name = "REMOVE"}).DoAction("Press"));
    EXPECT_TRUE(WaitUntil([&] {
        return stored() ==
               AppRules{true, {{MatchBy::Class, "GameClass", 0}, {MatchBy::Exe, "firefox", 1}}};
    }));

    ASSERT_TRUE(follow.DoAction("Toggle"));
    EXPECT_TRUE(WaitUntil([&] { return !stored().following; }));

    ASSERT_TRUE(in({.role = ATSPI_ROLE_PUSH_BUTTON, .name = "CLOSE"}).DoAction("Press"));
    EXPECT_TRUE(WaitUntil([&] { return !FindWindow(app_, "APPLICATIONS"); }));
    // Switching following off leaves the rules in place, and closing the window changes nothing
    // more in the file.
    EXPECT_EQ(stored(),
              (AppRules{false, {{MatchBy::Class, "GameClass", 0}, {MatchBy::Exe, "firefox", 1}}}));
}

}  // namespace
}  // namespace zor
