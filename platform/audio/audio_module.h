#pragma once

#include <memory>

#include "platform/audio/microphone_backend.h"

// The contract between zor_audio and the module libzor_audio.so, which holds the methods that
// need libpulse and ALSA (and the codecs those bring) so that the monitor loads them only once
// a mute is asked for. Both sides come from the same build, so C++ objects may cross; a change
// to this contract gets a new entry name.

namespace zor {

struct AudioBackends {
    std::unique_ptr<IEndpointBackend> server;  // the sound server (the default one)
    std::unique_ptr<IMicrophoneBackend> mixer;
};

inline constexpr const char* kAudioModule = "libzor_audio.so";
inline constexpr const char* kAudioModuleEntry = "zor_audio_backends_v1";

// Fills both; what it fills needs the module loaded.
using AudioModuleEntry = void (*)(AudioBackends& backends);

}  // namespace zor
