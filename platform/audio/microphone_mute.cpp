/*
 * Toggles the microphone's mute through the sound server when it is available, otherwise through
 * the mixer. Each toggle reads the current state and writes its opposite. Server failures stay
 * silent, while mixer failures go through Report to the presenter.
 */
#include "platform/audio/microphone_mute.h"

namespace zor {

MicrophoneMuteController::MicrophoneMuteController(IEndpointBackend& server,
                                                   IMicrophoneBackend& mixer,
                                                   IAudioMessagePresenter& presenter)
    : server_(server), mixer_(mixer), presenter_(presenter) {}

void MicrophoneMuteController::InitEndpointVolume() {
    if (!server_.HasEndpoint()) {
        // The result can be dropped because ServerToggle tries again while no endpoint is held.
        static_cast<void>(server_.InitEndpointVolume());
    }
}

void MicrophoneMuteController::MicrophoneMute() {
    // Asked anew at each toggle; once the server is chosen, its failure does not fall back to the
    // mixer.
    if (server_.IsAvailable()) {
        ServerToggle();
    } else {
        MixerToggle();
    }
}

void MicrophoneMuteController::ServerToggle() {
    if (!server_.HasEndpoint() && !server_.InitEndpointVolume()) {
        return;
    }
    // Every failure of the sound-server method is quiet.
    const MuteRead read = server_.GetMute();
    if (read.status != MuteStatus::kOk) {
        return;
    }
    static_cast<void>(server_.SetMute(!read.muted));
}

void MicrophoneMuteController::MixerToggle() {
    const MuteRead read = mixer_.GetMute();
    Report(read.status);
    // A failed read counts as "not muted"; the write goes ahead regardless.
    const bool muted = read.status == MuteStatus::kOk && read.muted;
    // After a failed read this asks for mute. If both calls return kNoControl, the message is
    // shown twice.
    Report(mixer_.SetMute(!muted));
}

void MicrophoneMuteController::Report(MuteStatus status) {
    switch (status) {
        case MuteStatus::kNoControl:
            presenter_.ShowMessage(kGetLineInfoErrorMessage);
            break;
        case MuteStatus::kValueFailed:
            presenter_.ShowMessage(kSetControlDetailsErrorMessage);
            break;
        case MuteStatus::kOk:
        case MuteStatus::kNoDevice:
            break;
    }
}

}  // namespace zor
