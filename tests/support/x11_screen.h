#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zor::test {

// A place on the screen, in the X server's pixels.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] int CentreX() const { return x + width / 2; }
    [[nodiscard]] int CentreY() const { return y + height / 2; }
    [[nodiscard]] bool Inside(const ScreenRect& outer) const {
        return x >= outer.x && y >= outer.y && x + width <= outer.x + outer.width &&
               y + height <= outer.y + outer.height;
    }
    [[nodiscard]] std::string Describe() const;
};

// The screen of an X display as a user meets it: the pointer, driven through XTest as a hand on a
// mouse drives it (the server hit-tests every event, so a window lying over the target gets the
// click), and the frames the window manager puts around the windows. Xlib stays out of the
// header.
class X11Screen {
public:
    // Null when the display cannot be opened or has no XTest.
    [[nodiscard]] static std::unique_ptr<X11Screen> Open(const std::string& display);
    ~X11Screen();
    X11Screen(const X11Screen&) = delete;
    X11Screen& operator=(const X11Screen&) = delete;

    // Moves there, then presses and releases the left button; the server has taken all three
    // events when it returns.
    void Click(int x, int y);
    void MoveTo(int x, int y);
    // Presses at `from`, drags to `to` and releases there, as a hand drags a window until it is
    // where it wants it. A window manager that takes over the move grabs the pointer a moment
    // after the press and moves the window by what the pointer moves after that: so the pointer
    // first moves a pixel to and fro at `from` until `following` holds (the window follows), then
    // goes to `to` until `arrived`. False when either did not come within `limit`.
    [[nodiscard]] bool Drag(int fromX, int fromY, int toX, int toY,
                            const std::function<bool()>& following,
                            const std::function<bool()>& arrived,
                            std::chrono::milliseconds limit = std::chrono::seconds(20));

    // The root window's size.
    [[nodiscard]] ScreenRect Screen() const;
    // The outer frame (the window manager's decoration included) of the top-level window of
    // process `pid` titled `title`; none when no such window is mapped.
    [[nodiscard]] std::optional<ScreenRect> FrameOf(long pid, const std::string& title) const;
    // Whether a window manager has named itself on the root window.
    [[nodiscard]] bool WindowManagerRunning() const;

    struct Connection;

private:
    explicit X11Screen(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

}  // namespace zor::test
