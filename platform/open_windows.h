#pragma once

#include <string_view>
#include <vector>

#include "platform/active_window.h"

namespace zor {

// The applications' windows open now, for choosing one to make a rule for.
class IOpenWindows {
public:
    virtual ~IOpenWindows() = default;
    // In the window manager's order; empty when the desktop cannot tell.
    [[nodiscard]] virtual std::vector<ActiveWindow> List() = 0;
    // Whether a window manager here tells which window is in front.
    [[nodiscard]] virtual bool FrontWindowKnown() = 0;
};

// Which windows a profile per application can follow on this desktop: an X11 display tells the
// window in front; a Wayland session has it only for its X11 clients. NoWindowManager: there is
// an X display, but no window manager on it tells the window in front.
enum class FollowedWindows { All, X11Only, None, NoWindowManager };

[[nodiscard]] constexpr FollowedWindows FollowedWindowsOn(std::string_view waylandDisplay,
                                                          std::string_view x11Display) {
    if (x11Display.empty()) return FollowedWindows::None;
    return waylandDisplay.empty() ? FollowedWindows::All : FollowedWindows::X11Only;
}

}  // namespace zor
