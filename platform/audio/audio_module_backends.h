#pragma once

#include <filesystem>
#include <memory>

#include "platform/audio/audio_module.h"
#include "platform/dl_library.h"

namespace zor {

// The sound-server and mixer methods of libzor_audio.so in `folder` (the program folder),
// opened by the first call that needs one of them: a monitor whose user never mutes loads
// neither libpulse nor ALSA. Without the module neither method is available, every request
// fails quietly, and standard error says once why. Used from one thread.
class AudioModuleBackends {
public:
    explicit AudioModuleBackends(std::filesystem::path folder);
    ~AudioModuleBackends();
    AudioModuleBackends(const AudioModuleBackends&) = delete;
    AudioModuleBackends& operator=(const AudioModuleBackends&) = delete;

    [[nodiscard]] IEndpointBackend& Server() { return server_; }
    [[nodiscard]] IMicrophoneBackend& Mixer() { return mixer_; }

private:
    // Hands each call on to what the module made, opening it first.
    template <typename Method>
    class Lazy : public Method {
    public:
        using Which = std::unique_ptr<Method> AudioBackends::*;
        Lazy(AudioModuleBackends& owner, Which which) : owner_(owner), which_(which) {}
        [[nodiscard]] bool IsAvailable() override { return Loaded().IsAvailable(); }
        [[nodiscard]] MuteRead GetMute() override { return Loaded().GetMute(); }
        [[nodiscard]] MuteStatus SetMute(bool muted) override { return Loaded().SetMute(muted); }

    protected:
        [[nodiscard]] Method& Loaded() { return *(owner_.Loaded().*which_); }
        [[nodiscard]] const Method* IfLoaded() const { return (owner_.made_.*which_).get(); }

    private:
        AudioModuleBackends& owner_;
        Which which_;
    };
    class LazyServer final : public Lazy<IEndpointBackend> {
    public:
        using Lazy::Lazy;
        [[nodiscard]] bool InitEndpointVolume() override { return Loaded().InitEndpointVolume(); }
        // Nothing can be held before the module is open, so this does not open it.
        [[nodiscard]] bool HasEndpoint() const override {
            return IfLoaded() != nullptr && IfLoaded()->HasEndpoint();
        }
    };

    // Opens the module at the first call; afterwards both methods are set, to stand-ins that
    // fail quietly where the module is missing.
    [[nodiscard]] AudioBackends& Loaded();

    std::filesystem::path folder_;
    DlHandle module_;  // before what it made, so closed after it
    AudioBackends made_;
    LazyServer server_{*this, &AudioBackends::server};
    Lazy<IMicrophoneBackend> mixer_{*this, &AudioBackends::mixer};
};

}  // namespace zor
