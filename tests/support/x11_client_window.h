#pragma once

#include <memory>
#include <string>

namespace zor::test {

// A window of this process on the X display `display`, as a window manager lists it: its
// WM_CLASS, _NET_WM_NAME and _NET_WM_PID set and the root's _NET_CLIENT_LIST naming it alone.
// Gone, with the list emptied, when the object is. Xlib stays out of the header: its macros
// (Status, None) clash with names of the tests.
class X11ClientWindow {
public:
    // Null when the display cannot be opened.
    [[nodiscard]] static std::unique_ptr<X11ClientWindow> Open(const std::string& display,
                                                               const std::string& instance,
                                                               const std::string& windowClass,
                                                               const std::string& title);
    ~X11ClientWindow();
    X11ClientWindow(const X11ClientWindow&) = delete;
    X11ClientWindow& operator=(const X11ClientWindow&) = delete;

    struct Connection;

private:
    explicit X11ClientWindow(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

}  // namespace zor::test
