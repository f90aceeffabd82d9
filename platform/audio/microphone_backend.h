#pragma once

// The two ways of reaching the microphone's mute state, behind one interface so the
// controller can be tested with fakes.

namespace zor {

// Outcome of one read or write of a mute state.
enum class MuteStatus {
    kOk,           // done
    kNoDevice,     // no sound server / mixer device, or it could not be opened: quiet failure
    kNoControl,    // the device has no mute control for the line
    kValueFailed,  // the control exists but reading or writing its value failed
};

struct MuteRead {
    MuteStatus status = MuteStatus::kNoDevice;
    bool muted = false;  // meaningful only when status is kOk
};

class IMicrophoneBackend {
public:
    virtual ~IMicrophoneBackend() = default;
    // True when the method can be used right now (for PulseAudio: a server answers in time).
    [[nodiscard]] virtual bool IsAvailable() = 0;
    [[nodiscard]] virtual MuteRead GetMute() = 0;
    [[nodiscard]] virtual MuteStatus SetMute(bool muted) = 0;
};

// The sound-server method also holds the microphone found at initialisation.
class IEndpointBackend : public IMicrophoneBackend {
public:
    // Finds the default microphone and holds it; true on success.
    [[nodiscard]] virtual bool InitEndpointVolume() = 0;
    [[nodiscard]] virtual bool HasEndpoint() const = 0;
};

}  // namespace zor
