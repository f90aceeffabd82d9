/*
 * Turns the X events of one display connection into the times a process's window was mapped and
 * first drawn into. The constructor opens the connection and selects the root window's
 * substructure events; from then on a new top-level window gets a damage object and an entry in a
 * map. Wait drains the event queue and passes each event with its time to Impl::Handle, which
 * updates the map and reports the first damage to a mapped window of the wanted process. The map
 * lives as long as the object, so one watch serves several processes in turn.
 */
#include "bench/first_paint_watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <map>
#include <stdexcept>

namespace zor::bench {

namespace {

constexpr int kPollStepMs = 10;

// Windows vanish between their events and our requests about them; those errors are expected.
int IgnoreError(Display*, XErrorEvent*) {
    // Xlib's default handler would end the program; what this one returns is ignored.
    return 0;
}

}  // namespace

struct FirstPaintWatch::Impl {
    struct Window {
        Damage damage = 0;
        bool mapped = false;  // a window of the watched process
        Clock::time_point mappedAt;
        int width = 0;
        int height = 0;
    };

    Display* display = nullptr;
    ::Window root = 0;
    Atom pidAtom = 0;
    // The server assigns the extension's event numbers at run time, so this base is added to
    // XDamageNotify.
    int damageEvent = 0;
    XErrorHandler oldHandler = nullptr;
    std::map<::Window, Window> windows;

    [[nodiscard]] long PidOf(::Window w) const {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(display, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) == Success &&
            data != nullptr) {
            if (type == XA_CARDINAL && format == 32 && count == 1) {
                // Xlib hands out format-32 items as longs, 8 bytes each on 64-bit Linux, hence
                // this cast.
                pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
            }
        }
        if (data != nullptr) XFree(data);
        return pid;
    }

    // True when the watched process's first drawing has arrived.
    bool Handle(XEvent& event, pid_t pid, Clock::time_point at, Seen& seen) {
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            const ::Window w = event.xcreatewindow.window;
            // Raw rectangles report each drawing even while earlier damage has not been
            // subtracted, so an earlier drawing does not silence a later event.
            windows[w].damage = XDamageCreate(display, w, XDamageReportRawRectangles);
            windows[w].width = event.xcreatewindow.width;
            windows[w].height = event.xcreatewindow.height;
        } else if (event.type == ConfigureNotify && event.xconfigure.event == root) {
            const auto it = windows.find(event.xconfigure.window);
            if (it != windows.end()) {
                it->second.width = event.xconfigure.width;
                it->second.height = event.xconfigure.height;
            }
        } else if (event.type == MapNotify && event.xmap.event == root) {
            const auto it = windows.find(event.xmap.window);
            // A window gets its pid property after its creation, so it is read at mapping. A
            // window without it yields -1 and stays unmarked.
            if (it != windows.end() && PidOf(it->first) == pid) {
                it->second.mapped = true;
                it->second.mappedAt = at;
            }
        } else if (event.type == DestroyNotify && event.xdestroywindow.event == root) {
            windows.erase(event.xdestroywindow.window);  // the server frees its damage
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            const auto it = windows.find(damage.drawable);
            if (it != windows.end() && it->second.mapped) {
                seen = {it->second.mappedAt, at, it->second.width, it->second.height};
                return true;
            }
        }
        return false;
    }
};

FirstPaintWatch::FirstPaintWatch(const std::string& display) : impl_(std::make_unique<Impl>()) {
    impl_->display = XOpenDisplay(display.c_str());
    if (impl_->display == nullptr) throw std::runtime_error("cannot open display " + display);
    int damageError = 0;
    if (!XDamageQueryExtension(impl_->display, &impl_->damageEvent, &damageError)) {
        XCloseDisplay(impl_->display);
        throw std::runtime_error("display " + display + " has no DAMAGE extension");
    }
    // Process-wide, so it is set after the last throw and put back by the destructor.
    impl_->oldHandler = XSetErrorHandler(IgnoreError);
    impl_->root = DefaultRootWindow(impl_->display);
    impl_->pidAtom = XInternAtom(impl_->display, "_NET_WM_PID", False);
    XSelectInput(impl_->display, impl_->root, SubstructureNotifyMask);
    // Waits until the server has the selection: a process started after the constructor cannot
    // create a window unseen.
    XSync(impl_->display, False);
}

FirstPaintWatch::~FirstPaintWatch() {
    XCloseDisplay(impl_->display);
    XSetErrorHandler(impl_->oldHandler);
}

std::optional<FirstPaintWatch::Seen> FirstPaintWatch::Wait(pid_t pid, Clock::time_point deadline,
                                                           const std::function<bool()>& running) {
    // Windows of earlier processes no longer count.
    for (auto& [window, state] : impl_->windows) state.mapped = false;
    Seen seen;
    while (Clock::now() < deadline) {
        // XPending also flushes, so a new damage request reaches the server before the poll.
        while (XPending(impl_->display) > 0) {
            const Clock::time_point at = Clock::now();
            XEvent event;
            XNextEvent(impl_->display, &event);
            if (impl_->Handle(event, pid, at, seen)) return seen;
        }
        // Checked after the queue is drained, so drawing that arrived before the process ended
        // still counts.
        if (!running()) return std::nullopt;
        pollfd fd{ConnectionNumber(impl_->display), POLLIN, 0};
        (void)::poll(&fd, 1, kPollStepMs);
    }
    return std::nullopt;
}

}  // namespace zor::bench
