#pragma once

namespace zor {

// The desktop's pointer settings that a profile carries. The configuration program passes the
// real backends; tools without a desktop pass NullSystemMouseSettings.
class ISystemMouseSettings {
public:
    virtual ~ISystemMouseSettings() = default;
    // The three values of a mouse-acceleration setting: two thresholds and the level.
    virtual void SetAcceleration(int threshold1, int threshold2, int level) = 0;
    virtual void SetPointerSpeed(int speed) = 0;  // 1..20
    virtual void SetWheelScrollLines(int lines) = 0;
    virtual void SetDoubleClickTime(int milliseconds) = 0;
};

class NullSystemMouseSettings final : public ISystemMouseSettings {
public:
    void SetAcceleration(int, int, int) override {}
    void SetPointerSpeed(int) override {}
    void SetWheelScrollLines(int) override {}
    void SetDoubleClickTime(int) override {}
};

}  // namespace zor
