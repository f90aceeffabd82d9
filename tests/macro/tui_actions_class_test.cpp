#include "macro/tui_actions_class.h"

#include <gtest/gtest.h>

#include "macro/tui_macro_class.h"
#include "tests/macro/macro_test_util.h"

namespace zor::test {
namespace {

using Steps = std::vector<std::string>;

// A one-macro list whose step editor writes back into it.
class StepEditor : public ::testing::Test {
protected:
    void Load(const Steps& steps) {
        list.SetMacroKeyInfoList(std::vector<TMACROKEYINFO>{MacroOf(steps, u"Edited")});
    }
    TuiActionsClass& Editor() { return *list.CurrentMacroAction(); }
    Steps Stored() const { return Describe(MacroSteps(list.MacroKeyInfoList()[0])); }

    TuiMacroClass list;
};

TEST_F(StepEditor, InsertBeforeAndAfter) {
    Load({"+A", "-A"});
    Editor().SetActionIndex(1);
    EXPECT_TRUE(Editor().InsertAction(Step("d5"), 1));
    EXPECT_EQ(Stored(), (Steps{"+A", "d5", "-A"}));
    EXPECT_EQ(Editor().ActionIndex(), 2);                // the selection stays on its step
    EXPECT_FALSE(Editor().InsertAction(Step("d5"), 3));  // after the last: not a position
    EXPECT_FALSE(Editor().InsertAction(Step("d5"), -1));

    EXPECT_TRUE(Editor().InsertActionAfter(Step("+B"), 0));
    EXPECT_EQ(Editor().ActionIndex(), 1);
    EXPECT_TRUE(Editor().InsertActionAfter(Step("-B"), 4));  // = count: appends
    EXPECT_EQ(Editor().ActionIndex(), 4);
    EXPECT_FALSE(Editor().InsertActionAfter(Step("-B"), 6));
    EXPECT_EQ(Stored(), (Steps{"+A", "+B", "d5", "-A", "-B"}));
}

TEST_F(StepEditor, InsertAfterIntoAnEmptyMacro) {
    Load({});
    EXPECT_EQ(Editor().ActionIndex(), -1);
    EXPECT_TRUE(Editor().InsertActionAfter(Step("+A"), 0));
    EXPECT_EQ(Stored(), Steps{"+A"});
    EXPECT_EQ(Editor().ActionIndex(), 0);
}

// The editor makes no macro the mouse could not take (its loop step included); a longer one
// stored earlier is kept as it is, and grows no further.
TEST_F(StepEditor, FullListRefusesInserts) {
    for (const int stored : {kMaxMouseMacroSteps, kMaxMacroSteps}) {
        SCOPED_TRACE(stored);
        Load(Steps(static_cast<std::size_t>(stored), "d1"));
        EXPECT_TRUE(Editor().IsFull());
        EXPECT_FALSE(Editor().InsertAction(Step("+A"), 0));
        EXPECT_FALSE(Editor().InsertActionAfter(Step("+A"), stored));
        Editor().CopyAction(0);
        EXPECT_FALSE(Editor().PasteAction(0));
        EXPECT_EQ(list.MacroKeyInfoList()[0].MacroListCount, stored);
    }
    Load(Steps(kMaxMouseMacroSteps - 1, "d1"));
    EXPECT_TRUE(Editor().InsertActionAfter(Step("+A"), 0));
    EXPECT_TRUE(Editor().IsFull());
}

TEST_F(StepEditor, DeleteAndMovesAtTheEnds) {
    Load({"+A", "d1", "-A"});
    Editor().SetActionIndex(2);
    EXPECT_FALSE(Editor().MoveUpAction(0));
    EXPECT_FALSE(Editor().MoveDownAction(2));
    EXPECT_TRUE(Editor().MoveUpAction(2));
    EXPECT_EQ(Editor().ActionIndex(), 1);  // follows the moved step
    EXPECT_EQ(Stored(), (Steps{"+A", "-A", "d1"}));
    EXPECT_TRUE(Editor().MoveDownAction(0));
    EXPECT_EQ(Stored(), (Steps{"-A", "+A", "d1"}));

    Editor().SetActionIndex(2);
    EXPECT_TRUE(Editor().DeleteAction(2));
    EXPECT_EQ(Editor().ActionIndex(), 1);  // past the end: moves to the last step
    EXPECT_FALSE(Editor().DeleteAction(2));
    EXPECT_TRUE(Editor().DeleteAction(0));
    EXPECT_TRUE(Editor().DeleteAction(0));
    EXPECT_EQ(Editor().ActionIndex(), -1);
    EXPECT_TRUE(Stored().empty());
}

TEST_F(StepEditor, PasteAfterCutWorksOnceAfterCopyRepeatedly) {
    Load({"+A", "d7", "-A"});
    EXPECT_FALSE(Editor().PasteAction(0));  // empty clipboard
    EXPECT_TRUE(Editor().CutAction(1));
    EXPECT_EQ(Stored(), (Steps{"+A", "-A"}));
    EXPECT_TRUE(Editor().PasteAction(0));
    EXPECT_FALSE(Editor().PasteAction(0));
    EXPECT_EQ(Stored(), (Steps{"d7", "+A", "-A"}));

    EXPECT_TRUE(Editor().CopyAction(1));
    EXPECT_FALSE(Editor().PasteAction(3));  // after the last step: refused
    EXPECT_TRUE(Editor().PasteAction(0));
    EXPECT_TRUE(Editor().PasteAction(0));
    EXPECT_EQ(Stored(), (Steps{"+A", "+A", "d7", "+A", "-A"}));
    EXPECT_FALSE(Editor().CopyAction(9));
}

TEST_F(StepEditor, DelayValuesAndTotal) {
    Load({"d100", "+A", "d65535", "-A"});
    EXPECT_EQ(Editor().TotalDelay(), 65635);
    EXPECT_EQ(Editor().GetDelayValue(2), 65535);
    EXPECT_EQ(Editor().GetDelayValue(4), 0);
    Editor().SetDelayValue(0, 300);
    EXPECT_EQ(Stored()[0], "d300");
    EXPECT_EQ(Editor().TotalDelay(), 65835);
}

TEST_F(StepEditor, SaveBackKeepsTheMacroRecord) {
    TMACROKEYINFO macro = MacroOf({"+A"}, u"Kept");
    macro.nLoopCount = 9;
    list.SetMacroKeyInfoList(std::vector<TMACROKEYINFO>{macro});
    Editor().InsertActionAfter(Step("-A"), 0);
    const TMACROKEYINFO& stored = list.MacroKeyInfoList()[0];
    EXPECT_EQ(MacroName(stored), u"Kept");
    EXPECT_EQ(stored.nLoopCount, 9);
    EXPECT_EQ(Editor().GetMacroKeyInfo().MacroListCount, 2);
}

TEST_F(StepEditor, StoredStepCountOutsideTheRecordIsLimited) {
    for (const std::int32_t count : {-5, 129, 100000}) {
        TMACROKEYINFO macro = MacroOf({"+A"});
        macro.MacroListCount = count;
        list.SetMacroKeyInfoList(std::vector<TMACROKEYINFO>{macro});
        EXPECT_EQ(Editor().MacroListCount(), count < 0 ? 0 : kMaxMacroSteps) << count;
        Editor().CheckErrors();
        Editor().RemoveErrors();
        EXPECT_LE(list.MacroKeyInfoList()[0].MacroListCount, kMaxMacroSteps);
    }
}

}  // namespace
}  // namespace zor::test
