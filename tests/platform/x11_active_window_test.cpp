// The window in front as a window manager announces it, played by this test on a private X
// server: the root's _NET_ACTIVE_WINDOW and the windows' own properties.
#include "platform/x11_active_window.h"

#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, ...) would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/xvfb.h"

namespace zor {
namespace {

class X11ActiveWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        xvfb_ = test::Xvfb::Start(error);
        if (!xvfb_) GTEST_SKIP() << (error.empty() ? "Xvfb is not installed" : error);
        display_ = XOpenDisplay(xvfb_->Name().c_str());
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override {
        if (display_ != nullptr) XCloseDisplay(display_);
    }

    ::Window MakeWindow() {
        const ::Window w =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
        XFlush(display_);
        return w;
    }
    void SetText(::Window w, const char* property, const char* type, const std::string& text) {
        XChangeProperty(display_, w, XInternAtom(display_, property, False),
                        XInternAtom(display_, type, False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
        XFlush(display_);
    }
    void SetPid(::Window w, long pid) {
        XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
        XFlush(display_);
    }
    void Activate(::Window w) {
        XChangeProperty(display_, DefaultRootWindow(display_),
                        XInternAtom(display_, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&w), 1);
        XFlush(display_);
    }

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

    std::unique_ptr<test::Xvfb> xvfb_;
    Display* display_ = nullptr;
};

TEST_F(X11ActiveWindowTest, FollowsTheWindowInFrontAndItsTitle) {
    std::string why;
    const std::unique_ptr<IActiveWindowWatch> watch = OpenX11ActiveWindowWatch(xvfb_->Name(), why);
    ASSERT_NE(watch, nullptr) << why;
    EXPECT_GE(watch->Fd(), 0);
    EXPECT_EQ(watch->Current(), std::nullopt) << "no window manager has named one yet";

    const ::Window game = MakeWindow();
    SetText(game, "WM_CLASS", "STRING", std::string("gameinst\0GameClass\0", 19));
    SetText(game, "_NET_WM_NAME", "UTF8_STRING", "Level 1 · Ärger");
    SetPid(game, ::getpid());
    const ::Window notes = MakeWindow();
    SetText(notes, "WM_NAME", "STRING", "Notes");

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    Activate(game);
    ASSERT_TRUE(WaitForChange(*watch));
    EXPECT_EQ(watch->Current(), (ActiveWindow{self, "GameClass", "gameinst", "Level 1 · Ärger"}));

    SetText(game, "_NET_WM_NAME", "UTF8_STRING", "Level 2");
    ASSERT_TRUE(WaitForChange(*watch));
    EXPECT_EQ(watch->Current()->title, "Level 2");

    Activate(notes);
    ASSERT_TRUE(WaitForChange(*watch));
    EXPECT_EQ(watch->Current(), (ActiveWindow{"", "", "", "Notes"}));

    Activate(0);  // None
    ASSERT_TRUE(WaitForChange(*watch));
    EXPECT_EQ(watch->Current(), std::nullopt);
}

TEST(X11ActiveWindow, WithoutADisplayThereIsNoWatchAndItSaysWhy) {
    std::string why;
    EXPECT_EQ(OpenX11ActiveWindowWatch(":4711", why), nullptr);
    EXPECT_NE(why.find("no X display"), std::string::npos) << why;
}

}  // namespace
}  // namespace zor
