#include <gtest/gtest.h>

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
        TuiActionsClass& editor = *list.CurrentMacroAction();
        editor.CheckErrors();
        const TMACROKEYINFO& stored = list.MacroKeyInfoList()[0];
        EXPECT_EQ(stored.ErrorCount, c.errors) << testing::PrintToString(c.steps);
        EXPECT_EQ(stored.HaveErrors, c.errors > 0 ? 1 : 0);

        editor.RemoveErrors();
        EXPECT_EQ(Describe(MacroSteps(list.MacroKeyInfoList()[0])), c.repaired)
            << testing::PrintToString(c.steps);
        EXPECT_EQ(list.MacroKeyInfoList()[0].HaveErrors, 0);
        EXPECT_EQ(list.MacroKeyInfoList()[0].ErrorCount, 0);
    }
}

}  // namespace
}  // namespace zor::test
