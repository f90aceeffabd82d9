// zorctl macro record: what the recorder lists becomes the macro's steps as in the manager.
#include <gtest/gtest.h>

#include "cli/exit_codes.h"
#include "cli/macro_edits.h"
#include "tests/support/temp_env.h"

namespace zor::test {
namespace {

// State 1 is listed as "down" and 0 as "up"; vk is the key's code, such as 'A'.
TMACROKEYHOOK Key(std::uint16_t vk, std::uint16_t state) {
    TMACROKEYHOOK item;
    item.nKeyType = TMACROKEYHOOK::kKey;
    item.nKeyState = state;
    item.nKeyValue = vk;
    return item;
}
TMACROKEYHOOK Pause(std::uint16_t ms) {
    TMACROKEYHOOK item;
    item.nKeyValue = ms;  // a delay by default
    return item;
}

class MacroRecordingEdit : public ::testing::Test {
protected:
    // Leaves a set "Set" with one macro "Rec", the name that the tests' commands go by. The set is
    // made current before the macro is created, and the macro is then saved back to the current
    // list.
    void SetUp() override {
        sets_.LoadMacrosetDB((dir_.Path() / "MacroSet.MSDB").string());
        ASSERT_TRUE(sets_.CreateNewMacroSet(u"Set"));
        sets_.SwitchToMacroSet(u"Set");
        ASSERT_TRUE(sets_.CreateNewMacro(u"Rec"));
        sets_.SaveBackCurrentMacroClassDataToCurrentMacroList();
    }
    std::string Record(const std::vector<TMACROKEYHOOK>& recording) {
        MacroEditResult result;
        const std::optional<EditError> error = StoreRecording(sets_, "Rec", recording, result);
        EXPECT_FALSE(error) << error->message;
        return result.shown;
    }
    std::string Edit(std::vector<std::string> words) {
        MacroEditResult result;
        const std::optional<EditError> error = EditMacros(sets_, words, result);
        EXPECT_FALSE(error) << error->message;
        return result.shown;
    }

    TempDir dir_;
    TuiMacroSetClass sets_;
};

// The recording is A down, 50 ms, A up, 30 ms, Escape down (0x1B). With automatic delay off both
// pauses drop out, leaving 2 steps and a total of 0 ms.
TEST_F(MacroRecordingEdit, TheEscapeThatEndsIsNoStepAndTheMacrosOptionsHold) {
    const std::vector<TMACROKEYHOOK> recording{Key('A', 1), Pause(50), Key('A', 0), Pause(30),
                                               Key(0x1B, 1)};
    EXPECT_EQ(Record(recording),
              "Rec: 2 steps, loop 0, automatic delay off, total delay 0 ms\n"
              "  1. key   down A\n"
              "  2. key   up   A\n");
    (void)Edit({"auto-delay", "Rec", "on"});
    (void)Edit({"loop", "Rec", "4"});
    // With automatic delay on, the 50 ms pause stays, while the 30 ms before the Escape goes with
    // it: 3 steps, 50 ms in total. The new recording replaces the 2 old steps, and loop 4 survives
    // it.
    EXPECT_EQ(Record(recording),
              "Rec: 3 steps, loop 4, automatic delay on, total delay 50 ms\n"
              "  1. key   down A\n"
              "  2. delay 50 ms\n"
              "  3. key   up   A\n");
}

// The set holds just "Rec", so "Other" must come back as an error with the exit code for unknown
// names.
TEST_F(MacroRecordingEdit, AnUnknownMacroIsRefused) {
    MacroEditResult result;
    const std::optional<EditError> error = StoreRecording(sets_, "Other", {Key('B', 1)}, result);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->exitCode, kExitUnknownName);
}

}  // namespace
}  // namespace zor::test
