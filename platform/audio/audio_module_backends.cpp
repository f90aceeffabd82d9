#include "platform/audio/audio_module_backends.h"

#include <iostream>
#include <utility>

namespace zor {
namespace {

class Absent final : public IEndpointBackend {
public:
    [[nodiscard]] bool IsAvailable() override { return false; }
    [[nodiscard]] MuteRead GetMute() override { return {MuteStatus::kNoDevice, false}; }
    [[nodiscard]] MuteStatus SetMute(bool) override { return MuteStatus::kNoDevice; }
    [[nodiscard]] bool InitEndpointVolume() override { return false; }
    [[nodiscard]] bool HasEndpoint() const override { return false; }
};

}  // namespace

AudioModuleBackends::AudioModuleBackends(std::filesystem::path folder)
    : folder_(std::move(folder)) {}

AudioModuleBackends::~AudioModuleBackends() = default;

AudioBackends& AudioModuleBackends::Loaded() {
    if (made_.server && made_.mixer) return made_;
    auto module = LoadModule<AudioModuleEntry>(folder_, kAudioModule, kAudioModuleEntry);
    AudioBackends made;  // after `module`: gone before it closes should the entry throw
    if (module.entry != nullptr) {
        module.entry(made);
    } else {
        std::cerr << "zor: the microphone cannot be muted: " << module.error << '\n';
    }
    // Also covers an entry that left a slot empty; Lazy dereferences the pointer without a check.
    if (!made.server) made.server = std::make_unique<Absent>();
    if (!made.mixer) made.mixer = std::make_unique<Absent>();
    // Kept along with the objects, whose code lives in the module.
    module_ = std::move(module.handle);
    made_ = std::move(made);
    return made_;
}

}  // namespace zor
