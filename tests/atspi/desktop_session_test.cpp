// The session's own promises: private buses, this process's environment pointing at them, and
// nothing left running afterwards, also when its owner is killed.
#include "tests/support/atspi/desktop_session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace zor::test::atspi {
namespace {

namespace fs = std::filesystem;

// Processes of group `group` that still run (zombies waiting for their reaper do not count).
int LiveMembers(pid_t group) {
    int live = 0;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long parent = 0;
        long memberOf = 0;
        std::istringstream(line.substr(close + 1)) >> state >> parent >> memberOf;
        if (memberOf == group && state != 'Z' && state != 'X') ++live;
    }
    return live;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "(unset)";
}

// The X server that holds `display`'s lock file, 0 when none does.
long DisplayServer(const std::string& display) {
    long pid = 0;
    std::ifstream("/tmp/.X" + display.substr(1) + "-lock") >> pid;
    return pid;
}

// Another test's server may take the number as soon as it is free: gone is our server's lock.
bool DisplayGone(const std::string& display, long server) {
    return DisplayServer(display) != server;
}

class DesktopSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = DesktopSession::MissingTool(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
    }
};

TEST_F(DesktopSessionTest, ThisProgramsSessionIsTheOnlyOne) {
    std::string error;
    DesktopSession* session = DesktopSession::ForThisProgram(error);
    ASSERT_TRUE(session) << error;
    EXPECT_EQ(DesktopSession::ForThisProgram(error), session);
    EXPECT_EQ(Env("DISPLAY"), session->Display());
    EXPECT_EQ(Env("DBUS_SESSION_BUS_ADDRESS"), session->SessionBusAddress());
    EXPECT_EQ(Env("AT_SPI_BUS_ADDRESS"), session->AccessibilityBusAddress());
    EXPECT_NE(session->SessionBusAddress(), session->AccessibilityBusAddress());
    EXPECT_GT(LiveMembers(session->ProcessGroupId()), 2);  // watchdog, buses, registry
    EXPECT_FALSE(DesktopSession::Start(error));
    EXPECT_NE(error.find("once"), std::string::npos) << error;
}

// The environment a program was started with, "NAME=value" each.
std::vector<std::string> EnvironmentOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ");
    std::vector<std::string> entries;
    for (std::string entry; std::getline(in, entry, '\0');) entries.push_back(entry);
    return entries;
}

bool Contains(const std::vector<std::string>& entries, const std::string& entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

TEST_F(DesktopSessionTest, ProgramRunsOnTheDesktopWithTheCallersEnvironment) {
    std::string error;
    DesktopSession* session = DesktopSession::ForThisProgram(error);
    ASSERT_TRUE(session) << error;
    const TempDir home;
    auto demo = session->Launch({ZOR_ATSPI_DEMO}, {{"HOME", home.Path().string()}});
    ASSERT_TRUE(demo);
    ASSERT_TRUE(session->Client().WaitForApplication("zor_atspi_demo", demo->Pid()));
    const std::vector<std::string> env = EnvironmentOf(demo->Pid());
    EXPECT_TRUE(Contains(env, "HOME=" + home.Path().string()));
    EXPECT_TRUE(Contains(env, "DISPLAY=" + session->Display()));
    EXPECT_TRUE(Contains(env, "QT_QPA_PLATFORM=xcb"));
    EXPECT_TRUE(Contains(env, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"));
    // It finds the accessibility bus through the session bus, as on a desktop.
    for (const std::string& entry : env) EXPECT_NE(entry.rfind("AT_SPI_BUS_ADDRESS=", 0), 0U);

    const pid_t pid = demo->Pid();
    demo.reset();
    EXPECT_NE(kill(pid, 0), 0);
}

// A program that owns a session (tests/atspi/session_holder.cpp), started and waited for.
class SessionOwner : public DesktopSessionTest {
protected:
    void SetUp() override {
        DesktopSessionTest::SetUp();
        if (IsSkipped()) return;
        holder_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{ZOR_ATSPI_SESSION_HOLDER, ZOR_ATSPI_DEMO}, out_);
        ASSERT_TRUE(holder_->Started());
        // The holder gives up by itself when a part does not start in time (its own limits add
        // up to more than one wait of ours): waiting for its line or its end is what counts.
        ASSERT_TRUE(WaitUntil(
            [&] {
                std::ifstream(out_) >> group_ >> display_;
                return group_ > 0 || !holder_->Alive();
            },
            std::chrono::minutes(3)));
        ASSERT_GT(group_, 0) << "the holder ended before its session was up";
        ASSERT_GT(LiveMembers(group_), 3);  // watchdog, buses, registry, demo
        server_ = DisplayServer(display_);
        ASSERT_GT(server_, 0);
    }

    TempDir dir_;
    fs::path out_ = dir_.Path() / "holder.txt";
    std::unique_ptr<ChildProcess> holder_;
    pid_t group_ = 0;
    std::string display_;
    long server_ = 0;
};

TEST_F(SessionOwner, EndsEverythingWhenItEnds) {
    EXPECT_EQ(holder_->Stop(), 0);  // 3: environment not restored, 4: demo still alive
    EXPECT_EQ(LiveMembers(group_), 0);
    EXPECT_TRUE(DisplayGone(display_, server_));
}

TEST_F(SessionOwner, KilledLeavesNothingRunning) {
    holder_->Kill();
    EXPECT_TRUE(WaitUntil([&] { return LiveMembers(group_) == 0; }));
    EXPECT_TRUE(WaitUntil([&] { return DisplayGone(display_, server_); }));
}

TEST(DesktopSessionTools, MissingToolIsNamed) {
    const ScopedEnv path("PATH", "/nonexistent");
    EXPECT_NE(DesktopSession::MissingTool().find("Xvfb"), std::string::npos);
    std::string error;
    EXPECT_FALSE(DesktopSession::Start(error));
    EXPECT_NE(error.find("Xvfb"), std::string::npos);
}

}  // namespace
}  // namespace zor::test::atspi
