#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "device/device_commands.h"
#include "profile/profile_records.h"

namespace zor {

// What the settings pages do to the current profile, apart from the widgets showing it.

struct SwatchColor {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

// The LIGHT page's swatches in their order on the page.
inline constexpr std::array<SwatchColor, 33> kSwatchColors{{
    {0xAA, 0x6C, 0xE7}, {0xB3, 0x0A, 0xD7}, {0xC9, 0x0B, 0xFF}, {0xCE, 0x0A, 0xDA},
    {0xD9, 0x0A, 0x7E}, {0x24, 0x84, 0xEA}, {0x00, 0x48, 0xFE}, {0x0E, 0x0F, 0xFF},
    {0x0F, 0x0F, 0xBD}, {0x59, 0x07, 0xFF}, {0x79, 0x0C, 0xFF}, {0xA1, 0x0C, 0xFE},
    {0x00, 0xCF, 0x7B}, {0x00, 0xD0, 0x9E}, {0x00, 0xCB, 0xCF}, {0x6B, 0xE1, 0xE3},
    {0x29, 0xC5, 0xFE}, {0x26, 0xA2, 0xEA}, {0x64, 0x9E, 0xF0}, {0xF6, 0xFF, 0x4E},
    {0xC9, 0xFF, 0x4F}, {0xA6, 0xFF, 0x4F}, {0x84, 0xFF, 0x4E}, {0x00, 0xFF, 0x01},
    {0x02, 0xB5, 0x34}, {0x00, 0xA5, 0x36}, {0xB9, 0x00, 0x01}, {0xFE, 0x00, 0x00},
    {0xFF, 0x47, 0x00}, {0xFF, 0x6B, 0x01}, {0xFF, 0x9D, 0x45}, {0xFF, 0xBA, 0x58},
    {0xF8, 0xE8, 0x01},
}};

inline constexpr int kDpiLevels = 5;
inline constexpr int kDpiMin = 50;
inline constexpr int kDpiMax = 16400;
inline constexpr int kDpiStep = 50;
inline constexpr int kDoubleClickMin = 200;
inline constexpr int kDoubleClickMax = 900;
// The GENERAL page's pointer sliders.
inline constexpr int kAccelerationMin = 0;
inline constexpr int kAccelerationMax = 3;
inline constexpr int kPointerSpeedMin = 1;
inline constexpr int kPointerSpeedMax = 20;
inline constexpr int kWheelLinesMin = 1;
inline constexpr int kWheelLinesMax = 10;
// The brightness radios OFF, LOW, MEDIUM, HIGH store their tag.
inline constexpr int kBrightnessLevels = 4;
inline constexpr std::array<std::uint16_t, 4> kReportRates{125, 250, 500, 1000};
// BREATH_SPEED of the breathing radios FULL BRIGHTNESS, LOW, MEDIUM, HIGH.
inline constexpr std::array<std::uint8_t, 4> kBreathSpeedByTag{0, 6, 3, 1};

// The double-click slider runs the other way round: right is fast (short).
[[nodiscard]] constexpr int DoubleClickSliderValue(int milliseconds) {
    return kDoubleClickMax + kDoubleClickMin - milliseconds;
}
[[nodiscard]] constexpr int DoubleClickMilliseconds(int sliderValue) {
    return kDoubleClickMax + kDoubleClickMin - sliderValue;
}

// Radio tags for stored values; nullopt where no radio stands for the value.
[[nodiscard]] std::optional<int> ReportRateTag(std::uint16_t rate);
[[nodiscard]] std::optional<int> BreathSpeedTag(std::uint8_t speed);
[[nodiscard]] std::optional<int> BrightnessTag(std::uint8_t level);

// The levels the profile uses (CPILevel, at most five).
[[nodiscard]] int UsedDpiLevels(const TMOUSECONFIGINFO& config);
[[nodiscard]] bool DpiLevelOn(const TMOUSECONFIGINFO& config, int level);

// A level button switched a level on or off. Switching off the only level that is on is refused
// (false); otherwise the level's flag changes. Either way the lowest level that is on becomes
// current.
bool SwitchDpiLevel(TMOUSECONFIGINFO& config, int level, bool on);

// The value a DPI slider settles on: the nearest step inside the range.
[[nodiscard]] int SnapDpi(int value);

// A DPI slider moved: with LINK XY on both axes take the value.
void SetDpiValue(TMOUSECONFIGINFO& config, int level, bool yAxis, int value);

// The live LED preview bytes of a colour (the mouse takes the complement), brightness and
// breathing speed.
[[nodiscard]] std::array<std::uint8_t, kLedBlockSize> LedPreviewOf(const TLEDCONFIG& led);

}  // namespace zor
