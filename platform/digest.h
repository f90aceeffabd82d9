#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zor {

// 64-bit FNV-1a: tells stored records and device images apart, no more (not for secrets).
inline constexpr std::uint64_t kFnv1aStart = 0xcbf29ce484222325ULL;

[[nodiscard]] constexpr std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes,
                                            std::uint64_t hash = kFnv1aStart) {
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    for (const std::uint8_t b : bytes) {
        hash ^= b;
        hash *= kPrime;
    }
    return hash;
}

// The digest of `bytes` followed by `zeros` zero bytes, without a zeroed buffer.
[[nodiscard]] constexpr std::uint64_t Fnv1aThenZeros(std::span<const std::uint8_t> bytes,
                                                     std::size_t zeros) {
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    std::uint64_t hash = Fnv1a(bytes);
    for (std::size_t i = 0; i < zeros; ++i) hash *= kPrime;  // xor with 0 changes nothing
    return hash;
}

}  // namespace zor
