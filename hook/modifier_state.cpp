#include "hook/modifier_state.h"

#include <array>
#include <cstddef>

namespace zor {
namespace {

constexpr std::array<std::uint32_t, 8> kModifierKeys = {
    kVkLShift, kVkRShift, kVkLControl, kVkRControl, kVkLMenu, kVkRMenu, kVkLWin, kVkRWin,
};

[[nodiscard]] std::uint8_t BitOf(std::uint32_t vk) {
    for (std::size_t i = 0; i < kModifierKeys.size(); ++i) {
        if (kModifierKeys[i] == vk) return static_cast<std::uint8_t>(1U << i);
    }
    return 0;
}

}  // namespace

bool TrackedModifierState::IsDown(std::uint32_t leftVk, std::uint32_t rightVk) const {
    const auto mask = static_cast<std::uint8_t>(BitOf(leftVk) | BitOf(rightVk));
    return (down_.load() & mask) != 0;
}

void TrackedModifierState::Observe(std::uint32_t vk, bool pressed) {
    const std::uint8_t bit = BitOf(vk);
    if (bit == 0) return;
    if (pressed) {
        down_.fetch_or(bit);
    } else {
        down_.fetch_and(static_cast<std::uint8_t>(~bit));
    }
}

}  // namespace zor
