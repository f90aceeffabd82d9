#pragma once

#include <cstdint>

#include "device/device_encoders.h"
#include "profile/profile_records.h"

namespace zor {

// Everything an apply writes for one profile page: what the mouse holds once that page is
// written, and what a read-back is compared with.
struct ProfileDeviceImage {
    ButtonBlock buttons{};
    LedBlock led{};
    PerformanceBlock performance{};
    std::uint8_t reportRate = 0;

    bool operator==(const ProfileDeviceImage&) const = default;
};

// The profile as the mouse receives it (buttons in device order).
[[nodiscard]] ProfileDeviceImage EncodeProfileImage(const TMouseProfileInfo& profile);

// A 64-bit FNV-1a digest of the image's bytes, block by block.
[[nodiscard]] std::uint64_t DigestOf(const ProfileDeviceImage& image);

}  // namespace zor
