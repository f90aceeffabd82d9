#include "macro/tui_macro_class.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/macro/macro_test_util.h"

namespace zor::test {
namespace {

std::vector<std::u16string> Names(const TuiMacroClass& list) {
    std::vector<std::u16string> names;
    for (const TMACROKEYINFO& m : list.MacroKeyInfoList()) names.push_back(MacroName(m));
    return names;
}

void ExpectNumbered(const TuiMacroClass& list) {
    for (int i = 0; i < list.MacroListCount(); ++i) {
        EXPECT_EQ(list.MacroKeyInfoList()[static_cast<std::size_t>(i)].nMacroIndex, i);
    }
}

TEST(MacroList, CreateRenameDeleteKeepNumbering) {
    TuiMacroClass list;
    EXPECT_EQ(list.MacroListIndex(), -1);
    EXPECT_EQ(list.CurrentMacroAction(), nullptr);
    EXPECT_TRUE(list.CreateNewMacro(u"Macro1"));
    EXPECT_TRUE(list.CreateNewMacro(u"macro1"));  // names compare exactly
    EXPECT_FALSE(list.CreateNewMacro(u"Macro1"));
    EXPECT_TRUE(list.CreateNewMacro(u"Third"));
    EXPECT_EQ(list.MacroListIndex(), 2);
    ExpectNumbered(list);

    EXPECT_FALSE(list.ReNameMacro(u"Third", u"macro1"));
    EXPECT_TRUE(list.ReNameMacro(u"Third", u"Last"));
    // The current macro's editor must not put the old name back on its next save.
    list.CurrentMacroAction()->InsertActionAfter(Step("+A"), 0);
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"Macro1", u"macro1", u"Last"}));

    list.DeleteMacro(u"Macro1");
    ExpectNumbered(list);
    EXPECT_EQ(list.MacroListIndex(), 1);  // limited to the last macro
    list.DeleteMacro(5);
    list.DeleteMacro(-1);
    EXPECT_EQ(list.MacroListCount(), 2);
    list.DeleteMacro(0);
    list.DeleteMacro(0);
    EXPECT_EQ(list.MacroListIndex(), -1);
    EXPECT_EQ(list.GetCurrentMacroKeyItem(), nullptr);
}

TEST(MacroList, LongNamesAreCutWhenStoredAndStillFound) {
    TuiMacroClass list;
    const std::u16string longName(70, u'x');
    EXPECT_TRUE(list.CreateNewMacro(longName));
    EXPECT_EQ(MacroName(list.MacroKeyInfoList()[0]).size(), 50U);
    EXPECT_FALSE(list.CreateNewMacro(longName));
    EXPECT_EQ(list.IndexOfMacroName(longName.substr(0, 50)), 0);
}

TEST(MacroList, FullListRefusesAnotherMacro) {
    TuiMacroClass list;
    for (int i = 0; i < kMaxMacrosInList; ++i) {
        ASSERT_TRUE(list.CreateNewMacro(u"m" + std::u16string(1, static_cast<char16_t>(u'A' + i))));
    }
    EXPECT_TRUE(list.IsFull());
    EXPECT_FALSE(list.CreateNewMacro(u"one more"));
    TMACROKEYINFOLIST stored{};
    list.GetMacroKeyInfoList(stored);
    EXPECT_EQ(stored.nMacroInfoCount, kMaxMacrosInList);
}

TEST(MacroList, MovesAtTheEndsAndTheCurrentMacro) {
    TuiMacroClass list;
    for (const char16_t* name : {u"A", u"B", u"C"}) list.CreateNewMacro(name);
    list.MoveUpMacro(0);
    list.MoveDownMacro(2);
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"A", u"B", u"C"}));

    list.SetMacroListIndex(1);
    list.MoveDownMacro(1);
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"A", u"C", u"B"}));
    EXPECT_EQ(list.MacroListIndex(), 1);  // one of the two swapped: the current index is index
    EXPECT_EQ(list.CurrentMacroAction()->MacroIndex(), 1);
    ExpectNumbered(list);

    list.SetMacroListIndex(0);
    list.MoveUpMacro(2);
    EXPECT_EQ(list.MacroListIndex(), 0);  // not involved: unchanged
    list.SetMacroListIndex(7);
    EXPECT_EQ(list.MacroListIndex(), 0);
}

TEST(MacroList, StoredListCountIsLimited) {
    auto stored = std::make_unique<TMACROKEYINFOLIST>();
    for (int i = 0; i < kMaxMacrosInList; ++i) stored->MacroInfos[i] = MacroOf({"+A"});
    for (const std::uint16_t count :
         {std::uint16_t{0}, std::uint16_t{3}, std::uint16_t{31}, std::uint16_t{65535}}) {
        stored->nMacroInfoCount = count;
        TuiMacroClass list;
        list.CtlCreate(*stored);
        EXPECT_EQ(list.MacroListCount(), std::min<int>(count, kMaxMacrosInList)) << count;
        EXPECT_EQ(list.MacroListIndex(), count == 0 ? -1 : 0);
    }
}

