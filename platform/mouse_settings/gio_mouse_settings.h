#pragma once

#include <memory>
#include <mutex>

#include "platform/system_mouse_settings.h"

namespace zor {

// GNOME's mouse settings through GIO: pointer speed, acceleration profile and double-click
// time. GNOME has no wheel-lines key, so those are left to the other backends. Each key is
// written only when the installed schema has it with the expected type and range.
class GioMouseSettings final : public ISystemMouseSettings {
public:
    static constexpr const char* kSchemaId = "org.gnome.desktop.peripherals.mouse";

    // Null when the schema is not installed (GSettings would abort the program on it).
    [[nodiscard]] static std::unique_ptr<GioMouseSettings> Create(const char* schemaId = kSchemaId);
    ~GioMouseSettings() override;
    GioMouseSettings(const GioMouseSettings&) = delete;
    GioMouseSettings& operator=(const GioMouseSettings&) = delete;

    void SetAcceleration(int threshold1, int threshold2, int level) override;
    void SetPointerSpeed(int speed) override;
    void SetWheelScrollLines(int lines) override;
    void SetDoubleClickTime(int milliseconds) override;

    struct Handles;  // the schema and the GSettings object, opaque to callers
    explicit GioMouseSettings(std::unique_ptr<Handles> handles);

private:
    std::mutex mutex_;  // calls come from the apply worker and the main thread
    std::unique_ptr<Handles> handles_;
};

}  // namespace zor
