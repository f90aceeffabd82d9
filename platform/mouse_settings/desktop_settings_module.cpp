// libzor_desktop_settings.so: its exports hand out the GIO and X11 backends.
#include "platform/mouse_settings/desktop_settings_module.h"

#include <type_traits>
#include <utility>

#include "platform/mouse_settings/gio_mouse_settings.h"
#include "platform/mouse_settings/x11_mouse_settings.h"

extern "C" __attribute__((visibility("default"))) void zor_desktop_mouse_settings_v1(
    std::vector<zor::NamedMouseSettings>& backends) {
    // The entry's type must match the one the program resolves it as.
    static_assert(
        std::is_same_v<decltype(&zor_desktop_mouse_settings_v1), zor::DesktopSettingsEntry>);
    if (auto gnome = zor::GioMouseSettings::Create()) {
        backends.push_back({"gnome", std::move(gnome)});
    }
    if (auto x11 = zor::X11MouseSettings::Create({})) {
        backends.push_back({"x11", std::move(x11)});
    }
}

extern "C" __attribute__((visibility("default"))) void zor_x11_mouse_settings_v1(
    std::vector<zor::NamedMouseSettings>& backends) {
    static_assert(std::is_same_v<decltype(&zor_x11_mouse_settings_v1), zor::DesktopSettingsEntry>);
    if (auto x11 = zor::X11MouseSettings::Create({})) {
        backends.push_back({"x11", std::move(x11)});
    }
}