TEST(MacroList, ReplacingTheListGivesAFreshStepEditor) {
    TuiMacroClass list;
    list.SetMacroKeyInfoList(
        std::vector<TMACROKEYINFO>{MacroOf({"+A"}, u"One"), MacroOf({"+B"}, u"Two")});
    list.SetMacroListIndex(1);
    list.SetMacroKeyInfoList(std::vector<TMACROKEYINFO>{MacroOf({"+C"}, u"Other")});
    ASSERT_NE(list.CurrentMacroAction(), nullptr);
    list.CurrentMacroAction()->DeleteAction(0);
    ASSERT_EQ(list.MacroListCount(), 1);
    EXPECT_EQ(MacroName(list.MacroKeyInfoList()[0]), u"Other");
    EXPECT_EQ(list.MacroKeyInfoList()[0].MacroListCount, 0);
}

// Rebuilding the step editor of the same macro must not lose what the user was doing in it: a cut
// step's only copy lives on the clipboard.
TEST(MacroList, StepEditorRebuildsKeepClipboardAndSelection) {
    struct Case {
        const char* name;
        std::function<void(TuiMacroClass&)> change;
        int current;  // where the edited macro is afterwards
    };
    const Case cases[] = {
        {"rename", [](TuiMacroClass& l) { l.ReNameMacro(u"Renamed", 1); }, 1},
        {"delete a later macro", [](TuiMacroClass& l) { l.DeleteMacro(2); }, 1},
        {"move the macro below above it", [](TuiMacroClass& l) { l.MoveUpMacro(2); }, 2},
        {"move the macro above below it", [](TuiMacroClass& l) { l.MoveDownMacro(0); }, 0},
        {"loop count", [](TuiMacroClass& l) { l.SetMacroLoopValue(1, 3); }, 1},
        {"auto delay", [](TuiMacroClass& l) { l.SetMacroAutoDelay(1, 1); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TuiMacroClass list;
        list.SetMacroKeyInfoList(std::vector<TMACROKEYINFO>{
            MacroOf({"+A"}, u"First"), MacroOf({"+B", "d5", "-B", "d7"}, u"Edited"),
            MacroOf({"+C"}, u"Third")});
        list.SetMacroListIndex(1);
        ASSERT_TRUE(list.CurrentMacroAction()->CutAction(1));
        list.CurrentMacroAction()->SetActionIndex(2);

        c.change(list);
        ASSERT_EQ(list.MacroListIndex(), c.current);
        TuiActionsClass* editor = list.CurrentMacroAction();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->ActionIndex(), 2);
        EXPECT_TRUE(editor->PasteAction(1));
        EXPECT_EQ(
            Describe(MacroSteps(list.MacroKeyInfoList()[static_cast<std::size_t>(c.current)])),
            (std::vector<std::string>{"+B", "d5", "-B", "d7"}));
        EXPECT_FALSE(editor->HasClipboard());  // a cut pastes once
    }
}

TEST(MacroList, ClipboardOutlivesTheMacroItCameFrom) {
    TuiMacroClass list;
    list.SetMacroKeyInfoList(
        std::vector<TMACROKEYINFO>{MacroOf({"+A", "d9", "-A"}, u"One"), MacroOf({"+B"}, u"Two")});
    ASSERT_TRUE(list.CurrentMacroAction()->CutAction(1));
    list.DeleteMacro(0);  // a different macro becomes current: its own fresh selection
    ASSERT_EQ(list.MacroListIndex(), 0);
    EXPECT_EQ(list.CurrentMacroAction()->ActionIndex(), 0);
    EXPECT_TRUE(list.CurrentMacroAction()->PasteAction(0));
    EXPECT_EQ(Describe(MacroSteps(list.MacroKeyInfoList()[0])),
              (std::vector<std::string>{"d9", "+B"}));
}

TEST(MacroList, LoopAutoDelayAndInsertingARecording) {
    TuiMacroClass list;
    list.SetMacroKeyInfoList(std::vector<TMACROKEYINFO>{MacroOf({"+A", "-A"})});
    list.SetMacroLoopValue(0, 4);
    list.SetMacroAutoDelay(0, 1);
    list.SetMacroLoopValue(3, 4);
    EXPECT_EQ(list.MacroKeyInfoList()[0].nLoopCount, 4);
    EXPECT_EQ(list.MacroKeyInfoList()[0].nAutoAddDelay, 1);

    list.InsertMacroAfter(MacroOf({"+B", "d9", "-B"}), 0);
    EXPECT_EQ(Describe(MacroSteps(list.MacroKeyInfoList()[0])),
              (std::vector<std::string>{"+A", "+B", "d9", "-B", "-A"}));
    EXPECT_EQ(list.MacroKeyInfoList()[0].nLoopCount, 4);
}

}  // namespace
}  // namespace zor::test
