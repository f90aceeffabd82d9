#pragma once

#include <atomic>
#include <cstdint>

namespace zor {

// Left and right virtual keys of the modifiers a combo capture reads.
inline constexpr std::uint32_t kVkLShift = 0xA0;
inline constexpr std::uint32_t kVkRShift = 0xA1;
inline constexpr std::uint32_t kVkLControl = 0xA2;
inline constexpr std::uint32_t kVkRControl = 0xA3;
inline constexpr std::uint32_t kVkLMenu = 0xA4;
inline constexpr std::uint32_t kVkRMenu = 0xA5;
inline constexpr std::uint32_t kVkLWin = 0x5B;
inline constexpr std::uint32_t kVkRWin = 0x5C;

[[nodiscard]] constexpr bool IsModifierKey(std::uint32_t vk) {
    return vk == kVkLShift || vk == kVkRShift || vk == kVkLControl || vk == kVkRControl ||
           vk == kVkLMenu || vk == kVkRMenu || vk == kVkLWin || vk == kVkRWin;
}

// The current state of the modifier keys, as the combo capture needs it at each key press.
class IModifierState {
public:
    virtual ~IModifierState() = default;
    // True while either key of the pair is held.
    [[nodiscard]] virtual bool IsDown(std::uint32_t leftVk, std::uint32_t rightVk) const = 0;
    // Every keyboard event the hook component sees; a state read from elsewhere may ignore it.
    virtual void Observe(std::uint32_t vk, bool pressed) = 0;
};

// Builds the state from the events themselves, so that no system query is needed. Events may
// come on the library's thread while the state is read on another.
class TrackedModifierState final : public IModifierState {
public:
    [[nodiscard]] bool IsDown(std::uint32_t leftVk, std::uint32_t rightVk) const override;
    void Observe(std::uint32_t vk, bool pressed) override;

private:
    std::atomic<std::uint8_t> down_{0};
};

}  // namespace zor
