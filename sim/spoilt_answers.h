#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zor::sim {

// The ways a mouse (or what stands between it and the host) spoils a feature answer.
enum class Spoil {
    kShort,    // only the report ID byte
    kEmpty,    // no bytes at all
    kOtherId,  // the full length, report ID byte 0
    kEcho,     // the full report, naming the address after the one asked for
};

// "short", "empty", "id" or "echo".
[[nodiscard]] std::optional<Spoil> ParseSpoil(std::string_view word);

// Turns a whole answer (report ID first) into the spoilt one.
void SpoilAnswer(Spoil how, std::vector<std::uint8_t>& report);

}  // namespace zor::sim
