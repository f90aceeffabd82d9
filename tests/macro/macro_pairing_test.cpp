/*
 * Checks how unpaired presses and releases in a macro are counted and which of them the repair
 * removes. Each case loads one macro into a TuiMacroClass, runs CheckErrors and then RemoveErrors
 * on its current TuiActionsClass, and reads the stored record back from the list. The first table
 * uses the short step notation of the test helpers; the second gives raw types and 16-bit values,
 * which that notation cannot express.
 */
#include <gtest/gtest.h>

#include "macro/macro_steps.h"
#include "macro/tui_macro_class.h"
#include "tests/macro/macro_test_util.h"

namespace zor::test {
namespace {

TEST(MacroPairing, CheckCountsAndRepairRemovesOnlyDanglingPresses) {
    struct Case {
        std::vector<std::string> steps;
        int errors;
        std::vector<std::string> repaired;
    };
    // Counting and removing follow different rules. In +A +A -A the second press counts as an
    // error but stays, because the later release leaves nothing pressed. In +Ax -A both steps
    // count, one press never released and one release never pressed, yet only the press is
    // removed.
    const Case cases[] = {
        {{"+A", "d120", "-A"}, 0, {"+A", "d120", "-A"}},
        {{"+A", "-A", "+A"}, 1, {"+A", "-A"}},        // last press dangles
        {{"+A", "+A", "-A"}, 1, {"+A", "+A", "-A"}},  // second press stays
        {{"-A", "+B", "-B"}, 1, {"-A", "+B", "-B"}},  // release without press stays
        {{"+A", "+B", "-A"}, 1, {"+A", "-A"}},
        {{"+A", "+B"}, 2, {}},
        {{"+Ax", "-A"}, 2, {"-A"}},           // the extended key is another value
        {{"+M1", "d10"}, 0, {"+M1", "d10"}},  // mouse presses are not counted at the end
        {{"+M1", "+M1", "-M1"}, 1, {"+M1", "+M1", "-M1"}},
    };
    for (const Case& c : cases) {
        TuiMacroClass list;
        list.SetMacroKeyInfoList(std::vector<TMACROKEYINFO>{MacroOf(c.steps)});
        // The list has to be filled first, as the editor works on the list's current macro.
        TuiActionsClass& editor = *list.CurrentMacroAction();
        editor.CheckErrors();
        const TMACROKEYINFO& stored = list.MacroKeyInfoList()[0];
        EXPECT_EQ(stored.ErrorCount, c.errors) << testing::PrintToString(c.steps);
        EXPECT_EQ(stored.HaveErrors, c.errors > 0 ? 1 : 0);

        editor.RemoveErrors();
        EXPECT_EQ(Describe(MacroSteps(list.MacroKeyInfoList()[0])), c.repaired)
            << testing::PrintToString(c.steps);
        // The repair clears the marks even where an unpaired release stays: -A +B -B keeps its -A
        // and still ends with a count of 0.
        EXPECT_EQ(list.MacroKeyInfoList()[0].HaveErrors, 0);
        EXPECT_EQ(list.MacroKeyInfoList()[0].ErrorCount, 0);
    }
}

// The pressed state is one per 16-bit value, whatever the step type: a key and a media step of
// the same value pair up, values differing only in their high byte do not.
TEST(MacroPairing, WholeValueRangeWithOneStateAcrossStepTypes) {
    struct Raw {
        std::uint16_t type;
        std::uint16_t state;
        std::uint16_t value;
        bool operator==(const Raw&) const = default;
    };
    // Builds the record directly, without the step helpers. The list is not checked against the
    // array's size, so cases must stay short.
    const auto make = [](const std::vector<Raw>& raws) {
        TMACROKEYINFO macro{};
        for (std::size_t i = 0; i < raws.size(); ++i) {
            macro.MacroList[i].nKeyType = raws[i].type;
            macro.MacroList[i].nKeyState = raws[i].state;
            SetStepValue16(macro.MacroList[i], raws[i].value);
        }
        macro.MacroListCount = static_cast<std::int32_t>(raws.size());
        return macro;
    };
    const auto raws = [](const TMACROKEYINFO& macro) {
        std::vector<Raw> out;
        for (const TMACROKEY& step : MacroSteps(macro)) {
            out.push_back({step.nKeyType, step.nKeyState, StepValue16(step)});
        }
        return out;
    };
    constexpr std::uint16_t K = kStepKey;
    constexpr std::uint16_t E = kStepMedia;
    constexpr std::uint16_t P = kStatePress;
    constexpr std::uint16_t R = kStateRelease;
    struct Case {
        std::vector<Raw> steps;
        int errors;
        std::vector<Raw> repaired;
    };
    // The two ends of the value range, pressed together and released in the same order: each value
    // needs a state of its own for this to give no error.
    const std::vector<Raw> paired = {{K, P, 0xFFFF}, {K, P, 0x0000}, {K, R, 0xFFFF}, {K, R, 0}};
    const std::vector<Raw> mixed = {{E, P, 0x1234}, {K, R, 0x1234}};
    // 0x01FF and 0x00FF share their low byte, so a state kept per byte would pair them; two errors
    // are expected instead. When a key and a media step both press 0x8000, the count is 2 and the
    // repair drops the later media press, keeping the key press.
    const Case cases[] = {
        {paired, 0, paired},
        {{{K, P, 0x0000}, {K, P, 0xFFFF}, {K, R, 0x0000}}, 1, {{K, P, 0x0000}, {K, R, 0x0000}}},
        {{{K, P, 0x01FF}, {K, R, 0x00FF}}, 2, {{K, R, 0x00FF}}},
        {mixed, 0, mixed},
        {{{K, P, 0x8000}, {E, P, 0x8000}}, 2, {{K, P, 0x8000}}},
        {{{E, P, 0xFFFF}}, 0, {{E, P, 0xFFFF}}},  // media presses are not counted at the end
    };
    // Counts by index because the messages name the case by its number; a Raw has no readable form
    // to print.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        TuiMacroClass list;
        list.SetMacroKeyInfoList(std::vector<TMACROKEYINFO>{make(c.steps)});
        TuiActionsClass& editor = *list.CurrentMacroAction();
        editor.CheckErrors();
        EXPECT_EQ(list.MacroKeyInfoList()[0].ErrorCount, c.errors) << "case " << i;
        editor.RemoveErrors();
        EXPECT_EQ(raws(list.MacroKeyInfoList()[0]), c.repaired) << "case " << i;
    }
}

}  // namespace
}  // namespace zor::test
