#include "platform/qt/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/temp_env.h"

namespace zor {
namespace {

std::string FirstLine(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = test::ReadFileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    return text.substr(0, text.find('\n'));
}

TEST(SingleInstanceLock, SecondHolderFailsUntilTheFirstLetsGo) {
    const test::TempHome home;
    SingleInstanceLock first("TZORMONMAIN");
    SingleInstanceLock second("TZORMONMAIN");
    SingleInstanceLock other("TZORCFGMAIN");

    ASSERT_TRUE(first.TryLock());
    EXPECT_TRUE(first.TryLock());  // holding it already
    EXPECT_FALSE(second.TryLock());
    EXPECT_TRUE(second.Error().isEmpty());  // a holder is no fault
    EXPECT_TRUE(other.TryLock());
    const std::filesystem::path file = home.RuntimeDir() / "zor" / "TZORMONMAIN.lock";
    EXPECT_EQ(FirstLine(file), std::to_string(::getpid()));

    first.Unlock();
    EXPECT_FALSE(first.IsLocked());
    EXPECT_TRUE(second.TryLock());
    EXPECT_FALSE(first.TryLock());
}

// A runtime folder that is not ours (here a file in its place) is a fault, told by its path.
TEST(SingleInstanceLock, UnusableRuntimeFolderIsAFaultWithItsReason) {
    const test::TempHome home;
    const std::filesystem::path blocked = home.RuntimeDir() / "zor";
    test::WriteFileBytes(blocked, {});
    SingleInstanceLock lock("TZORMONMAIN");
    EXPECT_FALSE(lock.TryLock());
    EXPECT_TRUE(lock.Error().contains(QString::fromStdString(blocked.string())))
        << lock.Error().toStdString();
}

// A lock file written as a crashed program leaves it: only a dead owner gives the lock up.
TEST(SingleInstanceLock, TakesOverTheLockOfADeadProcessOnly) {
    const test::TempHome home;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);

    struct Case {
        const char* what;
        pid_t owner;
        bool taken;
    };
    const Case cases[] = {{"dead owner", child, true}, {"live owner", ::getpid(), false}};
    for (const Case& c : cases) {
        const std::filesystem::path file = home.RuntimeDir() / "zor" / "TZORCFGMAIN.lock";
        const std::string content = std::to_string(c.owner) + "\n" +
                                    QCoreApplication::applicationName().toStdString() + "\n" +
                                    QSysInfo::machineHostName().toStdString() + "\n";
        test::WriteFileBytes(file, {content.begin(), content.end()});
        // Old enough that only the owner's death, not the file's age, may decide.
        std::filesystem::last_write_time(
            file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

        SingleInstanceLock lock("TZORCFGMAIN");
        EXPECT_EQ(lock.TryLock(), c.taken) << c.what;
        EXPECT_EQ(FirstLine(file), std::to_string(c.taken ? ::getpid() : c.owner)) << c.what;
        lock.Unlock();
        std::filesystem::remove(file);
    }
}

}  // namespace
}  // namespace zor
