#pragma once

#include "platform/main_thread_invoker.h"
#include "platform/system_mouse_settings.h"

namespace zor {

// The program's own double-click interval and wheel scroll lines (Qt's style hints): the last
// resort where the desktop has no setting for them. Qt wants them set on the main thread, so
// every call is posted there.
class AppMouseSettings final : public ISystemMouseSettings {
public:
    explicit AppMouseSettings(IMainThreadInvoker& mainThread) : mainThread_(mainThread) {}

    void SetAcceleration(int threshold1, int threshold2, int level) override;
    void SetPointerSpeed(int speed) override;
    void SetWheelScrollLines(int lines) override;
    void SetDoubleClickTime(int milliseconds) override;

private:
    IMainThreadInvoker& mainThread_;
};

}  // namespace zor
