#pragma once

#include <string_view>

namespace zor {

enum class HookBackendKind { X11, InApplication };

// The backend libhookcore tries first. X11 sees the whole desktop's keys; the in-application
// backend only the events of the program's own windows, so keys count only while one of them
// has the focus. `forced` is ZOR_HOOK_BACKEND ("x11", "app" or empty); a GUI program on another
// platform than xcb (Wayland, offscreen) cannot observe the desktop through X11.
[[nodiscard]] constexpr HookBackendKind PreferredHookBackend(std::string_view forced, bool guiApp,
                                                             std::string_view platformName) {
    if (forced == "app") return HookBackendKind::InApplication;
    if (forced == "x11" || !guiApp || platformName == "xcb") return HookBackendKind::X11;
    return HookBackendKind::InApplication;
}

}  // namespace zor
