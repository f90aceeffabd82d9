#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "device/qt/tui_hid_event.h"

namespace zor::test {

// Runs the event loop until `done` holds or `timeout` passed; whether it holds.
[[nodiscard]] inline bool WaitFor(const std::function<bool()>& done,
                                  std::chrono::milliseconds timeout) {
    constexpr std::chrono::milliseconds kStep{2};
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeout.count()) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(kStep);
    }
    return done();
}

// Runs the event loop for `duration`.
inline void Spin(std::chrono::milliseconds duration) {
    (void)WaitFor([] { return false; }, duration);
}

// Options with the given intervals and reporter (empty: the default reporter).
[[nodiscard]] inline TuiHIDEvent::Options EventOptions(
    std::chrono::milliseconds startInterval,
    std::chrono::milliseconds reconnectInterval = TuiHIDEvent::kReconnectInterval,
    TuiHIDEvent::Reporter reporter = {}) {
    TuiHIDEvent::Options options;
    options.startInterval = startInterval;
    options.reconnectInterval = reconnectInterval;
    options.reporter = std::move(reporter);
    return options;
}

}  // namespace zor::test
