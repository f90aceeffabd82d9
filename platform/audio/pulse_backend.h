#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/microphone_backend.h"

namespace zor {

// A server that does not complete a step within this time counts as absent.
inline constexpr std::chrono::milliseconds kPulseAnswerLimit{1000};

// The sound-server method through libpulse (PulseAudio, or PipeWire's PulseAudio
// service). One connection is kept open between requests (a fresh one per step would cost
// most of a toggle) and checked on every request; a server that went away is connected to
// anew. The default source found by InitEndpointVolume is held by name.
class PulseSession;

class PulseBackend final : public IEndpointBackend {
public:
    // server: a libpulse server string ("unix:/path"); none = the default server.
    explicit PulseBackend(std::optional<std::string> server = std::nullopt,
                          std::chrono::milliseconds answer_limit = kPulseAnswerLimit);
    ~PulseBackend() override;
    PulseBackend(const PulseBackend&) = delete;
    PulseBackend& operator=(const PulseBackend&) = delete;

    [[nodiscard]] bool IsAvailable() override;
    [[nodiscard]] MuteRead GetMute() override;
    [[nodiscard]] MuteStatus SetMute(bool muted) override;
    [[nodiscard]] bool InitEndpointVolume() override;
    [[nodiscard]] bool HasEndpoint() const override;

    [[nodiscard]] const std::string& SourceName() const { return source_name_; }

private:
    // The open connection, or a new one; null when no server answers in time.
    [[nodiscard]] PulseSession* Session();

    std::optional<std::string> server_;
    std::chrono::milliseconds answer_limit_;
    std::string source_name_;
    std::unique_ptr<PulseSession> session_;
};

}  // namespace zor
