#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/system_mouse_settings.h"

// The contract between zor_mouse_settings and the module libzor_desktop_settings.so, which
// holds the backends that need GIO and Xlib so that a program that sets no pointer value never
// loads those. Both sides come from the same build, so C++ objects may cross; a change to this
// contract gets a new entry name.

namespace zor {

struct NamedMouseSettings {
    std::string name;
    std::unique_ptr<ISystemMouseSettings> settings;
};

inline constexpr const char* kDesktopSettingsModule = "libzor_desktop_settings.so";
inline constexpr const char* kDesktopSettingsEntry = "zor_desktop_mouse_settings_v1";
// The same signature, appending only "x11": for a program that leaves GNOME's settings alone.
inline constexpr const char* kX11SettingsEntry = "zor_x11_mouse_settings_v1";

// Appends the desktop backends this session has, in this order: "gnome" where the GNOME mouse
// schema is installed, "x11" where $DISPLAY opens. What it appends needs the module loaded.
using DesktopSettingsEntry = void (*)(std::vector<NamedMouseSettings>& backends);

}  // namespace zor
