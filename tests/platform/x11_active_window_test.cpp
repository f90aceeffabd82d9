// The window in front as a window manager announces it, played by this test on a private X
// server: the root's _NET_ACTIVE_WINDOW and the windows' own properties.
#include "platform/x11_active_window.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <memory>
#include <string>

#include "tests/platform/x11_test_desktop.h"

namespace zor {
namespace {

class X11ActiveWindowTest : public test::X11TestDesktop {
protected:
    // Waits on the watch's descriptor, as the monitor's event loop does, until it tells of a
    // change.
    static bool WaitForChange(IActiveWindowWatch& watch) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd readable{watch.Fd(), POLLIN, 0};
            if (::poll(&readable, 1, 1000) > 0 && watch.TakeEvents()) return true;
        }
        return false;
    }

    // Whether any client (this test selects nothing on its windows) listens to the
    // window's property changes.
    bool SomeoneHearsPropertiesOf(::Window w) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, w, &attributes);
        return (attributes.all_event_masks & PropertyChangeMask) != 0;
    }
};

TEST_F(X11ActiveWindowTest, FollowsTheWindowInFrontAndItsTitle) {
    (void)AnnounceWindowManager();
    std::string why;
    const std::unique_ptr<IActiveWindowWatch> watch = OpenX11ActiveWindowWatch(xvfb_->Name(), why);
    ASSERT_NE(watch, nullptr) << why;
    EXPECT_GE(watch->Fd(), 0);
    EXPECT_EQ(watch->Current(), std::nullopt) << "no window manager has named one yet";

    const ::Window game = MakeGameWindow();
    const ::Window notes = MakeNotesWindow();

    Activate(game);
    ASSERT_TRUE(WaitForChange(*watch));
    EXPECT_EQ(watch->Current(), (ActiveWindow{SelfName(), "GameClass", "gameinst", kGameTitle}));

    SetText(game, "_NET_WM_NAME", "UTF8_STRING", "Level 2");
    ASSERT_TRUE(WaitForChange(*watch));
    EXPECT_EQ(watch->Current()->title, "Level 2");
    // Without rules by title nobody hears the window's own changes. (Current() reads from the
    // server: a round trip after which the watch's earlier requests are done.)
    watch->FollowTitles(false);
    (void)watch->Current();
    EXPECT_FALSE(SomeoneHearsPropertiesOf(game));
    watch->FollowTitles(true);
    (void)watch->Current();
    EXPECT_TRUE(SomeoneHearsPropertiesOf(game));

    Activate(notes);
    ASSERT_TRUE(WaitForChange(*watch));
    EXPECT_EQ(watch->Current(), (ActiveWindow{"", "", "", "Notes"}));
    // The window left behind wakes nobody when its title changes.
    EXPECT_FALSE(SomeoneHearsPropertiesOf(game));
    EXPECT_TRUE(SomeoneHearsPropertiesOf(notes));

    Activate(0);  // None
    ASSERT_TRUE(WaitForChange(*watch));
    EXPECT_EQ(watch->Current(), std::nullopt);
}

// A change the watch has not taken yet (its event may sit unseen in libxcb's queue) still
// counts when the window in front is asked for.
TEST_F(X11ActiveWindowTest, TheWindowInFrontIsReadWhenAskedFor) {
    (void)AnnounceWindowManager();
    std::string why;
    const std::unique_ptr<IActiveWindowWatch> watch = OpenX11ActiveWindowWatch(xvfb_->Name(), why);
    ASSERT_NE(watch, nullptr) << why;
    const ::Window game = MakeGameWindow();
    Activate(game);
    XSync(display_, False);
    EXPECT_EQ(watch->Current(), (ActiveWindow{SelfName(), "GameClass", "gameinst", kGameTitle}));
    // Its title is followed from then on, as after a change taken from the descriptor.
    EXPECT_TRUE(SomeoneHearsPropertiesOf(game));
    EXPECT_TRUE(watch->TakeEvents()) << "the change itself is still told";
}

// A window manager that starts after the watch may name the window in front it finds without
// changing _NET_ACTIVE_WINDOW again; one that has gone leaves the property behind, naming a
// window nothing tells to be in front any more.
TEST_F(X11ActiveWindowTest, TheWindowInFrontCountsOnlyWhileAWindowManagerTellsIt) {
    std::string why;
    const std::unique_ptr<IActiveWindowWatch> watch = OpenX11ActiveWindowWatch(xvfb_->Name(), why);
    ASSERT_NE(watch, nullptr) << why;
    const ::Window game = MakeGameWindow();
    Activate(game);  // as a window manager that went before left it
    ASSERT_TRUE(WaitForChange(*watch));
    EXPECT_EQ(watch->Current(), std::nullopt) << "no window manager tells it";

    const ::Window manager = AnnounceWindowManager();
    ASSERT_TRUE(WaitForChange(*watch));
    EXPECT_EQ(watch->Current(), (ActiveWindow{SelfName(), "GameClass", "gameinst", kGameTitle}));

    XDestroyWindow(display_, manager);
    XFlush(display_);
    ASSERT_TRUE(WaitForChange(*watch));
    EXPECT_EQ(watch->Current(), std::nullopt);
}

TEST_F(X11ActiveWindowTest, TellsWhetherTheWindowInFrontCanBeKnown) {
    std::string why;
    EXPECT_FALSE(X11FrontWindowKnown(xvfb_->Name(), why));
    EXPECT_NE(why.find("no window manager"), std::string::npos) << why;

    const ::Window quiet = AnnounceWindowManager({"_NET_CLIENT_LIST"});
    EXPECT_FALSE(X11FrontWindowKnown(xvfb_->Name(), why)) << "it does not tell the window in front";
    XDestroyWindow(display_, quiet);

    const ::Window manager = AnnounceWindowManager();
    why.clear();
    EXPECT_TRUE(X11FrontWindowKnown(xvfb_->Name(), why)) << why;
    XDestroyWindow(display_, manager);
    XFlush(display_);
    EXPECT_FALSE(X11FrontWindowKnown(xvfb_->Name(), why)) << "its check window is gone";

    EXPECT_FALSE(X11FrontWindowKnown(":4711", why));
    EXPECT_NE(why.find("no X display"), std::string::npos) << why;
}

TEST(X11ActiveWindow, WithoutADisplayThereIsNoWatchAndItSaysWhy) {
    std::string why;
    EXPECT_EQ(OpenX11ActiveWindowWatch(":4711", why), nullptr);
    EXPECT_NE(why.find("no X display"), std::string::npos) << why;
}

}  // namespace
}  // namespace zor
