// zorctl macro: the macro manager's edits from the shell, against the stored database and the
// buttons that name the macros.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config_core/button_assignment.h"
#include "profile/function_table.h"
#include "profile/wide_text.h"
#include "tests/cli/zorctl_edit_fixture.h"

namespace zor::test {
namespace {

using ZorctlMacro = ZorctlEditTest;

// Builds one macro step by step, then checks that the text view, the JSON view and the list all
// agree on what was stored. The order matters: key a is added before automatic delay is switched
// on, so its down and up stay adjacent, while the later click and key get a pause between theirs.
TEST_F(ZorctlMacro, CreatedMacroTakesStepsAndOptionsAndKeepsThemStored) {
    const char* steps[] = {"create Combo1",        "add-key Combo1 a",
                           "auto-delay Combo1 on", "add-mouse Combo1 LEFT",
                           "add-delay Combo1 250", "add-key Combo1 page up",
                           "loop Combo1 3"};
    for (const char* command : steps) {
        const RunResult r = RunZorctl(std::string("macro ") + command);
        // An assertion that ends the test, because each later command edits the macro that the
        // earlier ones built.
        ASSERT_EQ(r.exitCode, 0) << command << "\n" << r.output;
    }
    // The key step pair and the mouse click each get the tools' 10 ms pause once automatic
    // delay is on.
    EXPECT_EQ(RunZorctl("macro show Combo1").output,
              "Combo1: 9 steps, loop 3, automatic delay on, total delay 270 ms\n"
              "  1. key   down A\n"
              "  2. key   up   A\n"
              "  3. mouse down Mouse Left Click\n"
              "  4. delay 10 ms\n"
              "  5. mouse up   Mouse Left Click\n"
              "  6. delay 250 ms\n"
              "  7. key   down PAGE UP\n"
              "  8. delay 10 ms\n"
              "  9. key   up   PAGE UP\n");
    // The nine steps are 2 for a, 3 for the click, 1 for the plain delay and 3 for page up. The
    // total of 270 ms is 10 + 250 + 10 for a single pass; the loop count of 3 does not multiply
    // it.
    const std::string json = RunZorctl("macro show Combo1 --json").output;
    // The last fragment ends with the closing brackets of the array and the object, so it also
    // proves that the key release is the final step.
    for (const char* part :
         {R"("loopCount":3,"autoDelay":true,"totalDelayMs":270)",
          R"({"type":"mouse","down":true,"vk":1,"extended":0,"name":"Mouse Left Click"})",
          R"({"type":"key","down":false,"vk":33,"extended":1,"name":"PAGE UP"}]})"}) {
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
    }
    // A fresh default set already holds Macro1 and Macro2, so the new macro is listed third.
    const std::string list = RunZorctl("macro list").output;
    EXPECT_NE(list.find("3. Combo1  steps 9  loop 3"), std::string::npos) << list;
}

// A button's record carries the macro's step count, so an edit to the macro has to reach the
// buttons in every profile that names it, not only those of the current profile.
TEST_F(ZorctlMacro, ButtonsFollowTheirMacroThroughEditsRenameAndDelete) {
    ASSERT_EQ(RunZorctl("macro create Burst").exitCode, 0);
    ASSERT_EQ(RunZorctl("button 4 macro Burst").exitCode, 0);
    ASSERT_EQ(RunZorctl("button --profile 0 5 macro Burst").exitCode, 0);
    // Reads the stored profile anew on each call, so it sees what the last command saved, and
    // returns the entry by value. Buttons count from 1 on the command line and from 0 here: button
    // 4 is index 3. Slot 2 is the profile that a command without --profile edits in this fresh
    // home.
    const auto entry = [](int slot, int button) {
        return StoredProfile(slot)->ConfigInfo.ButtonFuncInfo[button];
    };
    ASSERT_EQ(RunZorctl("macro add-delay Burst 40").exitCode, 0);
    EXPECT_EQ(entry(2, 3).MacroKeyInfo.MacroListCount, 1);
    EXPECT_EQ(entry(0, 4).MacroKeyInfo.MacroListCount, 1);

    ASSERT_EQ(RunZorctl("macro rename Burst Rapid").exitCode, 0);
    // Editing under the new name proves the link survived the rename: the count on the button goes
    // from 1 to 2.
    ASSERT_EQ(RunZorctl("macro add-delay Rapid 40").exitCode, 0);
    EXPECT_EQ(entry(2, 3).FunctionType, kFnMacro);
    EXPECT_EQ(entry(2, 3).MacroKeyInfo.MacroListCount, 2);
    EXPECT_NE(RunZorctl("show").output.find("4: MACRO #3  [<Rapid> from set"), std::string::npos);

    ASSERT_EQ(RunZorctl("macro delete Rapid").exitCode, 0);
    // A deleted macro leaves its buttons disabled, which is stored as two fields that must agree:
    // the disable menu item and the consumer key function type.
    for (const TBUTTONFUNCINFO& e : {entry(2, 3), entry(0, 4)}) {
        EXPECT_EQ(e.MenuItemId, kMenuDisable);
        EXPECT_EQ(e.FunctionType, kFnConsumerKey);
    }
    EXPECT_EQ(RunZorctl("macro show Rapid").exitCode, 20);
}

TEST_F(ZorctlMacro, RefusesWhatTheManagerRefuses) {
    AddMacros({u"Taken"});
    const Manager m;
    const std::string database = m.dm.GetPersonalDocumentMacroDatabasePath();
    // Taken after AddMacros has saved, so the comparison at the end covers the refused commands
    // alone.
    const std::vector<std::uint8_t> before = ReadFileBytes(database);
    // The codes separate the causes: 23 for a name in use, 20 for a name that is not known, 10 for
    // a number or switch value out of range, 2 for a malformed command. The delay rows sit just
    // outside both ends of 1 to 65535.
    ExpectRefused({
        {"macro create Macro1", 23, "a macro 'Macro1' exists already"},
        {"macro rename Macro1 Taken", 23, "'Taken' exists already"},
        {"macro show Nothing", 20, "no macro 'Nothing' in the macro set 'DefaultMacroSet'"},
        {"macro add-delay Macro1 0", 10, "1 to 65535"},
        {"macro add-delay Macro1 65536", 10, "1 to 65535"},
        {"macro add-key Macro1 NOKEY", 20, "no key 'NOKEY'"},
        {"macro add-mouse Macro1 thumb", 20, "left, right or middle"},
        {"macro loop Macro1 256", 10, "0 to 255"},
        {"macro auto-delay Macro1 maybe", 10, "on or off"},
        {"macro create ''", 2, "a name"},
        {"macro rename Macro1", 2, "takes 2 words"},
        {"macro play Macro1", 2, "unknown command 'play'"},
    });
    EXPECT_EQ(ReadFileBytes(database), before);
}

TEST_F(ZorctlMacro, ASetHoldsThirtyMacros) {
    // With the two default macros these 27 names make 29, so the next create fills the last place
    // and the one after it is refused.
    AddMacros({u"3",  u"4",  u"5",  u"6",  u"7",  u"8",  u"9",  u"10", u"11",
               u"12", u"13", u"14", u"15", u"16", u"17", u"18", u"19", u"20",
               u"21", u"22", u"23", u"24", u"25", u"26", u"27", u"28", u"29"});
    ASSERT_EQ(RunZorctl("macro create 30").exitCode, 0);
    const RunResult r = RunZorctl("macro create 31");
    EXPECT_EQ(r.exitCode, 24);
    EXPECT_NE(r.output.find("TOO MANY MACROS TO BE CREATE!"), std::string::npos) << r.output;
}

// Names come from files anyone can hand over (an imported profile, a macro database): printed,
// their control characters show as escapes and never reach the terminal.
TEST_F(ZorctlMacro, NamesFromFilesReachTheTerminalEscaped) {
    AddMacros({u"\x1b[31mRed\nLine"});
    auto profile = StoredProfile(0);
    // Index 4 is shown as button 5. The entry is made a single key so that show prints its text.
    TBUTTONFUNCINFO& button = profile->ConfigInfo.ButtonFuncInfo[4];
    button.MenuItemId = kMenuSingleKey;
    button.FunctionType = kFnSingleKey;
    WriteWideTextUtf8(button.SingleKeyInfo.SingleKeyText, "\x1b]0;owned\x07Key\nX");
    const TempDir dir;
    const std::filesystem::path file = dir.Path() / "handed-over.pfd";
    WriteFileBytes(file, BytesOfProfile(*profile));
    ASSERT_EQ(RunZorctl("import --profile 0 " + file.string()).exitCode, 0);
    struct Row {
        const char* command;
        const char* shows;
        const char* raw;
    };
    const Row rows[] = {
        {"show", R"(5: SINGLE KEY  [\x1b]0;owned\x07Key\nX])", "Key\nX"},
        {"macros", R"(3. \x1b[31mRed\nLine  steps 0)", "Red\nLine"},
        {"macro list", R"(3. \x1b[31mRed\nLine  steps 0)", "Red\nLine"},
        {"show --json", R"("detail":"\u001b]0;owned\u0007Key\nX")", "Key\nX"},
        {"macros --json", R"("name":"\u001b[31mRed\nLine")", "Red\nLine"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        const RunResult r = RunZorctl(row.command);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find(row.shows), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find(row.raw), std::string::npos) << r.output;
        // Line breaks are let through here since they also end ordinary lines; a break from inside
        // a name is caught by the raw check above.
        for (std::size_t i = 0; i < r.output.size(); ++i) {
            // Without the cast, bytes of 0x80 and up would be negative where char is signed and
            // fail the range check.
            const auto byte = static_cast<unsigned char>(r.output[i]);
            EXPECT_TRUE((byte >= 0x20 && byte != 0x7F) || byte == '\n')
                << "byte " << int{byte} << " at " << i;
        }
    }
}

}  // namespace
}  // namespace zor::test
