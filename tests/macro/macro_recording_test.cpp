/*
 * Checks how recorded key events and delays become the steps of a macro. Key and Delay build the
 * events, BuildMacroFromRecording turns them into a record under the given options, and Describe
 * gives the steps in short notation for comparison. The record passed in supplies what a new
 * recording must keep, such as its name and index, while its old steps must vanish.
 */
#include "macro/macro_recording.h"

#include <gtest/gtest.h>

#include "tests/macro/macro_test_util.h"

namespace zor::test {
namespace {

// State 1 is a press and 0 a release. A nonzero extended marks a different key with the same
// value.
TMACROKEYHOOK Key(std::uint16_t state, char key, std::uint16_t extended = 0) {
    TMACROKEYHOOK item;
    item.nKeyType = TMACROKEYHOOK::kKey;
    item.nKeyState = state;
    item.nKeyValue = static_cast<std::uint16_t>(key);
    item.nKeyValueExtended = extended;
    return item;
}

TMACROKEYHOOK Delay(std::uint16_t ms) {
    TMACROKEYHOOK item;
    item.nKeyType = TMACROKEYHOOK::kDelay;
    item.nKeyValue = ms;
    return item;
}

TEST(MacroRecording, StepsFollowTheOptions) {
    const std::vector<TMACROKEYHOOK> aPress{Key(1, 'A'), Delay(120), Key(0, 'A')};
    struct Case {
        const char* what;
        std::vector<TMACROKEYHOOK> recording;
        RecordingOptions options;
        std::vector<std::string> steps;
    };
    // Delays are whole milliseconds of at least 1: a custom 100.9 becomes d100, while a custom 0
    // and a recorded 0 both become d1. A press of a key already down is dropped, and so is a
    // second release; the delay before a dropped press stays, as in +A d30 -A.
    const Case cases[] = {
        {"delays on", aPress, {}, {"+A", "d120", "-A"}},
        {"delays off", aPress, {.autoDelay = false}, {"+A", "-A"}},
        {"custom delay",
         aPress,
         {.customDelay = true, .customDelayMs = 100.9},
         {"+A", "d100", "-A"}},
        {"custom delay 0", aPress, {.customDelay = true, .customDelayMs = 0}, {"+A", "d1", "-A"}},
        {"1 ms and 0 ms",
         {Key(1, 'A'), Delay(1), Delay(0), Key(0, 'A')},
         {},
         {"+A", "d1", "d1", "-A"}},
        {"auto-repeat dropped",
         {Key(1, 'A'), Key(1, 'A'), Key(1, 'A'), Key(0, 'A'), Key(0, 'A')},
         {},
         {"+A", "-A"}},
        {"repeat after a delay still dropped",
         {Key(1, 'A'), Delay(30), Key(1, 'A'), Key(0, 'A')},
         {},
         {"+A", "d30", "-A"}},
        {"extended key differs", {Key(1, 'A'), Key(1, 'A', 1)}, {}, {"+A", "+Ax"}},
    };
    for (const Case& c : cases) {
        const TMACROKEYINFO macro =
            BuildMacroFromRecording(TMACROKEYINFO{}, c.recording, c.options);
        EXPECT_EQ(Describe(MacroSteps(macro)), c.steps) << c.what;
        // The custom delay cases leave autoDelay at its default, so the flag is 1 for them too.
        EXPECT_EQ(macro.nAutoAddDelay, c.options.autoDelay ? 1 : 0) << c.what;
    }
}

TEST(MacroRecording, KeepsTheFirst59Steps) {
    std::vector<TMACROKEYHOOK> recording;
    // 50 rounds give 100 events, well over the limit.
    for (int i = 0; i < 50; ++i) {
        recording.push_back(Key(1, 'A'));
        recording.push_back(Key(0, 'A'));
    }
    const TMACROKEYINFO macro = BuildMacroFromRecording(TMACROKEYINFO{}, recording, {});
    EXPECT_EQ(macro.MacroListCount, kMaxRecordedSteps);
    // Index 58 is the last one kept. Even positions hold presses, so the cut falls between a press
    // and its release.
    EXPECT_EQ(Describe(macro.MacroList[58]), "+A");
    EXPECT_EQ(macro.MacroList[59].nKeyType, 0);  // nothing written past the cut
}

TEST(MacroRecording, KeepsNameAndSetsTheLoop) {
    // Four old steps against one new one, so any step left over would show in slot 1.
    TMACROKEYINFO current = MacroOf({"+B", "-B", "+B", "-B"}, u"Combo");
    current.nMacroIndex = 4;
    struct Case {
        RecordingOptions options;
        std::uint16_t loop;
    };
    // The loop count loses its fraction (3.7 gives 3), does not go below 0 (-2 gives 0), and is 0
    // when looping is off, whatever loopValue says.
    const Case cases[] = {{{.loop = true, .loopValue = 3.7}, 3},
                          {{.loop = true, .loopValue = -2}, 0},
                          {{.loop = false, .loopValue = 5}, 0}};
    for (const Case& c : cases) {
        const TMACROKEYINFO macro = BuildMacroFromRecording(current, {Key(1, 'C')}, c.options);
        EXPECT_EQ(macro.nLoopCount, c.loop);
        EXPECT_EQ(MacroName(macro), u"Combo");
        EXPECT_EQ(macro.nMacroIndex, 4);
        EXPECT_EQ(Describe(MacroSteps(macro)), std::vector<std::string>{"+C"});
        EXPECT_EQ(macro.MacroList[1].nKeyType, 0);  // old steps do not linger
    }
}

}  // namespace
}  // namespace zor::test
