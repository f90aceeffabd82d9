/*
 * Runs PulseBackend against real sockets: a private PulseAudio server, one that is shut down
 * midway, one that accepts but stays silent, and an address where nobody listens. Requests mostly
 * go through MicrophoneMuteController with a fake mixer beside it, so a wrong fallback shows in
 * the mixer's counters. Mute states are read back through the private server object and not
 * through the backend under test. Cases that need PulseAudio skip where its binary is not
 * installed.
 */
#include "platform/audio/pulse_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/microphone_mute.h"
#include "tests/platform_audio/fakes.h"
#include "tests/support/pulse_server.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::kPulseBinary;
using test::PrivatePulseServer;
constexpr const char* kSourceName = test::kPulseSourceName;
// Upper bound for finding a silent server absent; half of kPulseAnswerLimit is the lower one.
constexpr auto kAbsentLimit = 3s;
constexpr int kListenBacklog = 4;

[[nodiscard]] fs::path MakeTempDir() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string;
    // afterwards it holds the real directory name. A failure gives an empty path.
    std::string pattern = (fs::temp_directory_path() / "zor_audio_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

TEST(PulseBackend, TogglesThePrivateServersDefaultSource) {
    if (!fs::exists(kPulseBinary)) {
        GTEST_SKIP() << "no " << kPulseBinary << " on this machine";
    }
    PrivatePulseServer server;
    ASSERT_TRUE(server.Running());
    PulseBackend pulse(server.Address());
    test::FakeMixer mixer;
    test::CapturingPresenter presenter;
    MicrophoneMuteController controller(pulse, mixer, presenter);

    ASSERT_TRUE(pulse.IsAvailable());
    controller.InitEndpointVolume();
    ASSERT_TRUE(pulse.HasEndpoint());
    EXPECT_EQ(pulse.SourceName(), kSourceName);

    // The toggles below are relative, so the start state is asserted before the first of them.
    ASSERT_EQ(server.SourceMute(), "no");
    controller.MicrophoneMute();
    EXPECT_EQ(server.SourceMute(), "yes");
    controller.MicrophoneMute();
    EXPECT_EQ(server.SourceMute(), "no");

    // A controller that remembered its own last write, unmuted, would mute here. Ending at "no"
    // shows that the state is read from the server on each request.
    server.SetSourceMute(true);  // muted elsewhere: the next request unmutes it
    controller.MicrophoneMute();
    EXPECT_EQ(server.SourceMute(), "no");

    EXPECT_EQ(mixer.reads + mixer.writes, 0);
    EXPECT_TRUE(presenter.shown.empty());
}

// A server without microphones names a sink's monitor as its default source: muting it would
// silence the speakers' echo. Nothing is held, and a microphone that comes later is found.
TEST(PulseBackend, ASinksMonitorIsNeverTakenForTheMicrophone) {
    if (!fs::exists(kPulseBinary)) {
        GTEST_SKIP() << "no " << kPulseBinary << " on this machine";
    }
    PrivatePulseServer server;
    ASSERT_TRUE(server.Running());
    // Set before the backend first connects, so the monitor is the default source from its first
    // look.
    server.SetMonitorAsDefaultSource(true);
    PulseBackend pulse(server.Address());
    test::FakeMixer mixer;
    test::CapturingPresenter presenter;
    MicrophoneMuteController controller(pulse, mixer, presenter);

    controller.InitEndpointVolume();
    EXPECT_FALSE(pulse.HasEndpoint());
    // The server answers but has no usable microphone: the request must leave the monitor's mute
    // state alone and still hold nothing.
    controller.MicrophoneMute();
    EXPECT_EQ(server.MonitorMute(), "no");
    EXPECT_FALSE(pulse.HasEndpoint());

    server.SetMonitorAsDefaultSource(false);
    // InitEndpointVolume is not called again by the test; the request itself retries it, finds the
    // real source and mutes it.
    controller.MicrophoneMute();
    EXPECT_EQ(pulse.SourceName(), kSourceName);
    EXPECT_EQ(server.SourceMute(), "yes");
    EXPECT_EQ(server.MonitorMute(), "no");
}

TEST(PulseBackend, AServerThatWentAwayIsNoLongerAvailable) {
    if (!fs::exists(kPulseBinary)) {
        GTEST_SKIP() << "no " << kPulseBinary << " on this machine";
    }
    // Held by pointer so that the server can be ended while the backend that is connected to it
    // lives on.
    auto server = std::make_unique<PrivatePulseServer>();
    ASSERT_TRUE(server->Running());
    PulseBackend pulse(server->Address());
    // The endpoint is held and the connection open before the server goes, so the loss of an
    // established connection is what gets checked.
    ASSERT_TRUE(pulse.InitEndpointVolume());
    ASSERT_TRUE(pulse.IsAvailable());  // the connection stays open
    server.reset();
    EXPECT_FALSE(pulse.IsAvailable());
    // The endpoint was held earlier, yet a read now reports no device.
    EXPECT_EQ(pulse.GetMute().status, MuteStatus::kNoDevice);
}

// A socket that accepts connections into its backlog and never says a word.
class SilentServer {
public:
    SilentServer() : dir_(MakeTempDir()) {
        path_ = (dir_ / "silent").string();
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying one byte less than the array keeps the terminating zero from the initialiser.
        std::strncpy(address.sun_path, path_.c_str(), sizeof(address.sun_path) - 1);
        sockaddr* generic = reinterpret_cast<sockaddr*>(&address);
        // The chain stops at the first failing step and leaves listening_ false, which the test
        // asserts. Once listen succeeds, the kernel completes connections without an accept call,
        // so a client connects and then waits for a reply that does not come.
        listening_ = fd_ >= 0 && bind(fd_, generic, sizeof(address)) == 0 &&
                     listen(fd_, kListenBacklog) == 0;
    }
    ~SilentServer() {
        if (fd_ >= 0) {
            close(fd_);
        }
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // A copy would close the same descriptor and remove the same directory a second time.
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    [[nodiscard]] bool Listening() const { return listening_; }
    [[nodiscard]] std::string Address() const { return "unix:" + path_; }

private:
    fs::path dir_;
    std::string path_;
    int fd_ = -1;
    bool listening_ = false;
};

TEST(PulseBackend, SilentServerCountsAsAbsentAndTheMixerIsUsed) {
    SilentServer silent;
    ASSERT_TRUE(silent.Listening());
    PulseBackend pulse(silent.Address());
    test::FakeMixer mixer;
    test::CapturingPresenter presenter;
    MicrophoneMuteController controller(pulse, mixer, presenter);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(pulse.IsAvailable());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, kPulseAnswerLimit / 2);  // really waited for an answer
    EXPECT_LT(took, kAbsentLimit);

    // Silence is treated like absence, so the request falls through to the mixer, whose microphone
    // goes from unmuted to muted with one write.
    controller.MicrophoneMute();
    EXPECT_EQ(mixer.writes, 1);
    EXPECT_TRUE(mixer.muted);
    EXPECT_FALSE(pulse.HasEndpoint());
}

TEST(PulseBackend, MissingServerFailsAtOnceAndHoldsNothing) {
    const fs::path dir = MakeTempDir();
    // The directory exists but holds no socket of that name, so connecting fails without any wait
    // for an answer.
    PulseBackend pulse("unix:" + (dir / "nobody").string());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(pulse.IsAvailable());
    EXPECT_FALSE(pulse.InitEndpointVolume());
    // The limit covers both calls together.
    EXPECT_LT(std::chrono::steady_clock::now() - start, kPulseAnswerLimit);
    EXPECT_FALSE(pulse.HasEndpoint());
    EXPECT_EQ(pulse.GetMute().status, MuteStatus::kNoDevice);
    EXPECT_EQ(pulse.SetMute(true), MuteStatus::kNoDevice);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace zor
