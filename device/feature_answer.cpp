#include "device/feature_answer.h"

#include "device/win_error.h"

namespace zor {

std::uint32_t CheckFeatureAnswer(std::span<const std::uint8_t> answer, std::size_t received,
                                 std::uint8_t reportId) {
    if (answer.empty() || received != answer.size() || answer[0] != reportId) {
        return kErrorSpoiltAnswer;
    }
    return kErrorSuccess;
}

}  // namespace zor
