// The methods as the monitor gets them: from libzor_audio.so in its folder, at the first request.
#include "platform/audio/audio_module_backends.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/audio/microphone_mute.h"
#include "tests/platform_audio/fakes.h"
#include "tests/support/pulse_server.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

// The path must name the same file that AudioModuleBackends opens from ZOR_BIN_DIR, or
// ModuleLoaded would look for another library.
const std::filesystem::path kModule = std::filesystem::path(ZOR_BIN_DIR) / kAudioModule;

[[nodiscard]] bool ModuleLoaded() {
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
    // load it. A handle that is given adds a reference, which dlclose returns; without that the
    // module would stay loaded and the last unload check would fail.
    void* handle = dlopen(kModule.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}

TEST(AudioModuleBackends, OpensTheModuleAtTheFirstRequestAndClosesItWithItsMethods) {
    if (!test::PrivatePulseServer::Installed()) GTEST_SKIP() << "no PulseAudio here";
    const test::PrivatePulseServer server;
    ASSERT_TRUE(server.Running());
    // AudioModuleBackends takes only a folder, so the private server's address travels through the
    // environment and has to be set before the first request.
    const test::ScopedEnv address("PULSE_SERVER", server.Address());
    test::CapturingPresenter presenter;
    {
        // The inner block destroys the controller and then the backends it refers to, so the
        // unload can be checked while the server still runs.
        AudioModuleBackends audio(ZOR_BIN_DIR);
        MicrophoneMuteController controller(audio.Server(), audio.Mixer(), presenter);
        // Asking for the endpoint is answered without loading the module.
        EXPECT_FALSE(audio.Server().HasEndpoint());
        EXPECT_FALSE(ModuleLoaded());

        controller.MicrophoneMute();
        EXPECT_TRUE(ModuleLoaded());
        EXPECT_TRUE(audio.Server().HasEndpoint());
        EXPECT_EQ(server.SourceMute(), "yes");
        controller.MicrophoneMute();
        EXPECT_EQ(server.SourceMute(), "no");
    }
    EXPECT_FALSE(ModuleLoaded());
    EXPECT_TRUE(presenter.shown.empty());
}

TEST(AudioModuleBackends, WithoutTheModuleEveryRequestFailsQuietly) {
    // An empty folder, so there is no library to open.
    const test::TempDir folder;
    AudioModuleBackends audio(folder.Path());
    IEndpointBackend& server = audio.Server();
    IMicrophoneBackend& mixer = audio.Mixer();
    test::CapturingPresenter presenter;
    MicrophoneMuteController controller(server, mixer, presenter);

    // The whole request comes first and shows no message; after it each backend method is called
    // directly for its own failure value.
    controller.MicrophoneMute();
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_FALSE(server.IsAvailable());
    EXPECT_FALSE(server.InitEndpointVolume());
    EXPECT_FALSE(server.HasEndpoint());
    EXPECT_EQ(server.GetMute().status, MuteStatus::kNoDevice);
    EXPECT_EQ(server.SetMute(true), MuteStatus::kNoDevice);
    EXPECT_FALSE(mixer.IsAvailable());
    EXPECT_EQ(mixer.GetMute().status, MuteStatus::kNoDevice);
    EXPECT_EQ(mixer.SetMute(true), MuteStatus::kNoDevice);
}

}  // namespace
}  // namespace zor
