#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/main_thread_invoker.h"
#include "platform/system_mouse_settings.h"

namespace zor {

// Hands every value to each of its backends; a backend takes what it has a setting for and
// ignores the rest, so a value reaches every place that can hold it.
class SystemMouseSettings final : public ISystemMouseSettings {
public:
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

    std::vector<std::pair<std::string, std::unique_ptr<ISystemMouseSettings>>> backends_;
};

// The backends this session has, in this order: "gnome" where the GNOME mouse schema is
// installed, "x11" where $DISPLAY opens, and always "app" (the program's own settings).
[[nodiscard]] std::unique_ptr<SystemMouseSettings> CreateSystemMouseSettings(
    IMainThreadInvoker& mainThread);

}  // namespace zor
