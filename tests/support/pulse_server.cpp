/*
 * Runs a PulseAudio server of its own for a test, with a null sink and a null source, and controls
 * it through pactl. The constructor writes a startup script into a temporary folder, spawns the
 * server on it and polls until it answers or the start limit passes. Later queries and changes are
 * shell commands built by Pactl and run by RunCommand. The destructor ends the server first and
 * then removes the folder.
 */
#include "tests/support/pulse_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace zor::test {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kServerStartLimit = 10s;
constexpr auto kPollStep = 50ms;

// mkdtemp fills in the X's in place, so it needs a writable string; an empty path means failure.
[[nodiscard]] fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "zor_audio_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace

std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 256> buffer{};
    // fgets splits lines longer than the buffer; appending the pieces joins them again.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        out += buffer.data();
    }
    pclose(pipe);
    return out;
}

bool PrivatePulseServer::Installed() {
    return fs::exists(kPulseBinary);
}

PrivatePulseServer::PrivatePulseServer() : dir_(MakeTempDir()) {
    if (dir_.empty()) return;
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "runtime");
    socket_ = (dir_ / "native").string();
    const fs::path script = dir_ / "server.pa";
    // The source is loaded before it is made the default, and the socket comes last, so a client
    // that can connect finds both devices there.
    std::ofstream(script) << "load-module module-null-sink sink_name=" << kPulseSinkName << "\n"
                          << "load-module module-null-source source_name=" << kPulseSourceName
                          << "\n"
                          << "set-default-source " << kPulseSourceName << "\n"
                          << "load-module module-native-protocol-unix auth-anonymous=1 socket="
                          << socket_ << "\n";
    std::vector<std::string> args = {kPulseBinary,      "-n",
                                     "--daemonize=no",  "--exit-idle-time=-1",
                                     "--disallow-exit", "--use-pid-file=no",
                                     "--system=false",  "-F",
                                     script.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // This is the whole environment: the test program's own variables are not passed on.
    std::vector<std::string> envStrings = {
        "HOME=" + (dir_ / "home").string(), "PULSE_RUNTIME_PATH=" + (dir_ / "runtime").string(),
        "XDG_RUNTIME_DIR=" + (dir_ / "runtime").string(), "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, kPulseBinary, &actions, nullptr, argv.data(), envp.data()) != 0) {
        // 0 stands for no server: it skips the wait below and the kill in the destructor, where
        // pid 0 would mean our own process group.
        pid_ = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    const auto deadline = std::chrono::steady_clock::now() + kServerStartLimit;
    // A timeout is not reported here; Running() tells the caller.
    while (pid_ != 0 && !Running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPollStep);
    }
}

PrivatePulseServer::~PrivatePulseServer() {
    if (pid_ != 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Reaps the server, so it is gone before its folder is removed.
        waitpid(pid_, &status, 0);
    }
    // Keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

bool PrivatePulseServer::Running() const {
    // pactl info names the default source, so finding ours shows that the server answers and has
    // run the script that far.
    return RunCommand(Pactl("info")).find(kPulseSourceName) != std::string::npos;
}

std::string PrivatePulseServer::MuteOf(const std::string& source) const {
    const std::string out = RunCommand(Pactl("get-source-mute " + source));
    if (out.find("Mute: yes") != std::string::npos) return "yes";
    if (out.find("Mute: no") != std::string::npos) return "no";
    // Anything else is returned as it came, so a failed comparison shows it.
    return out;
}

std::string PrivatePulseServer::SourceMute() const {
    return MuteOf(kPulseSourceName);
}

std::string PrivatePulseServer::MonitorMute() const {
    return MuteOf(std::string(kPulseSinkName) + ".monitor");
}

void PrivatePulseServer::SetMonitorAsDefaultSource(bool monitor) const {
    // PulseAudio names a sink's monitor source after the sink, with .monitor added.
    const std::string source =
        monitor ? std::string(kPulseSinkName) + ".monitor" : std::string(kPulseSourceName);
    static_cast<void>(RunCommand(Pactl("set-default-source " + source)));
}

void PrivatePulseServer::SetSourceMute(bool muted) const {
    static_cast<void>(RunCommand(
        Pactl(std::string("set-source-mute ") + kPulseSourceName + (muted ? " 1" : " 0"))));
}

std::string PrivatePulseServer::Pactl(const std::string& args) const {
    // -s picks this server over the user's default one. Error text is dropped, so callers see
    // standard output only.
    return "pactl -s " + Address() + " " + args + " 2>/dev/null";
}

}  // namespace zor::test
