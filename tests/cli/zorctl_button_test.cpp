// zorctl button: the window's button menu from the shell, against the stored profiles.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "config_core/button_assignment.h"
#include "hook/key_table.h"
#include "tests/cli/zorctl_edit_fixture.h"

namespace zor::test {
namespace {

using Entries = std::span<TBUTTONFUNCINFO>;

using ZorctlButton = ZorctlEditTest;

// Puts a captured key where the dialog would, ready for AssignMenuItem. The rows below pass
// extended as 1 for PAGE_UP and 0 for F5.
void SingleKey(TBUTTONFUNCINFO& e, std::uint16_t vk, std::uint16_t extended) {
    e.SingleKeyInfo.nKeyValue1 = vk;
    e.SingleKeyInfo.nKey1Extended = extended;
}

// Writes all five fields, so nothing of an earlier combination on the same button is left. A vk2
// of 0 means there is no second key.
void Combo(TBUTTONFUNCINFO& e, std::uint16_t modifier, std::uint16_t vk1, std::uint16_t vk2 = 0) {
    e.ComboKeyInfo.nModifier = modifier;
    e.ComboKeyInfo.nKeyValue1 = vk1;
    e.ComboKeyInfo.nKey1Extended = 0;
    e.ComboKeyInfo.nKeyValue2 = vk2;
    e.ComboKeyInfo.nKey2Extended = 0;
}

// Each command stores what the window stores for the same menu item and captured data, in that
// profile only. The rows run in order in one HOME; the current profile is PROFILE3 (index 2).
TEST_F(ZorctlButton, EachFunctionStoresWhatTheWindowStores) {
    // The macro must exist before the set is opened below, or the row that assigns it would not
    // find it. It becomes the third of the set, after Macro1 and Macro2, which is why show prints
    // MACRO #3.
    AddMacros({u"Burst"});
    TuiMacroSetClass sets;
    const Manager m;
    OpenDefaultMacroSet(sets, m.dm);
    struct Row {
        const char* command;
        int slot;
        // Gets all the buttons of the profile, not just one, because AssignMacro takes the whole
        // list.
        std::function<void(Entries)> window;  // the menu item chosen with the dialog's capture
    };
    // Button N of the command is entry N - 1. The names vary in case, quotes, underscores and
    // trailing dots on purpose. In "win+a++" the last plus is itself a key: Win, A (0x41) and
    // keypad plus (0x6B). "fire_key 7" follows "5 100" on button 8 and keeps the delay of 100,
    // while button 9 has no earlier values and gets the defaults.
    const Row rows[] = {
        {"button 2 'right click'", 2, [](Entries e) { AssignMenuItem(e[1], 1, 2); }},
        {"button --profile 0 4 copy", 0, [](Entries e) { AssignMenuItem(e[3], 3, 802); }},
        {"button 5 PLAY/PAUSE", 2, [](Entries e) { AssignMenuItem(e[4], 4, 1001); }},
        {"button 6 single key page_up", 2,
         [](Entries e) {
             SingleKey(e[5], 0x21, 1);
             AssignMenuItem(e[5], 5, kMenuSingleKey);
         }},
        {"button 6 SINGLE_KEY f5", 2,
         [](Entries e) {
             SingleKey(e[5], 0x74, 0);
             AssignMenuItem(e[5], 5, kMenuSingleKey);
         }},
        {"button 7 combo key Ctrl+Shift+Z", 2,
         [](Entries e) {
             Combo(e[6], kModCtrl | kModShift, 0x5A);
             AssignMenuItem(e[6], 6, kMenuComboKey);
         }},
        {"button 7 combo_key win+a++", 2,
         [](Entries e) {
             Combo(e[6], kModWin, 0x41, 0x6B);
             AssignMenuItem(e[6], 6, kMenuComboKey);
         }},
        {"button 8 'fire key' 5 100", 2,
         [](Entries e) {
             e[7].FireKeyInfo = {5, 100};
             AssignMenuItem(e[7], 7, kMenuFireKey);
         }},
        {"button 8 fire_key 7", 2,
         [](Entries e) {
             e[7].FireKeyInfo.nLoopCount = 7;  // the stored delay stays
             AssignMenuItem(e[7], 7, kMenuFireKey);
         }},
        {"button 9 FIRE_KEY...", 2,
         [](Entries e) {
             e[8].FireKeyInfo = {kFireDefaultTimes, kFireDefaultDelayMs};
             AssignMenuItem(e[8], 8, kMenuFireKey);
         }},
        {"button 10 'mute(microphone)'", 2, [](Entries e) { AssignMenuItem(e[9], 9, 1008); }},
        {"button 11 dpi +", 2, [](Entries e) { AssignMenuItem(e[10], 10, 14); }},
        {"button 12 profile_switch", 2, [](Entries e) { AssignMenuItem(e[11], 11, 16); }},
        {"button 13 disable", 2, [](Entries e) { AssignMenuItem(e[12], 12, kMenuDisable); }},
        {"button 18 show desktop", 2, [](Entries e) { AssignMenuItem(e[17], 17, 905); }},
        {"button 14 macro Burst", 2,
         [&sets](Entries e) {
             TuiMacroClass& macros = sets.CurrentMacroClass();
             const int k = macros.IndexOfMacroName(u"Burst");
             // A failed ASSERT leaves only this lambda, not the test; the comparison in the loop
             // still runs afterwards.
             ASSERT_TRUE(AssignMacro(e, 13, k, macros, sets.CurrentMacroSetName(), u"Burst"));
         }},
    };
    // What all five profiles should hold, carried from row to row. Only the slot a row names is
    // renewed.
    std::array<ProfileBytes, kProfileCount> expected = AllStoredProfiles();
    for (const Row& row : rows) {
        // Loaded before the command runs, so the expected bytes are the old state plus the change
        // the window makes, not the command's own result.
        auto info = StoredProfile(row.slot);
        row.window(info->ConfigInfo.ButtonFuncInfo);
        expected[row.slot] = BytesOfProfile(*info);
        const RunResult r = RunZorctl(row.command);
        ASSERT_EQ(r.exitCode, 0) << row.command << "\n" << r.output;
        const std::array<ProfileBytes, kProfileCount> stored = AllStoredProfiles();
        for (int slot = 0; slot < kProfileCount; ++slot) {
            // All slots are compared, so a command that also touches another profile fails here.
            EXPECT_TRUE(stored[slot] == expected[slot]) << row.command << ": PROFILE" << slot + 1;
        }
    }
    // Shows the last state of each button: button 6 was PAGE_UP before F5, and button 8 has 7
    // times with the delay of 100 from the row before.
    const RunResult show = RunZorctl("show");
    for (const char* line : {" 6: SINGLE KEY  [F5]\n", " 7: COMBO KEY  [WIN+A++]\n",
                             " 8: FIRE KEY...  [7 times, 100 ms apart]\n",
                             "14: MACRO #3  [<Burst> from set <DefaultMacroSet>]\n"}) {
        EXPECT_NE(show.output.find(line), std::string::npos) << line << "\n" << show.output;
    }
}

TEST_F(ZorctlButton, RefusesWhatTheMenuAndItsDialogsCannotGive) {
    const std::array<ProfileBytes, kProfileCount> before = AllStoredProfiles();
    // The exit codes fall into three groups: 10 for a button number or a fire key value out of
    // range, 20 for a function, key or macro that cannot be found, 2 for a command put together
    // wrongly. A --profile of 5 belongs to the last group, although it too is a number out of
    // range.
    ExpectRefused({
        {"button 19 click", 10, "1 to 18"},
        {"button 0 click", 10, "1 to 18"},
        {"button 2 middle", 20, "no function 'middle'"},
        {"button 2 basic", 20, "no function 'basic'"},
        {"button 2 single key NOKEY", 20, "no key 'NOKEY'"},
        {"button 2 single key", 20, "no key ''"},
        {"button 2 combo key Ctrl+", 20, "no key combination"},
        {"button 2 combo key Ctrl+L_SHIFT", 20, "no key combination"},
        {"button 2 combo key A+B+C", 20, "no key combination"},
        {"button 2 fire key 0", 10, "1 to 255"},
        {"button 2 fire key 3 256", 10, "1 to 255"},
        {"button 2 fire key 3 60 9", 2, "TIMES and DELAY"},
        {"button 2 macro Nothing", 20, "no macro 'Nothing' in the macro set 'DefaultMacroSet'"},
        {"button 2 macro", 2, "the macro's name"},
        {"button 2 click twice", 2, "more than the function takes"},
        {"button --profile 5 2 click", 2, "usage"},
        {"button 2", 2, "usage"},
    });
    // One comparison after all the rows is enough: a refused command that stored something would
    // leave a difference.
    EXPECT_TRUE(AllStoredProfiles() == before);
}

TEST_F(ZorctlButton, KeepsTheLastClick) {
    const char* refused = "AT LEAST ONE \"CLICK\" FUNCTION TO BE RETAINED.";
    const auto only = StoredProfile(2);
    // The test rests on this start: one CLICK in the profile, on button 1 (entry 0).
    ASSERT_EQ(CountClickButtons(only->ConfigInfo.ButtonFuncInfo), 1);
    ASSERT_TRUE(HoldsLastClick(only->ConfigInfo.ButtonFuncInfo, 0));
    // Even giving button 1 the CLICK it already has is refused, with the same code 21.
    for (const char* command : {"button 1 right_click", "button 1 click"}) {
        const RunResult r = RunZorctl(command);
        EXPECT_EQ(r.exitCode, 21) << command;
        EXPECT_NE(r.output.find(refused), std::string::npos) << r.output;
    }
    // Another profile has its own CLICK; a second CLICK frees the first.
    EXPECT_EQ(RunZorctl("button --profile 0 1 disable").exitCode, 21);
    // Now buttons 1 and 2 both have CLICK, so button 1 may change. That leaves button 2 with the
    // only one, and disabling it is refused in turn.
    ASSERT_EQ(RunZorctl("button 2 click").exitCode, 0);
    EXPECT_EQ(RunZorctl("button 1 right_click").exitCode, 0);
    EXPECT_EQ(RunZorctl("button 2 disable").exitCode, 21);
}

TEST_F(ZorctlButton, AtMostFiveMacrosPerProfile) {
    AddMacros({u"M3", u"M4", u"M5", u"M6"});
    const char* names[] = {"Macro1", "Macro2", "M3", "M4", "M5"};
    // Puts the five macros on buttons 2 to 6, which fills the profile's limit exactly.
    for (int k = 0; k < 5; ++k) {
        const std::string command = "button " + std::to_string(k + 2) + " macro " + names[k];
        ASSERT_EQ(RunZorctl(command).exitCode, 0) << command;
    }
    // Taken when the limit is reached, to show that the refused sixth macro changes nothing.
    const ProfileBytes five = BytesOfProfile(*StoredProfile(2));
    const RunResult sixth = RunZorctl("button 8 macro M6");
    EXPECT_EQ(sixth.exitCode, 22);
    EXPECT_NE(sixth.output.find("YOU CAN ASSIGN MACROS TO BUTTONS SHALL NOT EXCEED 5 ."),
              std::string::npos)
        << sixth.output;
    EXPECT_EQ(BytesOfProfile(*StoredProfile(2)), five);
    // A macro already on a button counts once; replacing one frees its place.
    EXPECT_EQ(RunZorctl("button 8 macro M3").exitCode, 0);
    // Button 2 had Macro1, so four different macros are left and M6 on button 9 makes five again.
    // M3 counts once although it is on buttons 4 and 8.
    EXPECT_EQ(RunZorctl("button 2 click").exitCode, 0);
    EXPECT_EQ(RunZorctl("button 9 macro M6").exitCode, 0);
    // The limit is counted for each profile, so profile 0 takes M6 while the current one is full.
    EXPECT_EQ(RunZorctl("button --profile 0 2 macro M6").exitCode, 0);
}

}  // namespace
}  // namespace zor::test
