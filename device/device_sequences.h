#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

#include "device/device_commands.h"
#include "device/hid_data_types.h"
#include "profile/profile_records.h"

namespace zor {

// The main form's message loop, so the writes of a sequence let user input through.
class IMessagePump {
public:
    virtual ~IMessagePump() = default;
    virtual void PumpMessages() = 0;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

inline constexpr std::chrono::milliseconds kDevicePause{100};

void PumpAndPause(IMessagePump& pump);

// Each sequence makes every transfer in order even after one failed and returns the first
// error (0 when all succeeded), so the caller can report a partly written mouse. Range errors
// are thrown before the first transfer.

// Buttons (in device order), LED and performance blocks of profile page p.
[[nodiscard]] std::uint32_t WriteProfileToDevice(IFeatureReports& hid, IMessagePump& pump,
                                                 const TMouseProfileInfo& profile, int p);
// Only the performance block; no update command and no notice follow.
[[nodiscard]] std::uint32_t WriteProfilePerformance(IFeatureReports& hid, IMessagePump& pump,
                                                    const TMouseProfileInfo& profile, int p);
// `notifyMonitor` is handed on to NotifyDeviceAndMonitor.
[[nodiscard]] std::uint32_t WritePerformanceSettings(
    IFeatureReports& hid, IMessagePump& pump,
    std::span<const std::uint8_t, kPerformanceBlockSize> block, int p,
    const std::function<void()>& notifyMonitor);
// Update command, pause, then `notifyMonitor` (may be empty) tells the monitor.
[[nodiscard]] std::uint32_t NotifyDeviceAndMonitor(IFeatureReports& hid, IMessagePump& pump,
                                                   const std::function<void()>& notifyMonitor);

}  // namespace zor
