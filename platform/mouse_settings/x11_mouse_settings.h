#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/system_mouse_settings.h"

namespace zor {

// The X server's pointer settings: the core pointer control takes the acceleration, and every
// mouse driven by libinput takes the pointer speed through its "libinput Accel Speed"
// property (touchpads keep theirs). Each call opens its own connection, so a server that went
// away costs that call only, and an X error never reaches the process-wide error handler.
class X11MouseSettings final : public ISystemMouseSettings {
public:
    // Null when the display cannot be opened. An empty name means $DISPLAY.
    [[nodiscard]] static std::unique_ptr<X11MouseSettings> Create(const std::string& displayName);
    explicit X11MouseSettings(std::string displayName) : displayName_(std::move(displayName)) {}

    void SetAcceleration(int threshold1, int threshold2, int level) override;
    void SetPointerSpeed(int speed) override;
    void SetWheelScrollLines(int lines) override;
    void SetDoubleClickTime(int milliseconds) override;

    // How many devices took the last pointer speed; 0 where none has the libinput property.
    [[nodiscard]] int SpeedDevicesLastSet() const;

private:
    std::string displayName_;
    mutable std::mutex mutex_;  // calls come from the apply worker and the main thread
    int speedDevices_ = 0;
};

}  // namespace zor
