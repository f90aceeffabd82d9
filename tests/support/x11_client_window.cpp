/*
 * Opens an X connection, creates a small window that is never mapped, and sets on it and on the
 * root the properties by which other clients find a window. The connection struct owns the
 * display, so destroying the object takes back the root property and closes the connection.
 */
#include "tests/support/x11_client_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

namespace zor::test {

struct X11ClientWindow::Connection {
    Display* display = nullptr;
    ::Window window = 0;
    // The list is a property of the root and would outlive this client, so it is deleted by hand
    // while the connection is still open.
    ~Connection() {
        if (display == nullptr) return;
        XDeleteProperty(display, DefaultRootWindow(display),
                        XInternAtom(display, "_NET_CLIENT_LIST", False));
        XCloseDisplay(display);  // the window goes with its client
    }
};

std::unique_ptr<X11ClientWindow> X11ClientWindow::Open(const std::string& display,
                                                       const std::string& instance,
                                                       const std::string& windowClass,
                                                       const std::string& title) {
    auto c = std::make_unique<Connection>();
    c->display = XOpenDisplay(display.c_str());
    if (c->display == nullptr) return nullptr;
    Display* d = c->display;
    c->window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    // WM_CLASS holds two strings, each ended by a zero byte: "a" and "B" give the four bytes a, 0,
    // B, 0.
    const std::string wmClass = instance + '\0' + windowClass + '\0';
    const auto text = [d, w = c->window](const char* property, Atom type, const std::string& s) {
        XChangeProperty(d, w, XInternAtom(d, property, False), type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(s.data()),
                        static_cast<int>(s.size()));
    };
    text("WM_CLASS", XA_STRING, wmClass);
    text("_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False), title);
    // Xlib takes format 32 data as an array of long, even where long has 64 bits, so an int would
    // not do here.
    const long pid = ::getpid();
    XChangeProperty(d, c->window, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    const long listed = static_cast<long>(c->window);
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), XA_WINDOW,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&listed), 1);
    // Waits until the server has handled the requests, so another client can find the window as
    // soon as Open returns.
    XSync(d, False);
    return std::unique_ptr<X11ClientWindow>(new X11ClientWindow(std::move(c)));
}

X11ClientWindow::X11ClientWindow(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

X11ClientWindow::~X11ClientWindow() = default;

}  // namespace zor::test
