#include "device/device_sequences.h"

#include <memory>

#include "device/device_encoders.h"
#include "device/device_protocol.h"
#include "device/profile_image.h"
#include "device/win_error.h"

namespace zor {
namespace {

// Keeps the first failure while the sequence goes on.
class FirstError {
public:
    void Add(std::uint32_t result) {
        if (value_ == kErrorSuccess) value_ = result;
    }
    [[nodiscard]] std::uint32_t Value() const { return value_; }

private:
    std::uint32_t value_ = kErrorSuccess;
};

}  // namespace

void PumpAndPause(IMessagePump& pump) {
    pump.PumpMessages();
    pump.Sleep(kDevicePause);
}

std::uint32_t WriteProfileToDevice(IFeatureReports& hid, IMessagePump& pump,
                                   const TMouseProfileInfo& profile, int p) {
    PumpAndPause(pump);
    const ProfileDeviceImage image = EncodeProfileImage(profile);
    const int buttonAddress = ProfileBlockAddress(p, kOffsetButtonBlock);
    const int ledAddress = ProfileBlockAddress(p, kOffsetLedBlock);
    const int performanceAddress = ProfileBlockAddress(p, kOffsetPerformanceBlock);

    FirstError error;
    error.Add(WriteButtonBlock(hid, image.buttons, buttonAddress));
    pump.PumpMessages();
    error.Add(WriteLedBlock(hid, image.led, ledAddress));
    pump.PumpMessages();
    error.Add(WritePerformanceBlock(hid, image.performance, performanceAddress));
    pump.PumpMessages();
    return error.Value();
}

std::uint32_t WriteProfilePerformance(IFeatureReports& hid, IMessagePump& pump,
                                      const TMouseProfileInfo& profile, int p) {
    PumpAndPause(pump);
    const PerformanceBlock performance = EncodePerformanceBlock(profile);
    const std::uint32_t result =
        WritePerformanceBlock(hid, performance, ProfileBlockAddress(p, kOffsetPerformanceBlock));
    pump.PumpMessages();
    return result;
}

std::uint32_t WritePerformanceSettings(IFeatureReports& hid, IMessagePump& pump,
                                       std::span<const std::uint8_t, kPerformanceBlockSize> block,
                                       int p, const std::function<void()>& notifyMonitor) {
    FirstError error;
    error.Add(WritePerformanceBlock(hid, block, ProfileBlockAddress(p, kOffsetPerformanceBlock)));
    PumpAndPause(pump);
    error.Add(NotifyDeviceAndMonitor(hid, pump, notifyMonitor));
    return error.Value();
}

std::uint32_t NotifyDeviceAndMonitor(IFeatureReports& hid, IMessagePump& pump,
                                     const std::function<void()>& notifyMonitor) {
    const std::uint32_t result = SendUpdateCommand(hid, kUpdateParam, 0);
    PumpAndPause(pump);
    if (notifyMonitor) notifyMonitor();
    return result;
}

}  // namespace zor
