#include "device/node_holders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_env.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

[[nodiscard]] bool Holds(const NodeHolders& found, int pid) {
    return std::any_of(found.holders.begin(), found.holders.end(),
                       [&](const NodeHolder& h) { return h.pid == pid; });
}

TEST(NodeHolders, FindsThisProcessWhileItHoldsTheNodeAndNotAfter) {
    test::TempDir dir;
    const fs::path node = dir.Path() / "hidraw2";
    test::WriteFileBytes(node, {});
    const int pid = static_cast<int>(::getpid());
    const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const NodeHolders held = FindNodeHolders("/proc", node);
    ASSERT_TRUE(Holds(held, pid));
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    const auto self = std::find_if(held.holders.begin(), held.holders.end(),
                                   [&](const NodeHolder& h) { return h.pid == pid; });
    EXPECT_EQ(self->name, name);
    // Another file of the same folder is not the node.
    EXPECT_FALSE(Holds(FindNodeHolders("/proc", dir.Path() / "hidraw20"), pid));
    ::close(fd);
    EXPECT_FALSE(Holds(FindNodeHolders("/proc", node), pid));
}

// Odd entries a proc tree can hold: names that are no process, a process that has no fd folder
// (ended, or its files are not this user's to see), links that lead nowhere or elsewhere.
TEST(NodeHolders, OddEntriesOfAProcTreeAreSkippedOrCounted) {
    test::TempDir dir;
    const fs::path proc = dir.Path() / "proc";
    const fs::path node = "/dev/hidraw5";
    fs::create_directories(proc / "self" / "fd");
    fs::create_symlink(node, proc / "self" / "fd" / "3");  // not a pid: skipped
    fs::create_directories(proc / "0012" / "fd");
    fs::create_symlink(node, proc / "0012" / "fd" / "4");
    fs::create_directories(proc / "77" / "fd");
    fs::create_symlink("/dev/hidraw50", proc / "77" / "fd" / "0");
    fs::create_symlink("socket:[1234]", proc / "77" / "fd" / "1");
    std::ofstream(proc / "77" / "fd" / "2") << "no link";
    fs::create_directories(proc / "88" / "fd");
    fs::create_symlink(node, proc / "88" / "fd" / "9");
    std::ofstream(proc / "88" / "comm") << "othertool\n";
    std::ofstream(proc / "99") << "a file, not a folder";
    fs::create_directories(proc / "100");  // no fd folder

    const NodeHolders found = FindNodeHolders(proc, node);
    ASSERT_EQ(found.holders.size(), 2U);
    EXPECT_TRUE(Holds(found, 12));
    EXPECT_TRUE(Holds(found, 88));
    for (const NodeHolder& h : found.holders) {
        EXPECT_EQ(h.name, h.pid == 88 ? "othertool" : "?");
    }
    EXPECT_EQ(found.unreadable, 1);  // 99: its fd entry is not a folder
    EXPECT_TRUE(FindNodeHolders(dir.Path() / "none", node).holders.empty());
}

}  // namespace
}  // namespace zor
