#pragma once

#include "platform/audio/microphone_backend.h"

namespace zor {

// Selector of the mixer operations; the monitor uses kMicrophone only.
enum class MixerLineKind {
    kSpeakers = 0,
    kMicrophone = 1,
    kWaveOut = 2,
    kSynthesizer = 3,
};

// Reads the mute state of a line on the first sound card's mixer. Only the microphone
// is carried to ALSA: its mute is the inverse of the capture switch. Other kinds report
// kNoControl.
[[nodiscard]] MuteRead MixerGetMute(MixerLineKind kind);
[[nodiscard]] MuteStatus MixerSetMute(MixerLineKind kind, bool muted);

// The mixer fallback: keeps no state, every call opens and closes the mixer.
class AlsaMicrophoneBackend final : public IMicrophoneBackend {
public:
    [[nodiscard]] bool IsAvailable() override;
    [[nodiscard]] MuteRead GetMute() override { return MixerGetMute(MixerLineKind::kMicrophone); }
    [[nodiscard]] MuteStatus SetMute(bool muted) override {
        return MixerSetMute(MixerLineKind::kMicrophone, muted);
    }
};

}  // namespace zor
