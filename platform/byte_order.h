#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zor {

// Little-endian stores and loads of the stored and wire formats, whatever the host order. The
// span must hold at least sizeof(T) bytes.
template <std::unsigned_integral T>
constexpr void StoreLE(std::span<std::uint8_t> out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

template <std::unsigned_integral T>
[[nodiscard]] constexpr T LoadLE(std::span<const std::uint8_t> in) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        value = static_cast<T>(value | static_cast<T>(static_cast<T>(in[i]) << (8 * i)));
    }
    return value;
}

}  // namespace zor
