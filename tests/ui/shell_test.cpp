/*
 * Starts a real shell script through QtShell and checks, from what the script reports about itself
 * and from /proc, its folder, its session and that it is reaped after it ends. It needs a system
 * with /proc.
 */
#include "ui/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/support/temp_env.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Keeps Qt's events running while it waits, for up to 20 seconds. The short sleep stops the loop
// from using a whole processor when no events are due.
bool SpinUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(1);
    }
    return true;
}

TEST(QtShell, StartsTheProgramInItsFolderAndSessionAndLeavesNoZombie) {
    const test::TempDir dir;
    const fs::path work = dir.Path() / "work";
    fs::create_directory(work);
    const fs::path report = dir.Path() / "report.txt";
    const fs::path script = dir.Path() / "report.sh";
    {
        // The enclosing block closes the stream before the start: the text must be on disk, and
        // Linux refuses to execute a file still open for writing.
        std::ofstream out(script);
        // pid, session (field 6 of stat; the name in field 2 has no space) and folder, written
        // whole by the rename.
        out << "#!/bin/sh\n"
               "echo \"$$ $(cut -d' ' -f6 /proc/$$/stat) $(pwd)\" > '"
            << report.string() << ".tmp'\nmv '" << report.string() << ".tmp' '" << report.string()
            << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);

    QtShell shell;
    ASSERT_TRUE(shell.StartProgram(script, work));
    ASSERT_TRUE(SpinUntil([&] { return fs::exists(report); }));
    std::ifstream in(report);
    long pid = 0;
    long session = 0;
    std::string folder;
    in >> pid >> session >> folder;
    // Compared in canonical form, since the temporary folder's path may contain symbolic links.
    EXPECT_EQ(folder, fs::canonical(work).string());
    EXPECT_EQ(session, pid) << "not the leader of a session of its own";
    // A zombie keeps its /proc entry until it is reaped.
    EXPECT_TRUE(SpinUntil([&] { return !fs::exists("/proc/" + std::to_string(pid)); }));

    EXPECT_FALSE(shell.StartProgram(dir.Path() / "missing", work));
}

}  // namespace
}  // namespace zor
