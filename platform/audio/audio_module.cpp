// libzor_audio.so: its one export hands out the PulseAudio and ALSA methods.
#include "platform/audio/audio_module.h"

#include <type_traits>

#include "platform/audio/alsa_mixer.h"
#include "platform/audio/pulse_backend.h"

extern "C" __attribute__((visibility("default"))) void zor_audio_backends_v1(
    zor::AudioBackends& backends) {
    // The entry's type must match the one the program resolves it as.
    static_assert(std::is_same_v<decltype(&zor_audio_backends_v1), zor::AudioModuleEntry>);
    backends.server = std::make_unique<zor::PulseBackend>();
    backends.mixer = std::make_unique<zor::AlsaMicrophoneBackend>();
}
