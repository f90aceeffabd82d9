#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zor {

// What a collection's hardware IDs are made of, independent of where it was found.
struct HardwareIdSource {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::optional<std::uint16_t> revision;
    // Only for USB devices with more than one interface (MI_ii).
    std::optional<std::uint8_t> interfaceNumber;
    // 1-based; only when the interface has more than one top-level collection (Colcc).
    std::optional<unsigned> collectionIndex;
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
};

// The hardware IDs Windows gives such a collection, the most precise first, so that device lists
// written for Windows keep matching.
[[nodiscard]] std::vector<std::string> BuildHardwareIds(const HardwareIdSource& source);

}  // namespace zor
