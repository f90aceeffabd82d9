/*
 * Tests the numbered function items, their private buffers and their handlers. An item added
 * without a name gets a free number, which appears in its name and is its id; SetBuffer then gives
 * it data, and RunIt hands id, buffer and size to OnExecute. The last test runs an item that
 * deletes itself from the manager's list.
 */
#include "ui/tui_function_manager.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zor {
namespace {

TEST(TuiFunctionsTest, UnnamedItemTakesTheFirstFreeNumberAsItsId) {
    struct Case {
        QStringList existing;
        QString expectedName;
        std::uint32_t expectedId;
    };
    // The number is matched without regard to case, so ITEM1 and Item3 leave 2 as the first free
    // one. "Item01" does not take number 1.
    const std::vector<Case> cases = {
        {{}, "Item1", 1},
        {{"Item1", "Item2"}, "Item3", 3},
        {{"item2"}, "Item1", 1},
        {{"ITEM1", "Item3"}, "Item2", 2},
        {{"Item01", "Command1"}, "Item1", 1},
    };
    for (const Case& c : cases) {
        TuiFunctions items;
        for (const QString& name : c.existing) {
            // A name given explicitly yields id 0 even when it looks automatic, such as "Item1".
            EXPECT_EQ(items.Add(name).ItemID(), 0u) << name.toStdString();
        }
        const TuiFunctionItem& added = items.Add();
        EXPECT_EQ(added.Name, c.expectedName) << c.existing.join(',').toStdString();
        EXPECT_EQ(added.ItemID(), c.expectedId);
    }
}

TEST(TuiFunctionsTest, DeletedNumberIsReusedAndLookupIsByPosition) {
    TuiFunctions items;
    items.Add();
    items.Add();
    items.Add();
    items.Delete(1);
    items.Add();
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items.Items(1)->Name, "Item3");
    EXPECT_EQ(items.Items(2)->Name, "Item2");
    EXPECT_EQ(items.Items(2)->ItemID(), 2u);
    EXPECT_EQ(items.Items(3), nullptr);
    EXPECT_EQ(items.Items(-1), nullptr);
    // A rename keeps the number.
    items.Items(2)->Name = "Renamed";
    EXPECT_EQ(items.Items(2)->ItemID(), 2u);
    // The free number is searched by name, not by id: after the rename no item is called Item2, so
    // that name is given out again.
    EXPECT_EQ(items.Add().Name, "Item2");
}

TEST(TuiFunctionItemTest, BufferIsTheItemsOwnCopy) {
    TuiFunctions items;
    TuiFunctionItem& item = items.Add();
    EXPECT_EQ(item.BufferPointer(), nullptr);
    EXPECT_EQ(item.BufferSize(), 0u);

    std::array<std::uint8_t, 4> first = {1, 2, 3, 4};
    item.SetBuffer(first.data(), 4);
    // Changing the source after the copy must not reach the item; the later read still expects 1
    // in front.
    first[0] = 99;
    ASSERT_NE(item.BufferPointer(), nullptr);
    EXPECT_NE(item.BufferPointer(), static_cast<void*>(first.data()));
    EXPECT_EQ(item.GetBufferSize(), 4u);

    // Size 0 and a null source keep the buffer; a second copy replaces the first.
    const std::array<std::uint8_t, 2> second = {7, 8};
    item.SetBuffer(second.data(), 0);
    item.SetBuffer(nullptr, 2);
    std::array<std::uint8_t, 6> out{};
    // The filler shows how far GetBuffer writes: with a 4-byte buffer, positions 4 and 5 must keep
    // 0xEE.
    out.fill(0xEE);
    EXPECT_TRUE(item.GetBuffer(out.data()));
    EXPECT_EQ(out, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 0xEE, 0xEE}));

    item.SetBuffer(second.data(), 2);
    out.fill(0xEE);
    EXPECT_TRUE(item.GetBuffer(out.data()));
    EXPECT_EQ(item.BufferSize(), 2u);
    EXPECT_EQ(out, (std::array<std::uint8_t, 6>{7, 8, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST(TuiFunctionItemTest, GetBufferOfAnEmptyItemCopiesNothing) {
    TuiFunctions items;
    std::array<std::uint8_t, 2> out = {5, 6};
    EXPECT_FALSE(items.Add().GetBuffer(out.data()));
    EXPECT_EQ(out, (std::array<std::uint8_t, 2>{5, 6}));
}

TEST(TuiFunctionItemTest, RunItPassesIdAndBuffer) {
    TuiFunctions items;
    items.Add();
    // This reference is used after the next Add, so adding an item must not move the existing
    // ones.
    TuiFunctionItem& automatic = items.Add();
    TuiFunctionItem& named = items.Add("Named");
    automatic.RunIt();  // no handler: nothing to do

    const std::array<std::uint8_t, 3> data = {1, 2, 3};
    automatic.SetBuffer(data.data(), 3);
    struct Seen {
        int id;
        void* buffer;
        std::uint32_t size;
    };
    std::vector<Seen> seen;
    const auto record = [&seen](int id, void* buffer, std::uint32_t size) {
        seen.push_back({id, buffer, size});
    };
    automatic.OnExecute = record;
    named.OnExecute = record;
    automatic.RunIt();
    named.RunIt();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].id, 2);
    // The handler gets the item's own buffer rather than a copy, so the pointers must be equal.
    EXPECT_EQ(seen[0].buffer, automatic.BufferPointer());
    EXPECT_EQ(seen[0].size, 3u);
    EXPECT_EQ(seen[1].id, 0);
    EXPECT_EQ(seen[1].buffer, nullptr);
    EXPECT_EQ(seen[1].size, 0u);
}

TEST(TuiFunctionItemTest, HandlerMayDeleteItsOwnItem) {
    TuiFunctionManager manager;
    // The counter is shared with the lambda, so the test can still read it after the item and its
    // handler are gone.
    auto runs = std::make_shared<int>(0);
    manager.Items.Add().OnExecute = [&manager, runs](int, void*, std::uint32_t) {
        manager.Items.Delete(0);
        ++*runs;  // the captures must still be alive here
    };
    manager.Items.Items(0)->RunIt();
    EXPECT_EQ(*runs, 1);
    EXPECT_EQ(manager.Items.Count(), 0);
}

}  // namespace
}  // namespace zor
