// The open windows a rule can be made for, as the window manager lists them on the root.
#include "platform/x11_open_windows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/platform/x11_test_desktop.h"

namespace zor {
namespace {

using X11OpenWindowsTest = test::X11TestDesktop;

TEST_F(X11OpenWindowsTest, ListsTheManagedWindowsWithWhatTheyTellOfThemselves) {
    X11OpenWindows open(xvfb_->Name());
    EXPECT_TRUE(open.List().empty()) << "no window manager has listed any yet";

    const ::Window game = MakeWindow();
    SetText(game, "WM_CLASS", "STRING", std::string("gameinst\0GameClass\0", 19));
    SetText(game, "_NET_WM_NAME", "UTF8_STRING", "Level 1 · Ärger");
    SetPid(game, ::getpid());
    const ::Window notes = MakeWindow();
    SetText(notes, "WM_NAME", "STRING", "Notes");
    const ::Window blank = MakeWindow();
    const ::Window unlisted = MakeWindow();
    SetText(unlisted, "WM_NAME", "STRING", "not managed");
    SetClientList({notes, blank, game});

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    EXPECT_EQ(open.List(), (std::vector<ActiveWindow>{
                               {"", "", "", "Notes"},
                               {self, "GameClass", "gameinst", "Level 1 · Ärger"},
                           }));
}

TEST(X11OpenWindows, WithoutADisplayTheListIsEmpty) {
    EXPECT_TRUE(X11OpenWindows(":4711").List().empty());
}

}  // namespace
}  // namespace zor
