#pragma once

#include <string>
#include <vector>

#include "platform/open_windows.h"

namespace zor {

// The root's _NET_CLIENT_LIST on the X display `display` (empty: $DISPLAY), read through a
// connection of its own made for each listing; libxcb is opened at the first one.
class X11OpenWindows final : public IOpenWindows {
public:
    explicit X11OpenWindows(std::string display = {}) : display_(std::move(display)) {}
    // Empty without a display or a window manager that keeps the list.
    [[nodiscard]] std::vector<ActiveWindow> List() override;
    [[nodiscard]] bool FrontWindowKnown() override;

private:
    std::string display_;
};

}  // namespace zor
