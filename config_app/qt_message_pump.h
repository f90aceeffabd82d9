#pragma once

#include "device/device_sequences.h"

namespace zor {

// The window's event loop between device steps: pauses keep the loop running.
class QtMessagePump final : public IMessagePump {
public:
    void PumpMessages() override;
    void Sleep(std::chrono::milliseconds duration) override;
};

}  // namespace zor
