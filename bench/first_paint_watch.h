#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zor::bench {

// Watches an X display from outside the programs on it: when a top-level window of a process is
// mapped, and when the first pixels reach it (the DAMAGE extension reports every drawing into a
// watched window). Times are taken on the steady clock as the events arrive. Watch before the
// process starts: windows are watched from their creation, so no drawing is missed.
class FirstPaintWatch {
public:
    using Clock = std::chrono::steady_clock;
    struct Seen {
        Clock::time_point mapped;
        Clock::time_point painted;
        int width = 0;
        int height = 0;
    };

    // Throws std::runtime_error when the display cannot be opened or has no DAMAGE.
    explicit FirstPaintWatch(const std::string& display);
    ~FirstPaintWatch();
    FirstPaintWatch(const FirstPaintWatch&) = delete;
    FirstPaintWatch& operator=(const FirstPaintWatch&) = delete;

    // The first top-level window of `pid` (by its _NET_WM_PID) to be mapped and then drawn
    // into; nullopt at the deadline or as soon as `running` says the process has ended.
    [[nodiscard]] std::optional<Seen> Wait(pid_t pid, Clock::time_point deadline,
                                           const std::function<bool()>& running);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zor::bench
