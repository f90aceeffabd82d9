/*
 * Drives the pointer of an X display through XTest and reads back where windows stand. Input
 * methods end with a sync, so the server has processed the events before the caller looks at the
 * result. Frame lookup starts from the client list on the root, matches process and title through
 * window properties, then climbs to the outermost window and measures it in root coordinates. The
 * methods share one connection, which is closed with the object.
 */
#include "tests/support/x11_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace zor::test {

struct X11Screen::Connection {
    Display* display = nullptr;
    // The display is null when opening it failed, and XCloseDisplay must not be given null.
    ~Connection() {
        if (display != nullptr) XCloseDisplay(display);
    }
};

namespace {

// A 32-bit property of `window` as a list; empty when it is not set.
[[nodiscard]] std::vector<unsigned long> Longs(Display* d, Window window, const char* name,
                                               Atom type) {
    // The length is counted in 32-bit units, so at most 4096 values are read.
    constexpr long kMost = 4096;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // A property of another type yields no items, and a format other than 32 is refused, since the
    // cast below holds only for format 32.
    if (XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, kMost, False, type, &actual,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib delivers format 32 items as longs, whatever the size of long, so the buffer is not
        // read as 32-bit integers.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

[[nodiscard]] std::string Utf8Name(Display* d, Window window) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string name;
    // The limit of 1024 units of 32 bits allows titles of up to 4096 bytes; a title that is not
    // set gives an empty string.
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &actual, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 8) {
        name.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    return name;
}

// The child of the root that holds `window`: the window manager's frame, or the window itself.
[[nodiscard]] Window TopAncestor(Display* d, Window window) {
    const Window root = DefaultRootWindow(d);
    for (;;) {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // Each round goes one level up: for a client inside a frame inside the root, the first
        // round moves to the frame and the second returns it. If a query fails, the last window
        // reached is the answer.
        if (XQueryTree(d, window, &rootReturn, &parent, &children, &count) == 0) return window;
        if (children != nullptr) XFree(children);
        // The parent is 0 only when the window is the root itself.
        if (parent == root || parent == 0) return window;
        window = parent;
    }
}

}  // namespace

std::string ScreenRect::Describe() const {
    // A rectangle 800 wide and 600 high at 10, 20 reads "800x600+10+20".
    return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
           std::to_string(y);
}

X11Screen::X11Screen(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

X11Screen::~X11Screen() = default;

std::unique_ptr<X11Screen> X11Screen::Open(const std::string& display) {
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(display.c_str());
    if (connection->display == nullptr) return nullptr;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // Returning here also closes the display, through the connection's destructor.
    if (!XTestQueryExtension(connection->display, &event, &error, &major, &minor)) return nullptr;
    return std::unique_ptr<X11Screen>(new X11Screen(std::move(connection)));
}

void X11Screen::MoveTo(int x, int y) {
    Display* d = connection_->display;
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the event takes effect at
    // once.
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XSync(d, False);
}

void X11Screen::Click(int x, int y) {
    Display* d = connection_->display;
    MoveTo(x, y);
    XTestFakeButtonEvent(d, Button1, True, CurrentTime);
    XTestFakeButtonEvent(d, Button1, False, CurrentTime);
    XSync(d, False);
}

bool X11Screen::Drag(int fromX, int fromY, int toX, int toY,
                     const std::function<bool()>& following, const std::function<bool()>& arrived,
                     std::chrono::milliseconds limit) {
    Display* d = connection_->display;
    MoveTo(fromX, fromY);
    XTestFakeButtonEvent(d, Button1, True, CurrentTime);
    XSync(d, False);
    // Both phases of the drag share this deadline, so time spent waiting for the window to follow
    // is lost to the second phase.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Moves the pointer about `x`, `y` until `until` holds or the time is up.
    const auto moveAbout = [&](int x, int y, const std::function<bool()>& until) {
        for (int step = 1; std::chrono::steady_clock::now() < deadline; ++step) {
            // The x alternates so that each step is a real movement: for x = 100 the pointer goes
            // to 101, 100, 101 and so on. It may therefore rest one pixel to the right of the
            // target.
            MoveTo(x + step % 2, y);
            if (until()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    // If the window never follows, the second phase is skipped. The button is released below in
    // either case, so no later input starts with it held down.
    const bool there = moveAbout(fromX, fromY, following) && moveAbout(toX, toY, arrived);
    XTestFakeButtonEvent(d, Button1, False, CurrentTime);
    XSync(d, False);
    return there;
}

ScreenRect X11Screen::Screen() const {
    Display* d = connection_->display;
    return {0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
}

std::optional<ScreenRect> X11Screen::FrameOf(long pid, const std::string& title) const {
    Display* d = connection_->display;
    const Window root = DefaultRootWindow(d);
    for (const unsigned long client : Longs(d, root, "_NET_CLIENT_LIST", XA_WINDOW)) {
        const std::vector<unsigned long> owner = Longs(d, client, "_NET_WM_PID", XA_CARDINAL);
        // A client without exactly one process id is passed over, as is one of another process.
        if (owner.size() != 1 || static_cast<long>(owner[0]) != pid) continue;
        if (Utf8Name(d, client) != title) continue;
        const Window frame = TopAncestor(d, client);
        XWindowAttributes attributes{};
        // A window can vanish between the listing and this query, and one that is not viewable has
        // no place on the screen; the search goes on with the next client.
        if (XGetWindowAttributes(d, frame, &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;
        }
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(d, frame, root, 0, 0, &x, &y, &child);
        // The border lies outside the window's own origin.
        return ScreenRect{x - attributes.border_width, y - attributes.border_width,
                          attributes.width + 2 * attributes.border_width,
                          attributes.height + 2 * attributes.border_width};
    }
    return std::nullopt;
}

bool X11Screen::WindowManagerRunning() const {
    Display* d = connection_->display;
    // An unset property gives an empty list, hence false.
    return Longs(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).size() == 1;
}

}  // namespace zor::test
