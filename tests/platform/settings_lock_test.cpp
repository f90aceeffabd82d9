#include "platform/settings_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>

#include "tests/support/temp_env.h"

namespace zor {
namespace {

using namespace std::chrono_literals;

// A read-change-write of a counter file, as every program's edit of a stored record is.
void Increment(const std::filesystem::path& file) {
    int value = 0;
    {
        std::ifstream in(file);
        in >> value;
    }
    std::ofstream(file, std::ios::trunc) << value + 1;
}

int ChildExitCode(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(SettingsLock, TwoProcessesEditingInALoopLoseNoEdit) {
    const test::TempDir dir;
    const std::filesystem::path counter = dir.Path() / "counter";
    std::ofstream(counter) << 0;
    constexpr int kRounds = 300;
    const auto edit = [&] {
        for (int i = 0; i < kRounds; ++i) {
            const SettingsLock lock = SettingsLock::Acquire(dir.Path() / "settings");
            Increment(counter);
        }
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            edit();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    edit();
    ASSERT_EQ(ChildExitCode(child), 0);
    int value = 0;
    std::ifstream(counter) >> value;
    EXPECT_EQ(value, 2 * kRounds);
}

TEST(SettingsLock, AHolderInAnotherProcessIsReportedAfterThePatienceThenReleased) {
    const test::TempDir dir;
    int held[2];
    int release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const SettingsLock lock = SettingsLock::Acquire(dir.Path());
        char byte = 'h';
        if (::write(held[1], &byte, 1) != 1) ::_exit(1);
        ::_exit(::read(release[0], &byte, 1) == 1 ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(::read(held[0], &byte, 1), 1);
    EXPECT_THROW((void)SettingsLock::Acquire(dir.Path(), 50ms), SettingsLockError);
    ASSERT_EQ(::write(release[1], &byte, 1), 1);
    ASSERT_EQ(ChildExitCode(child), 0);
    EXPECT_NO_THROW((void)SettingsLock::Acquire(dir.Path(), 50ms));
    for (const int fd : {held[0], held[1], release[0], release[1]}) ::close(fd);
}

TEST(SettingsLock, TakenAgainInTheHoldingProcessItDoesNotWaitForItself) {
    const test::TempDir dir;
    const SettingsLock outer = SettingsLock::Acquire(dir.Path());
    { const SettingsLock inner = SettingsLock::Acquire(dir.Path(), 0ms); }
    // The inner holder's end keeps the outer one's lock: another process still cannot have it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // An open of its own, as another program makes: the holder's lock stands against it.
        const int fd = ::open((dir.Path() / kSettingsLockFileName).c_str(), O_RDWR);
        ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 0 : 1);
    }
    EXPECT_EQ(ChildExitCode(child), 0);
}

}  // namespace
}  // namespace zor
