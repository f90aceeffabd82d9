#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/audio/microphone_backend.h"

namespace zor {

// A server that does not complete a step within this time counts as absent.
inline constexpr std::chrono::milliseconds kPulseAnswerLimit{1000};

// The sound-server method through libpulse (PulseAudio, or PipeWire's PulseAudio
// service). Every operation opens a short connection, so nothing is kept open between
// requests; the default source found by InitEndpointVolume is held by name.
class PulseBackend final : public IEndpointBackend {
public:
    // server: a libpulse server string ("unix:/path"); none = the default server.
    explicit PulseBackend(std::optional<std::string> server = std::nullopt,
                          std::chrono::milliseconds answer_limit = kPulseAnswerLimit);

    [[nodiscard]] bool IsAvailable() override;
    [[nodiscard]] MuteRead GetMute() override;
    [[nodiscard]] MuteStatus SetMute(bool muted) override;
    [[nodiscard]] bool InitEndpointVolume() override;
    [[nodiscard]] bool HasEndpoint() const override;

    [[nodiscard]] const std::string& SourceName() const { return source_name_; }

private:
    std::optional<std::string> server_;
    std::chrono::milliseconds answer_limit_;
    std::string source_name_;
};

}  // namespace zor
