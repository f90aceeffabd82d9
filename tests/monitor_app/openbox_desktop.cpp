/*
 * Builds a throwaway X desktop: an Xvfb server, plain windows made over one Xlib connection, and
 * openbox as a child process managing them. Start goes through these in order and may leave the
 * manager to a later StartManager call, so that LeaveActive can prepare the root window first.
 * Requests go out as properties or client messages on the root window, and results are read back
 * by polling root properties through WaitFor. All waiting is polling; no X events are read here.
 */
#include "tests/monitor_app/openbox_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace zor::test {

namespace {

using namespace std::chrono_literals;

constexpr auto kStartLimit = 10s;
constexpr auto kStep = 5ms;
// _NET_ACTIVE_WINDOW's source indication of a pager, which window managers always honour.
constexpr long kSourcePager = 2;

// The header keeps the connection as void*, so each Xlib call goes through this cast.
Display* Dpy(void* display) {
    return static_cast<Display*>(display);
}

}  // namespace

std::unique_ptr<OpenboxDesktop> OpenboxDesktop::Start(const std::filesystem::path& folder,
                                                      const std::vector<TestWindow>& windows,
                                                      std::string& error, bool startManager) {
    if (FindOnPath("openbox").empty()) {
        error = "openbox is not installed";
        return nullptr;
    }
    // The constructor is private, out of make_unique's reach. From here on an early return
    // destroys the half-built desktop, which stops what was already started.
    auto desktop = std::unique_ptr<OpenboxDesktop>(new OpenboxDesktop());
    desktop->folder_ = folder;
    desktop->xvfb_ = Xvfb::Start(error);
    if (!desktop->xvfb_) {
        if (error.empty()) error = "Xvfb is not installed";
        return nullptr;
    }
    desktop->display_ = XOpenDisplay(desktop->DisplayName().c_str());
    if (desktop->display_ == nullptr) {
        error = "cannot open " + desktop->DisplayName();
        return nullptr;
    }
    // Pushed in the order given, which is what lets Window(index) match windows[index].
    for (const TestWindow& window : windows)
        desktop->windows_.push_back(desktop->MakeWindow(window));
    if (startManager && !desktop->StartManager(error)) return nullptr;
    return desktop;
}

bool OpenboxDesktop::StartManager(std::string& error) {
    // DISPLAY is set through env for the child alone, leaving this process's own environment as it
    // was.
    wm_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/env", "DISPLAY=" + DisplayName(),
                                 FindOnPath("openbox").string(), "--sm-disable"},
        folder_ / "openbox.log");
    // Up once it names itself on the root window.
    if (!WaitFor([&] { return RootWindowProperty("_NET_SUPPORTING_WM_CHECK"); }, kStartLimit)) {
        error = "openbox did not start (see " + (folder_ / "openbox.log").string() + ")";
        return false;
    }
    // Each wait has its own 10 seconds: with two windows a failing start can take up to about 30
    // seconds, counting the wait for the root property.
    for (const WindowId window : windows_) {
        if (!WaitFor([&] { return Managed(window); }, kStartLimit)) {
            error = "openbox did not manage the test windows";
            return false;
        }
    }
    return true;
}

void OpenboxDesktop::LeaveActive(WindowId window) {
    Display* d = Dpy(display_);
    // Xlib takes format 32 data as an array of long, even where long has 64 bits, so the id is
    // handed over as a long and not as a 32-bit integer.
    const long id = static_cast<long>(window);
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), XA_WINDOW,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&id), 1);
    XFlush(d);
}

OpenboxDesktop::~OpenboxDesktop() {
    // The manager stops first, then the connection closes; the server goes last, when the member
    // xvfb_ is destroyed after this body. Closing a connection to a dead server could run into
    // Xlib's I/O error handler, which by default ends the process.
    wm_.reset();
    if (display_ != nullptr) XCloseDisplay(Dpy(display_));
}

bool OpenboxDesktop::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so it is tried at least once even with a zero
    // timeout.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(kStep);
    }
    return true;
}

std::vector<OpenboxDesktop::WindowId> OpenboxDesktop::RootWindowList(const char* name) {
    constexpr long kMostWindows = 1024;
    Display* d = Dpy(display_);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<WindowId> windows;
    // A property that is not set still returns Success, but with format 0 and no data, and so
    // gives an empty list. The length limit counts 32-bit units, here one per window.
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, name, False), 0, kMostWindows,
                           False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        windows.assign(values, values + count);
    }
    if (data != nullptr) XFree(data);
    return windows;
}

OpenboxDesktop::WindowId OpenboxDesktop::RootWindowProperty(const char* name) {
    const std::vector<WindowId> windows = RootWindowList(name);
    // Anything but exactly one entry counts as 0, which is no window id; StartManager relies on
    // that when it uses the result as a condition.
    return windows.size() == 1 ? windows.front() : 0;
}

bool OpenboxDesktop::Managed(WindowId window) {
    const std::vector<WindowId> windows = RootWindowList("_NET_CLIENT_LIST");
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

OpenboxDesktop::WindowId OpenboxDesktop::MakeWindow(const TestWindow& window) {
    Display* d = Dpy(display_);
    const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 100, 0, 0, 0);
    // WM_CLASS is two strings in one property, each ended by a NUL: "a" and "B" become the four
    // bytes a, NUL, B, NUL. Both NULs have to be counted in the size.
    std::string wmClass = window.instance;
    wmClass.push_back('\0');
    wmClass += window.windowClass;
    wmClass.push_back('\0');
    XChangeProperty(d, w, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(wmClass.data()),
                    static_cast<int>(wmClass.size()));
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False),
                    XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(window.title.data()),
                    static_cast<int>(window.title.size()));
    XMapWindow(d, w);
    // Without the flush the requests could stay in Xlib's buffer, and openbox, on its own
    // connection, would not find the window when it starts.
    XFlush(d);
    return w;
}

void OpenboxDesktop::RequestActivations(const std::vector<WindowId>& windows) {
    Display* d = Dpy(display_);
    for (const WindowId window : windows) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = kSourcePager;
        event.xclient.data.l[1] = CurrentTime;
        // Sent to the root with the substructure masks, the event reaches the window manager,
        // which selects for them, rather than the window named in it.
        XSendEvent(d, DefaultRootWindow(d), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }
    // One flush after the loop sends the whole burst together.
    XFlush(d);
}

bool OpenboxDesktop::WaitActive(WindowId window, std::chrono::milliseconds timeout) {
    return WaitFor([&] { return RootWindowProperty("_NET_ACTIVE_WINDOW") == window; }, timeout);
}

}  // namespace zor::test
