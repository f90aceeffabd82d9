#pragma once

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/system_mouse_settings.h"

namespace zor {

// Settings made on a worker, from construction or from Start: opening the desktop's settings
// and the X display takes a while, and a program starting need not wait for it until it sets a
// value. Each call starts the worker if nobody has, waits for it once, then goes to what it made;
// what making it threw is thrown by every call. Calls may come from any thread, as the made
// object allows.
class BackgroundSystemMouseSettings final : public ISystemMouseSettings {
public:
    using Make = std::function<std::unique_ptr<ISystemMouseSettings>()>;
    enum class Begin { AtOnce, OnStart };

    explicit BackgroundSystemMouseSettings(Make make, Begin begin = Begin::AtOnce)
        : make_(std::move(make)) {
        if (begin == Begin::AtOnce) Start();
    }
    BackgroundSystemMouseSettings(const BackgroundSystemMouseSettings&) = delete;
    BackgroundSystemMouseSettings& operator=(const BackgroundSystemMouseSettings&) = delete;

    void SetAcceleration(int threshold1, int threshold2, int level) override {
        Made().SetAcceleration(threshold1, threshold2, level);
    }
    void SetPointerSpeed(int speed) override { Made().SetPointerSpeed(speed); }
    void SetWheelScrollLines(int lines) override { Made().SetWheelScrollLines(lines); }
    void SetDoubleClickTime(int milliseconds) override { Made().SetDoubleClickTime(milliseconds); }

    void Start() {
        std::call_once(started_, [this] {
            made_ = std::async(std::launch::async, std::exchange(make_, {})).share();
        });
    }

private:
    ISystemMouseSettings& Made() {
        Start();
        const std::unique_ptr<ISystemMouseSettings>& made = made_.get();
        if (!made) return none_;
        return *made;
    }

    NullSystemMouseSettings none_;
    Make make_;
    std::once_flag started_;
    std::shared_future<std::unique_ptr<ISystemMouseSettings>> made_;
};

}  // namespace zor
