#pragma once

#include <functional>
#include <string_view>

#include "platform/audio/microphone_backend.h"

namespace zor {

// Shows a failure message to the user (the monitor's modal message box).
class IAudioMessagePresenter {
public:
    virtual ~IAudioMessagePresenter() = default;
    virtual void ShowMessage(std::string_view text) = 0;
};

inline constexpr std::string_view kGetLineInfoErrorMessage = "GetLineInfo Error";
inline constexpr std::string_view kSetControlDetailsErrorMessage = "SetControlDetails Error";

// Inverts the mute state of the default microphone. The method is chosen on every
// request: the sound server when one answers, otherwise the mixer fallback.
class MicrophoneMuteController {
public:
    MicrophoneMuteController(IEndpointBackend& server, IMicrophoneBackend& mixer,
                             IAudioMessagePresenter& presenter);

    // Finds the microphone ahead of a request; failures are quiet and retried by later
    // requests, which also find it themselves when nobody called this.
    void InitEndpointVolume();
    void MicrophoneMute();

private:
    void ServerToggle();
    void MixerToggle();
    void Report(MuteStatus status);

    IEndpointBackend& server_;
    IMicrophoneBackend& mixer_;
    IAudioMessagePresenter& presenter_;
};

}  // namespace zor
