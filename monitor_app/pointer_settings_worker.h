#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "config_core/apply_pipeline.h"
#include "platform/system_mouse_settings.h"

namespace zor {

// Hands a profile's pointer values to the desktop on a thread of its own: an X server that is
// slow or hangs must never freeze the monitor. Only the latest values wait their turn; values
// superseded before it are dropped. Failures go to the "zor.monitor.pointer" logging category,
// each reason once in a row.
class PointerSettingsWorker {
public:
    // Called on the worker for every hand-over; null with `whyNot` set when there is nowhere
    // to hand the values. What it made is destroyed once they went out, so whatever it loaded
    // is freed again until the next hand-over.
    using Make = std::function<std::unique_ptr<ISystemMouseSettings>(std::string& whyNot)>;

    explicit PointerSettingsWorker(Make make);
    ~PointerSettingsWorker();  // waits for a hand-over under way, drops one that waits
    PointerSettingsWorker(const PointerSettingsWorker&) = delete;
    PointerSettingsWorker& operator=(const PointerSettingsWorker&) = delete;

    // Returns at once; the thread starts with the first values.
    void Post(const SystemMouseSettingsBlock& block);

private:
    void Run(const std::stop_token& stop);
    void HandOver(const SystemMouseSettingsBlock& block);
    void Tell(const std::string& why);

    Make make_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::optional<SystemMouseSettingsBlock> pending_;
    std::string lastTold_;  // only the worker touches it
    std::jthread thread_;   // last: stopped and joined before the members above go
};

}  // namespace zor
