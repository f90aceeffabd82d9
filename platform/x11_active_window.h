#pragma once

#include <memory>
#include <string>

#include "platform/active_window.h"

namespace zor {

// The window manager's _NET_ACTIVE_WINDOW on the X display `display` (empty: $DISPLAY), through
// a connection of its own, so it works whatever Qt draws with (X11 applications under Wayland
// included). libxcb is opened here, not linked. Null when there is no display or no libxcb;
// `why` then says so.
[[nodiscard]] std::unique_ptr<IActiveWindowWatch> OpenX11ActiveWindowWatch(
    const std::string& display, std::string& why);

// Whether the window in front can be known on the X display `display` (empty: $DISPLAY): a
// window manager there tells it. `why` says why not.
[[nodiscard]] bool X11FrontWindowKnown(const std::string& display, std::string& why);

}  // namespace zor
