/*
 * Holds the rules that translate between stored settings and the values a settings view works
 * with. Table values become positions, DPI values are rounded and limited, and switching levels
 * keeps at least one used level on. The functions share no state and work on the configuration
 * they are given.
 */
#include "config_core/settings_rules.h"

#include <algorithm>

namespace zor {

namespace {

constexpr std::uint8_t kComplement = 0xFF;

// The tag is the value's position in the table, the first one if it occurs twice; a value not in
// the table gives nullopt.
template <typename T, std::size_t N>
std::optional<int> TagOf(const std::array<T, N>& table, T value) {
    const auto it = std::find(table.begin(), table.end(), value);
    if (it == table.end()) return std::nullopt;
    return static_cast<int>(it - table.begin());
}

}  // namespace

std::optional<int> ReportRateTag(std::uint16_t rate) {
    return TagOf(kReportRates, rate);
}

std::optional<int> BreathSpeedTag(std::uint8_t speed) {
    return TagOf(kBreathSpeedByTag, speed);
}

std::optional<int> BrightnessTag(std::uint8_t level) {
    if (level >= kBrightnessLevels) return std::nullopt;
    return level;
}

// The stored count is clamped because it bounds the loops over CPIState.
int UsedDpiLevels(const TMOUSECONFIGINFO& config) {
    return std::clamp<int>(config.CPILevel, 0, kDpiLevels);
}

bool DpiLevelOn(const TMOUSECONFIGINFO& config, int level) {
    return level >= 0 && level < kDpiLevels && config.CPIState[level].Enabled == 1;
}

bool SwitchDpiLevel(TMOUSECONFIGINFO& config, int level, bool on) {
    if (level < 0 || level >= kDpiLevels) return false;
    const int used = UsedDpiLevels(config);
    bool switched = true;
    if (!on) {
        bool another = false;
        // Looks for another used level that is on; if there is none, switching this one off is
        // refused.
        for (int i = 0; i < used; ++i) {
            if (i != level && config.CPIState[i].Enabled != 0) another = true;
        }
        switched = another;
    }
    if (switched) config.CPIState[level].Enabled = on ? 1 : 0;
    // The lowest used level that is on becomes current. With three used levels and 0 and 2 on,
    // switching 0 off makes 2 current, and switching 2 off is then refused.
    for (int i = 0; i < used; ++i) {
        if (config.CPIState[i].Enabled == 1) {
            config.CurrentCPIIndex = i;
            break;
        }
    }
    return switched;
}

int SnapDpi(int value) {
    // Adding half a step before the division rounds to the nearest step. With a minimum and step
    // of 100, 260 would give (160 + 50) / 100 = 2 steps, thus 300.
    const int steps = (value - kDpiMin + kDpiStep / 2) / kDpiStep;
    return std::clamp(kDpiMin + steps * kDpiStep, kDpiMin, kDpiMax);
}

void SetDpiValue(TMOUSECONFIGINFO& config, int level, bool yAxis, int value) {
    if (level < 0 || level >= kDpiLevels) return;
    const auto v = static_cast<std::uint16_t>(std::clamp(value, kDpiMin, kDpiMax));
    TCPISTATE& state = config.CPIState[level];
    // A flag of 1 for the level writes both axes and ignores yAxis; otherwise only the chosen axis
    // changes.
    if (config.UseDiffentXY[level] == 1) {
        state.CPIX = v;
        state.CPIY = v;
    } else if (yAxis) {
        state.CPIY = v;
    } else {
        state.CPIX = v;
    }
}

std::array<std::uint8_t, kLedBlockSize> LedPreviewOf(const TLEDCONFIG& led) {
    // The XOR inverts each colour byte, so 0x10 becomes 0xEF. Brightness and speed are passed on
    // as stored, and the last byte is zero.
    return {static_cast<std::uint8_t>(led.R ^ kComplement),
            static_cast<std::uint8_t>(led.G ^ kComplement),
            static_cast<std::uint8_t>(led.B ^ kComplement),
            led.BRIGHT_LEVEL,
            led.BREATH_SPEED,
            0};
}

}  // namespace zor
