/*
 * Checks the command list and the setting that runs its commands. The list tests add, delete and
 * look up commands by position, while the setting tests send a raw buffer through SetData and
 * GetData and watch which OnExecute handlers run, in what order and on which bytes. The fixture
 * logs each call of its three handlers; the last test instead lets a handler empty the list in the
 * middle of a run.
 */
#include "ui/tui_command_setting.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace zor {
namespace {

TEST(TuiCommandsTest, UnnamedCommandTakesTheFirstFreeNumber) {
    struct Case {
        QStringList existing;
        QString expected;
    };
    // Taken numbers are found regardless of letter case, so COMMAND1 and command2 lead to
    // Command3. Only the exact form counts: "Command01", "Command 1" and "Command1x" leave number
    // 1 free.
    const std::vector<Case> cases = {
        {{}, "Command1"},
        {{"Command1", "Command2"}, "Command3"},
        {{"Command2"}, "Command1"},
        {{"COMMAND1", "command2"}, "Command3"},
        {{"Command01", "Command 1", "Command1x", "Item1"}, "Command1"},
    };
    for (const Case& c : cases) {
        TuiCommands commands;
        for (const QString& name : c.existing) commands.Add(name);
        EXPECT_EQ(commands.Add().Name, c.expected) << c.existing.join(',').toStdString();
        for (int i = 0; i < c.existing.size(); ++i) {
            EXPECT_EQ(commands.Items(i)->Name, c.existing[i]);
        }
    }
}

TEST(TuiCommandsTest, DeletedNumberIsReusedAndLookupIsByPosition) {
    TuiCommands commands;
    commands.Add();
    commands.Add();
    commands.Add();
    commands.Delete(1);
    // Two commands are left at this point, so position 7 is out of range and the call must change
    // nothing.
    commands.Delete(7);
    // The gap left by Command2 supplies the name, but the new command goes to the end: Command1,
    // Command3, Command2.
    commands.Add();
    ASSERT_EQ(commands.Count(), 3);
    EXPECT_EQ(commands.Items(0)->Name, "Command1");
    EXPECT_EQ(commands.Items(1)->Name, "Command3");
    EXPECT_EQ(commands.Items(2)->Name, "Command2");
    EXPECT_EQ(commands.Items(3), nullptr);
    EXPECT_EQ(commands.Items(-1), nullptr);
    // Explicit names may repeat.
    EXPECT_EQ(commands.Add("SetCPI").Name, "SetCPI");
    EXPECT_EQ(commands.Add("SetCPI").Name, "SetCPI");
}

struct Call {
    QString name;
    TuiGetSet type;
    void* buffer;
    std::uint32_t size;
    // Read before the handler writes, so it shows the state left by the handlers that ran earlier.
    std::uint8_t firstByteSeen;
};

// Commands A, (no handler), C, D: each logs its call and writes its own byte, so the log shows
// the order and what a later command saw of an earlier one's write.
class CommandSettingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AddLogging("A", 0);
        // OnExecute stays unset here; the run must skip this command and still reach C and D.
        setting.Commands.Add("NoHandler");
        AddLogging("C", 1);
        AddLogging("D", 2);
    }

    void AddLogging(const QString& name, std::size_t slot) {
        TuiCommand& command = setting.Commands.Add(name);
        command.OnExecute = [this, name, slot](TuiGetSet type, void* buffer, std::uint32_t size) {
            auto* bytes = static_cast<std::uint8_t*>(buffer);
            calls.push_back({name, type, buffer, size, bytes[0]});
            bytes[slot] = static_cast<std::uint8_t>(bytes[slot] + 1);
        };
    }

    TuiCommandSetting setting;
    std::vector<Call> calls;
    std::array<std::uint8_t, 4> record{};
};

TEST_F(CommandSettingFixture, SetAndGetRunHandlersInOrderOnTheSameBuffer) {
    for (const TuiGetSet type : {TuiGetSet::uiSet, TuiGetSet::uiGet}) {
        calls.clear();
        // Log and buffer start afresh for each direction; otherwise the second pass would see six
        // calls and a first byte of 1.
        record = {};
        const bool result = type == TuiGetSet::uiSet
                                ? setting.SetData(record.data(), static_cast<int>(record.size()))
                                : setting.GetData(record.data(), static_cast<int>(record.size()));
        EXPECT_TRUE(result);
        ASSERT_EQ(calls.size(), 3u);
        const std::array<const char*, 3> order = {"A", "C", "D"};
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].name, order[i]);
            EXPECT_EQ(calls[i].type, type);
            EXPECT_EQ(calls[i].buffer, record.data());
            EXPECT_EQ(calls[i].size, 4u);
        }
        EXPECT_EQ(calls[0].firstByteSeen, 0);
        EXPECT_EQ(calls[1].firstByteSeen, 1);  // A's write
        // No handler owns slot 3, so the last byte stays 0.
        EXPECT_EQ(record, (std::array<std::uint8_t, 4>{1, 1, 1, 0}));
    }
}

TEST_F(CommandSettingFixture, NegativeSizeRunsNoHandler) {
    EXPECT_FALSE(setting.SetData(record.data(), -1));
    EXPECT_FALSE(setting.GetData(record.data(), -1));
    EXPECT_TRUE(calls.empty());
}

TEST(TuiCommandSettingTest, HandlerMayDeleteCommandsWhileRunning) {
    TuiCommandSetting setting;
    int runs = 0;
    // Clearing the list removes the command whose handler is running, so the counter is raised
    // first. The second handler must not run afterwards, which leaves the count at 1.
    setting.Commands.Add().OnExecute = [&setting, &runs](TuiGetSet, void*, std::uint32_t) {
        ++runs;
        setting.Commands.Clear();
    };
    setting.Commands.Add().OnExecute = [&runs](TuiGetSet, void*, std::uint32_t) { ++runs; };
    EXPECT_TRUE(setting.SetData(nullptr, 0));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(setting.Commands.Count(), 0);
}

}  // namespace
}  // namespace zor
