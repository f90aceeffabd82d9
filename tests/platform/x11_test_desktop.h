#pragma once

#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, ...) would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/xvfb.h"

namespace zor::test {

// A private X server on which the test plays the window manager: it makes windows, gives them
// their properties and sets the root's.
class X11TestDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        xvfb_ = Xvfb::Start(error);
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

    // A window of this process that tells everything: class, instance, a UTF-8 title, its pid.
    // As a rule sees it: ActiveWindow{SelfName(), "GameClass", "gameinst", kGameTitle}.
    static constexpr const char* kGameTitle = "Level 1 · Ärger";
    ::Window MakeGameWindow() {
        const ::Window game = MakeWindow();
        SetText(game, "WM_CLASS", "STRING", std::string("gameinst\0GameClass\0", 19));
        SetText(game, "_NET_WM_NAME", "UTF8_STRING", kGameTitle);
        SetPid(game, ::getpid());
        return game;
    }
    // A window that tells only its old-style title.
    ::Window MakeNotesWindow() {
        const ::Window notes = MakeWindow();
        SetText(notes, "WM_NAME", "STRING", "Notes");
        return notes;
    }
    [[nodiscard]] static std::string SelfName() {
        return std::filesystem::read_symlink("/proc/self/exe").filename().string();
    }

    // What a window manager that tells the window in front puts on the root: its check window,
    // which names itself, and _NET_SUPPORTED with `supported` in it. Returns the check window;
    // destroying it is the window manager's going.
    ::Window AnnounceWindowManager(const std::vector<const char*>& supported = {
                                       "_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST"}) {
        const ::Window check = MakeWindow();
        const Atom checkAtom = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        const long id = static_cast<long>(check);
        XChangeProperty(display_, check, checkAtom, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&id), 1);
        std::vector<long> atoms;
        for (const char* name : supported)
            atoms.push_back(static_cast<long>(XInternAtom(display_, name, False)));
        XChangeProperty(display_, DefaultRootWindow(display_),
                        XInternAtom(display_, "_NET_SUPPORTED", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                        static_cast<int>(atoms.size()));
        XChangeProperty(display_, DefaultRootWindow(display_), checkAtom, XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&id), 1);
        XFlush(display_);
        return check;
    }

    // The root's _NET_CLIENT_LIST, as a window manager keeps it.
    void SetClientList(const std::vector<::Window>& windows) {
        std::vector<long> ids(windows.begin(), windows.end());
        XChangeProperty(display_, DefaultRootWindow(display_),
                        XInternAtom(display_, "_NET_CLIENT_LIST", False), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(ids.data()),
                        static_cast<int>(ids.size()));
        XFlush(display_);
    }

    std::unique_ptr<Xvfb> xvfb_;
    Display* display_ = nullptr;
};

}  // namespace zor::test
