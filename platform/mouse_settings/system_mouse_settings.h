#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dl_library.h"
#include "platform/main_thread_invoker.h"
#include "platform/system_mouse_settings.h"

namespace zor {

// Hands every value to each of its backends; a backend takes what it has a setting for and
// ignores the rest, so a value reaches every place that can hold it.
class SystemMouseSettings final : public ISystemMouseSettings {
public:
    SystemMouseSettings() = default;
    // For backends made by `module`: it is closed only after they are gone.
    explicit SystemMouseSettings(DlHandle module) : module_(std::move(module)) {}

    // Only while the object is being set up (not thread-safe against the setters).
    void Add(std::string name, std::unique_ptr<ISystemMouseSettings> backend);
    [[nodiscard]] std::vector<std::string> BackendNames() const;

    void SetAcceleration(int threshold1, int threshold2, int level) override;
    void SetPointerSpeed(int speed) override;
    void SetWheelScrollLines(int lines) override;
    void SetDoubleClickTime(int milliseconds) override;

private:
    template <typename Call>
    void ForEach(Call call);

    DlHandle module_;  // before the backends, so destroyed after them
    std::vector<std::pair<std::string, std::unique_ptr<ISystemMouseSettings>>> backends_;
};

// The backends this session has, in this order: "gnome" where the GNOME mouse schema is
// installed, "x11" where $DISPLAY opens (both from libzor_desktop_settings.so in
// `moduleFolder`, the program folder), and always "app" (the program's own settings). Without
// the module only "app" remains, and standard error says once why.
[[nodiscard]] std::unique_ptr<SystemMouseSettings> CreateSystemMouseSettings(
    IMainThreadInvoker& mainThread, const std::filesystem::path& moduleFolder);

// The X server's backend alone ("x11", through the X11 entry of libzor_desktop_settings.so in
// `moduleFolder`), for a program that leaves GNOME's and its own settings alone. Opens nothing
// when $DISPLAY is unset. Null, with `whyNot` set, when there is no display or no module.
[[nodiscard]] std::unique_ptr<SystemMouseSettings> CreateX11MouseSettings(
    const std::filesystem::path& moduleFolder, std::string& whyNot);

}  // namespace zor
