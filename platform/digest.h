#pragma once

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

}  // namespace zor
