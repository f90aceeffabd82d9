// The open windows a rule can be made for, as the window manager lists them on the root.
#include "platform/x11_open_windows.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>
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

// A client of another machine (ssh -X) names its own processes: its _NET_WM_PID may be any
// program's here.
TEST_F(X11OpenWindowsTest, AWindowOfAnotherMachineHasNoExecutableHere) {
    std::array<char, 256> host{};
    ASSERT_EQ(::gethostname(host.data(), host.size() - 1), 0);
    const std::string here(host.data());
    std::string upper = here;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::optional<std::string> machine;  // WM_CLIENT_MACHINE; nullopt: not set
        bool local;
    };
    const Case cases[] = {
        {std::nullopt, true}, {here, true},
        {upper, true},        {here + ".example.org", here.find('.') == std::string::npos},
        {"elsewhere", false}, {"elsewhere.example.org", false},
    };
    X11OpenWindows open(xvfb_->Name());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine.value_or("(not set)"));
        const ::Window w = MakeGameWindow();
        if (c.machine) SetText(w, "WM_CLIENT_MACHINE", "STRING", *c.machine);
        SetClientList({w});
        const std::vector<ActiveWindow> listed = open.List();
        ASSERT_EQ(listed.size(), 1U);
        EXPECT_EQ(listed[0].exe, c.local ? SelfName() : std::string());
        EXPECT_EQ(listed[0].windowClass, "GameClass");
    }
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
