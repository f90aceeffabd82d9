// The open windows a rule can be made for, as the window manager lists them on the root.
#include "platform/x11_open_windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/xcb_client.h"
#include "tests/platform/x11_test_desktop.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

using X11OpenWindowsTest = test::X11TestDesktop;

TEST_F(X11OpenWindowsTest, ListsTheManagedWindowsWithWhatTheyTellOfThemselves) {
    X11OpenWindows open(xvfb_->Name());
    EXPECT_TRUE(open.List().empty()) << "no window manager has listed any yet";

    const ::Window game = MakeGameWindow();
    const ::Window notes = MakeNotesWindow();
    const ::Window blank = MakeWindow();
    const ::Window unlisted = MakeWindow();
    SetText(unlisted, "WM_NAME", "STRING", "not managed");
    SetClientList({notes, blank, game});

    EXPECT_EQ(open.List(), (std::vector<ActiveWindow>{
                               {"", "", "", "Notes"},
                               {SelfName(), "GameClass", "gameinst", kGameTitle},
                           }));
}

// A program updated while it runs (a package upgrade) still has its name: the kernel marks its
// replaced file "(deleted)".
TEST(X11OpenWindows, AProgramWhoseFileWasReplacedKeepsItsName) {
    namespace fs = std::filesystem;
    const test::TempDir dir;
    const fs::path program = dir.Path() / "zor-sleeper";
    fs::copy_file("/bin/sleep", program);
    fs::permissions(program, fs::perms::owner_all);
    test::ChildProcess child({program.string(), "60"});
    ASSERT_TRUE(child.Started());
    const auto pid = static_cast<std::uint32_t>(child.Pid());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ExecutableName(pid) != "zor-sleeper" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();  // until its exec has replaced the forked test
    }
    ASSERT_EQ(ExecutableName(pid), "zor-sleeper");
    fs::remove(program);
    EXPECT_EQ(ExecutableName(pid), "zor-sleeper");
    EXPECT_EQ(ExecutableName(0), "") << "no such process";
}

TEST(X11OpenWindows, WithoutADisplayTheListIsEmpty) {
    EXPECT_TRUE(X11OpenWindows(":4711").List().empty());
}

}  // namespace
}  // namespace zor
