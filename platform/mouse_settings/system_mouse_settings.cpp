/*
 * Passes pointer values on to a list of named backends and builds that list. Both factories load
 * libzor_desktop_settings.so, let its entry append backends to a local vector, then move the
 * module handle and the backends into one SystemMouseSettings, so the code stays loaded while its
 * objects live. They differ on failure: CreateSystemMouseSettings goes on with the "app" backend,
 * while CreateX11MouseSettings returns null and a reason.
 */
#include "platform/mouse_settings/system_mouse_settings.h"

#include <cstdlib>
#include <iostream>
#include <mutex>

#include "platform/mouse_settings/app_mouse_settings.h"
#include "platform/mouse_settings/desktop_settings_module.h"

namespace zor {

// The order of the Add calls is the order in which ForEach calls the backends.
void SystemMouseSettings::Add(std::string name, std::unique_ptr<ISystemMouseSettings> backend) {
    backends_.emplace_back(std::move(name), std::move(backend));
}

std::vector<std::string> SystemMouseSettings::BackendNames() const {
    std::vector<std::string> names;
    names.reserve(backends_.size());
    for (const auto& backend : backends_) names.push_back(backend.first);
    return names;
}

// Runs on the caller's thread, one backend after another. Exceptions are swallowed, so the
// setters' callers do not learn that a backend failed.
template <typename Call>
void SystemMouseSettings::ForEach(Call call) {
    for (auto& backend : backends_) {
        try {
            call(*backend.second);
        } catch (...) {  // one failing backend must not keep the value from the others
        }
    }
}

// Values go out as received; converting and clamping is left to the backends, since their units
// and ranges differ.
void SystemMouseSettings::SetAcceleration(int threshold1, int threshold2, int level) {
    ForEach([&](ISystemMouseSettings& b) { b.SetAcceleration(threshold1, threshold2, level); });
}

void SystemMouseSettings::SetPointerSpeed(int speed) {
    ForEach([&](ISystemMouseSettings& b) { b.SetPointerSpeed(speed); });
}

void SystemMouseSettings::SetWheelScrollLines(int lines) {
    ForEach([&](ISystemMouseSettings& b) { b.SetWheelScrollLines(lines); });
}

void SystemMouseSettings::SetDoubleClickTime(int milliseconds) {
    ForEach([&](ISystemMouseSettings& b) { b.SetDoubleClickTime(milliseconds); });
}

std::unique_ptr<SystemMouseSettings> CreateSystemMouseSettings(
    IMainThreadInvoker& mainThread, const std::filesystem::path& moduleFolder) {
    // GIO starts threads of its own (GSettings' worker, D-Bus) that outlive our backends: the
    // module and what it brings stay mapped under them.
    auto module = LoadModule<DesktopSettingsEntry>(moduleFolder, kDesktopSettingsModule,
                                                   kDesktopSettingsEntry, Unload::Never);
    std::vector<NamedMouseSettings> desktop;  // after `module`: gone before it closes
    if (module.entry != nullptr) {
        module.entry(desktop);
    } else {
        // Static, so repeated calls in one process print the reason once.
        static std::once_flag reported;
        std::call_once(reported, [&module] {
            std::cerr << "zor: the desktop's pointer settings are left alone: " << module.error
                      << '\n';
        });
    }
    auto settings = std::make_unique<SystemMouseSettings>(std::move(module.handle));
    for (NamedMouseSettings& backend : desktop) {
        settings->Add(std::move(backend.name), std::move(backend.settings));
    }
    // Made in the program itself rather than by the module, so it exists even when loading failed.
    // Added last, it gets a value after the desktop's backends.
    settings->Add("app", std::make_unique<AppMouseSettings>(mainThread));
    return settings;
}

std::unique_ptr<SystemMouseSettings> CreateX11MouseSettings(
    const std::filesystem::path& moduleFolder, std::string& whyNot) {
    // Checked before loading, so a session without X does not load the module just to fail.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        whyNot = "no X display ($DISPLAY is not set)";
        return nullptr;
    }
    auto module =
        LoadModule<DesktopSettingsEntry>(moduleFolder, kDesktopSettingsModule, kX11SettingsEntry);
    if (module.entry == nullptr) {
        whyNot = module.error;
        return nullptr;
    }
    std::vector<NamedMouseSettings> x11;  // after `module`: gone before it closes
    module.entry(x11);
    // The entry returns nothing; an empty list is its only sign that the display did not open. For
    // ":5" the reason reads "the X display :5 cannot be opened".
    if (x11.empty()) {
        whyNot = std::string("the X display ") + display + " cannot be opened";
        return nullptr;
    }
    auto settings = std::make_unique<SystemMouseSettings>(std::move(module.handle));
    for (NamedMouseSettings& backend : x11) {
        settings->Add(std::move(backend.name), std::move(backend.settings));
    }
    return settings;
}

}  // namespace zor
