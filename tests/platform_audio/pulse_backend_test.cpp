#include "platform/audio/pulse_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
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

extern char** environ;

namespace zor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kPulseBinary[] = "/usr/bin/pulseaudio";
constexpr char kSourceName[] = "zor_test_mic";
constexpr auto kServerStartLimit = 10s;
constexpr auto kPollStep = 50ms;
constexpr auto kAbsentLimit = 3s;
constexpr int kListenBacklog = 4;

[[nodiscard]] fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "zor_audio_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

[[nodiscard]] std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        out += buffer.data();
    }
    pclose(pipe);
    return out;
}

// A private PulseAudio server with one null source as the default microphone, reachable
// only through a socket in a temporary folder. Runs in the foreground, as root too
// (pulseaudio then only warns), with all output sent to /dev/null.
class PrivateServer {
public:
    PrivateServer() : dir_(MakeTempDir()) {
        if (dir_.empty()) {
            return;
        }
        fs::create_directories(dir_ / "home");
        fs::create_directories(dir_ / "runtime");
        socket_ = (dir_ / "native").string();
        const fs::path script = dir_ / "server.pa";
        std::ofstream(script) << "load-module module-null-sink sink_name=zor_test_sink\n"
                              << "load-module module-null-source source_name=" << kSourceName
                              << "\n"
                              << "set-default-source " << kSourceName << "\n"
                              << "load-module module-native-protocol-unix auth-anonymous=1 socket="
                              << socket_ << "\n";
        const std::string home = "HOME=" + (dir_ / "home").string();
        const std::string runtime = "PULSE_RUNTIME_PATH=" + (dir_ / "runtime").string();
        const std::string xdg = "XDG_RUNTIME_DIR=" + (dir_ / "runtime").string();
        const std::string script_arg = script.string();
        std::vector<std::string> args = {kPulseBinary,      "-n",
                                         "--daemonize=no",  "--exit-idle-time=-1",
                                         "--disallow-exit", "--use-pid-file=no",
                                         "--system=false",  "-F",
                                         script_arg};
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> env_strings = {home, runtime, xdg, "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (std::string& e : env_strings) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, kPulseBinary, &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = 0;
        }
        posix_spawn_file_actions_destroy(&actions);
        const auto deadline = std::chrono::steady_clock::now() + kServerStartLimit;
        while (pid_ != 0 && !Running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kPollStep);
        }
    }

    ~PrivateServer() {
        if (pid_ != 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    [[nodiscard]] std::string Address() const { return "unix:" + socket_; }

    [[nodiscard]] bool Running() const {
        return RunCommand(Pactl("info")).find(kSourceName) != std::string::npos;
    }

    // The source's mute state as pactl reports it: "yes", "no" or something else on failure.
    [[nodiscard]] std::string SourceMute() const {
        const std::string out = RunCommand(Pactl(std::string("get-source-mute ") + kSourceName));
        if (out.find("Mute: yes") != std::string::npos) {
            return "yes";
        }
        if (out.find("Mute: no") != std::string::npos) {
            return "no";
        }
        return out;
    }

    void SetSourceMute(bool muted) const {
        static_cast<void>(RunCommand(
            Pactl(std::string("set-source-mute ") + kSourceName + (muted ? " 1" : " 0"))));
    }

private:
    [[nodiscard]] std::string Pactl(const std::string& args) const {
        return "pactl -s " + Address() + " " + args + " 2>/dev/null";
    }

    fs::path dir_;
    std::string socket_;
    pid_t pid_ = 0;
};

TEST(PulseBackend, TogglesThePrivateServersDefaultSource) {
    if (!fs::exists(kPulseBinary)) {
        GTEST_SKIP() << "no " << kPulseBinary << " on this machine";
    }
    PrivateServer server;
    ASSERT_TRUE(server.Running());
    PulseBackend pulse(server.Address());
    test::FakeMixer mixer;
    test::CapturingPresenter presenter;
    MicrophoneMuteController controller(pulse, mixer, presenter);

    ASSERT_TRUE(pulse.IsAvailable());
    controller.InitEndpointVolume();
    ASSERT_TRUE(pulse.HasEndpoint());
    EXPECT_EQ(pulse.SourceName(), kSourceName);

    ASSERT_EQ(server.SourceMute(), "no");
    controller.MicrophoneMute();
    EXPECT_EQ(server.SourceMute(), "yes");
    controller.MicrophoneMute();
    EXPECT_EQ(server.SourceMute(), "no");

    server.SetSourceMute(true);  // muted elsewhere: the next request unmutes it
    controller.MicrophoneMute();
    EXPECT_EQ(server.SourceMute(), "no");

    EXPECT_EQ(mixer.reads + mixer.writes, 0);
    EXPECT_TRUE(presenter.shown.empty());
}

// A socket that accepts connections into its backlog and never says a word.
class SilentServer {
public:
    SilentServer() : dir_(MakeTempDir()) {
        path_ = (dir_ / "silent").string();
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof(address.sun_path) - 1);
        sockaddr* generic = reinterpret_cast<sockaddr*>(&address);
        listening_ = fd_ >= 0 && bind(fd_, generic, sizeof(address)) == 0 &&
                     listen(fd_, kListenBacklog) == 0;
    }
    ~SilentServer() {
        if (fd_ >= 0) {
            close(fd_);
        }
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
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

    controller.MicrophoneMute();
    EXPECT_EQ(mixer.writes, 1);
    EXPECT_TRUE(mixer.muted);
    EXPECT_FALSE(pulse.HasEndpoint());
}

TEST(PulseBackend, MissingServerFailsAtOnceAndHoldsNothing) {
    const fs::path dir = MakeTempDir();
    PulseBackend pulse("unix:" + (dir / "nobody").string());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(pulse.IsAvailable());
    EXPECT_FALSE(pulse.InitEndpointVolume());
    EXPECT_LT(std::chrono::steady_clock::now() - start, kPulseAnswerLimit);
    EXPECT_FALSE(pulse.HasEndpoint());
    EXPECT_EQ(pulse.GetMute().status, MuteStatus::kNoDevice);
    EXPECT_EQ(pulse.SetMute(true), MuteStatus::kNoDevice);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace zor
