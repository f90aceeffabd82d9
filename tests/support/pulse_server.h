#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace zor::test {

inline constexpr char kPulseBinary[] = "/usr/bin/pulseaudio";
inline constexpr char kPulseSourceName[] = "zor_test_mic";
inline constexpr char kPulseSinkName[] = "zor_test_sink";

// A private PulseAudio server with one null source as the default microphone, reachable only
// through a socket in a temporary folder. Runs in the foreground, as root too (pulseaudio then
// only warns), with all output sent to /dev/null.
class PrivatePulseServer {
public:
    PrivatePulseServer();
    ~PrivatePulseServer();
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    [[nodiscard]] static bool Installed();
    // A libpulse server string ("unix:/path").
    [[nodiscard]] std::string Address() const { return "unix:" + socket_; }
    [[nodiscard]] bool Running() const;
    // The source's mute state as pactl reports it: "yes", "no" or something else on failure.
    [[nodiscard]] std::string SourceMute() const;
    void SetSourceMute(bool muted) const;
    // The sink's monitor's mute state, as SourceMute gives it.
    [[nodiscard]] std::string MonitorMute() const;
    // Makes the sink's monitor the default source, as a server without microphones does, or
    // gives the microphone back.
    void SetMonitorAsDefaultSource(bool monitor) const;

private:
    [[nodiscard]] std::string Pactl(const std::string& args) const;
    [[nodiscard]] std::string MuteOf(const std::string& source) const;

    std::filesystem::path dir_;
    std::string socket_;
    pid_t pid_ = 0;
};

// Runs a shell command; its standard output.
[[nodiscard]] std::string RunCommand(const std::string& command);

}  // namespace zor::test
