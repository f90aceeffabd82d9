// The open windows a rule can be made for, as the window manager lists them on the root.
#include "platform/x11_open_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/x11_test_desktop.h"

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

TEST(X11OpenWindows, WithoutADisplayTheListIsEmpty) {
    EXPECT_TRUE(X11OpenWindows(":4711").List().empty());
}

}  // namespace
}  // namespace zor
