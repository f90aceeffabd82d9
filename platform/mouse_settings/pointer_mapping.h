#pragma once

#include <algorithm>

namespace zor {

// How a profile's pointer values become each desktop backend's values. Every mapping is
// monotonic and clamps what a damaged profile could carry to the profile's range first.

inline constexpr int kMinPointerSpeed = 1;
inline constexpr int kMaxPointerSpeed = 20;
inline constexpr int kDefaultPointerSpeed = 10;
inline constexpr int kMinDoubleClickMs = 200;
inline constexpr int kMaxDoubleClickMs = 900;

// GNOME's `speed` and libinput's acceleration speed, both -1..1 with 0 as the default: equal
// steps of 0.1, so 10 -> 0.0, 20 -> 1.0 and 1 -> -0.9.
[[nodiscard]] constexpr double NormalizedPointerSpeed(int speed) {
    return (std::clamp(speed, kMinPointerSpeed, kMaxPointerSpeed) - kDefaultPointerSpeed) / 10.0;
}

// GNOME's `accel-profile` nick: level 0 (no acceleration) is flat, any acceleration adaptive.
[[nodiscard]] constexpr const char* GnomeAccelProfile(int level) {
    return level <= 0 ? "flat" : "adaptive";
}

// The X core pointer control has a single threshold and factor: acceleration starts at the
// first threshold and reaches the factor the level ends at (level 1 doubles, level 2
// quadruples). Level 0 is a factor of 1, which turns acceleration off whatever the threshold.
struct CorePointerAcceleration {
    int numerator;
    int denominator;
    int threshold;
};

[[nodiscard]] constexpr CorePointerAcceleration CorePointerAccelerationOf(int threshold1,
                                                                          int level) {
    const int clamped = std::clamp(level, 0, 2);
    if (clamped == 0) return {1, 1, 0};
    return {1 << clamped, 1, std::max(threshold1, 0)};
}

// Milliseconds in every backend; only the range is enforced (0 would make double clicks
// impossible on the desktop).
[[nodiscard]] constexpr int DoubleClickMilliseconds(int milliseconds) {
    return std::clamp(milliseconds, kMinDoubleClickMs, kMaxDoubleClickMs);
}

[[nodiscard]] constexpr int WheelScrollLinesOf(int lines) {
    return std::max(lines, 1);
}

}  // namespace zor
