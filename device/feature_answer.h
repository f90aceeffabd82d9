#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zor {

// A feature answer is taken only when the device filled the whole report asked for and it is
// the report asked for: `received` bytes came back into `answer` (report ID first), asked as
// `reportId`. kErrorSuccess, else kErrorSpoiltAnswer.
[[nodiscard]] std::uint32_t CheckFeatureAnswer(std::span<const std::uint8_t> answer,
                                               std::size_t received, std::uint8_t reportId);

}  // namespace zor
