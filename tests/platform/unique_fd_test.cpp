#include "platform/unique_fd.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

namespace zor {
namespace {

// Whether the write end is closed, as the read end sees it.
bool WriterGone(int readEnd) {
    char byte = 0;
    return ::read(readEnd, &byte, 1) == 0;
}

TEST(UniqueFd, OwnershipMovesAndTheLastOwnerCloses) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const UniqueFd reader(ends[0]);
    UniqueFd moved;
    {
        UniqueFd writer(ends[1]);
        moved = std::move(writer);
        EXPECT_FALSE(writer.Valid());  // NOLINT(bugprone-use-after-move)
    }
    ASSERT_EQ(::write(moved.Get(), "x", 1), 1);  // still open after the first owner went
    char byte = 0;
    ASSERT_EQ(::read(reader.Get(), &byte, 1), 1);
    moved = UniqueFd();
    EXPECT_TRUE(WriterGone(reader.Get()));
}

TEST(UniqueFd, CloseReportsAndLeavesNothingToClose) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const UniqueFd reader(ends[0]);
    UniqueFd writer(ends[1]);
    EXPECT_EQ(writer.Close(), 0);
    EXPECT_FALSE(writer.Valid());
    EXPECT_EQ(writer.Close(), 0);
    EXPECT_TRUE(WriterGone(reader.Get()));
}

}  // namespace
}  // namespace zor
