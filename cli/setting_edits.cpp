#include "cli/setting_edits.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "cli/exit_codes.h"

namespace zor {

namespace {

using Args = std::vector<std::string>;
using Result = std::optional<EditError>;

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

EditError OutOfRange(const std::string& what, const std::string& text, const std::string& range) {
    return {kExitOutOfRange, what + " '" + text + "' is out of range: " + range};
}

// A number in [low, high], or the error naming the range.
std::optional<int> InRange(const std::string& what, const std::string& text, int low, int high,
                           Result& error) {
    const std::optional<int> value = ParseInt(text);
    if (!value || *value < low || *value > high) {
        error = OutOfRange(what, text, std::to_string(low) + " to " + std::to_string(high));
        return std::nullopt;
    }
    return value;
}

std::optional<bool> ParseOnOff(const std::string& text, Result& error) {
    if (text == "on") return true;
    if (text == "off") return false;
    error = EditError{kExitOutOfRange, "give on or off, not '" + text + "'"};
    return std::nullopt;
}

// The level as 1-based number, returned 0-based.
std::optional<int> ParseLevel(const TMOUSECONFIGINFO& c, const std::string& text, Result& error) {
    const std::optional<int> level = InRange("DPI level", text, 1, UsedDpiLevels(c), error);
    if (!level) return std::nullopt;
    return *level - 1;
}

std::optional<int> ParseDpi(const std::string& text, Result& error) {
    const std::optional<int> dpi = ParseInt(text);
    if (!dpi || *dpi < kDpiMin || *dpi > kDpiMax || SnapDpi(*dpi) != *dpi) {
        error = OutOfRange("DPI", text,
                           std::to_string(kDpiMin) + " to " + std::to_string(kDpiMax) +
                               " in steps of " + std::to_string(kDpiStep));
        return std::nullopt;
    }
    return dpi;
}

// One named choice of a radio group and the value it stores; `numbers` also takes the stored
// value as `zorctl show` prints it.
template <std::size_t N>
std::optional<std::uint8_t> ParseChoice(const std::string& what, const std::string& text,
                                        const std::array<const char*, N>& names,
                                        const std::array<std::uint8_t, N>& stored, Result& error) {
    for (std::size_t i = 0; i < N; ++i) {
        if (text == names[i]) return stored[i];
    }
    if (const std::optional<int> value = ParseInt(text)) {
        if (std::find(stored.begin(), stored.end(), *value) != stored.end()) {
            return static_cast<std::uint8_t>(*value);
        }
    }
    std::string list;
    for (const char* name : names) list += std::string(list.empty() ? "" : ", ") + name;
    error = OutOfRange(what, text, list);
    return std::nullopt;
}

Result SetDpi(TMOUSECONFIGINFO& c, const Args& a) {
    Result error;
    const std::optional<int> level = ParseLevel(c, a[0], error);
    if (!level) return error;
    const std::optional<int> x = ParseDpi(a[1], error);
    if (!x) return error;
    const std::optional<int> y = a.size() > 2 ? ParseDpi(a[2], error) : x;
    if (!y) return error;
    if (c.UseDiffentXY[*level] == 1 && *x != *y) {
        return EditError{kExitDpiRefused, "LINK XY is on for DPI level " + a[0] +
                                              ": X and Y take one value (dpi-link " + a[0] +
                                              " off first)"};
    }
    SetDpiValue(c, *level, false, *x);
    SetDpiValue(c, *level, true, *y);
    return std::nullopt;
}

// LEVEL on|off.
Result ParseLevelSwitch(const TMOUSECONFIGINFO& c, const Args& a, int& level, bool& on) {
    Result error;
    const std::optional<int> parsedLevel = ParseLevel(c, a[0], error);
    const std::optional<bool> parsedOn = parsedLevel ? ParseOnOff(a[1], error) : std::nullopt;
    if (!parsedOn) return error;
    level = *parsedLevel;
    on = *parsedOn;
    return std::nullopt;
}

Result SetDpiLink(TMOUSECONFIGINFO& c, const Args& a) {
    int level = 0;
    bool on = false;
    if (Result error = ParseLevelSwitch(c, a, level, on)) return error;
    c.UseDiffentXY[level] = on ? 1 : 0;
    return std::nullopt;
}

Result SetDpiOn(TMOUSECONFIGINFO& c, const Args& a) {
    int level = 0;
    bool on = false;
    if (Result error = ParseLevelSwitch(c, a, level, on)) return error;
    if (!SwitchDpiLevel(c, level, on)) {
        return EditError{kExitDpiRefused,
                         "DPI level " + a[0] + " is the only level on: at least one stays on"};
    }
    return std::nullopt;
}

Result SetCurrentDpiLevel(TMOUSECONFIGINFO& c, const Args& a) {
    Result error;
    const std::optional<int> level = ParseLevel(c, a[0], error);
    if (!level) return error;
    if (!DpiLevelOn(c, *level)) {
        return EditError{kExitDpiRefused,
                         "DPI level " + a[0] + " is off and cannot be current (dpi-on first)"};
    }
    c.CurrentCPIIndex = *level;
    return std::nullopt;
}

Result SetRate(TMOUSECONFIGINFO& c, const Args& a) {
    const std::optional<int> rate = ParseInt(a[0]);
    if (!rate || !ReportRateTag(static_cast<std::uint16_t>(std::clamp(*rate, 0, 0xFFFF)))) {
        return OutOfRange("polling rate", a[0], "125, 250, 500 or 1000");
    }
    c.ReportRate = static_cast<std::uint16_t>(*rate);
    return std::nullopt;
}

Result SetColour(TMOUSECONFIGINFO& c, const Args& a) {
    const std::optional<SwatchColor> colour = ParseColour(a[0]);
    if (!colour) {
        return EditError{kExitBadColour, "colour '" + a[0] +
                                             "' is neither hex (ff8800, #ff8800) nor a swatch "
                                             "number 1 to " +
                                             std::to_string(kSwatchColors.size())};
    }
    c.LEDConfig.R = colour->r;
    c.LEDConfig.G = colour->g;
    c.LEDConfig.B = colour->b;
    return std::nullopt;
}

Result SetBrightness(TMOUSECONFIGINFO& c, const Args& a) {
    Result error;
    const std::optional<std::uint8_t> level = ParseChoice<kBrightnessLevels>(
        "brightness", a[0], {"off", "low", "medium", "high"}, {0, 1, 2, 3}, error);
    if (!level) return error;
    c.LEDConfig.BRIGHT_LEVEL = *level;
    return std::nullopt;
}

Result SetBreathing(TMOUSECONFIGINFO& c, const Args& a) {
    Result error;
    const std::optional<std::uint8_t> speed = ParseChoice<kBreathSpeedByTag.size()>(
        "breathing speed", a[0], {"full", "low", "medium", "high"}, kBreathSpeedByTag, error);
    if (!speed) return error;
    c.LEDConfig.BREATH_SPEED = *speed;
    return std::nullopt;
}

// A pointer slider's value stored as it is.
template <std::uint16_t TMOUSECONFIGINFO::*Field, int Low, int High>
Result SetSlider(TMOUSECONFIGINFO& c, const Args& a) {
    Result error;
    const std::optional<int> value = InRange("value", a[0], Low, High, error);
    if (!value) return error;
    c.*Field = static_cast<std::uint16_t>(*value);
    return std::nullopt;
}

Result SetDoubleClick(TMOUSECONFIGINFO& c, const Args& a) {
    Result error;
    const std::optional<int> ms =
        InRange("double-click time", a[0], kDoubleClickMin, kDoubleClickMax, error);
    if (!ms) return error;
    c.DoubleClickSpeed = static_cast<std::uint16_t>(*ms);
    return std::nullopt;
}

struct Setting {
    const char* name;
    std::size_t minArgs;
    std::size_t maxArgs;
    const char* usage;
    Result (*edit)(TMOUSECONFIGINFO&, const Args&);
};

constexpr std::array<Setting, 12> kSettings{{
    {"dpi", 2, 3, "dpi LEVEL X [Y]", SetDpi},
    {"dpi-link", 2, 2, "dpi-link LEVEL on|off", SetDpiLink},
    {"dpi-on", 2, 2, "dpi-on LEVEL on|off", SetDpiOn},
    {"dpi-level", 1, 1, "dpi-level LEVEL", SetCurrentDpiLevel},
    {"rate", 1, 1, "rate HZ", SetRate},
    {"color", 1, 1, "color COLOUR", SetColour},
    {"brightness", 1, 1, "brightness off|low|medium|high", SetBrightness},
    {"breathing", 1, 1, "breathing full|low|medium|high", SetBreathing},
    {"pointer-speed", 1, 1, "pointer-speed N",
     SetSlider<&TMOUSECONFIGINFO::PointerSpeed, kPointerSpeedMin, kPointerSpeedMax>},
    {"acceleration", 1, 1, "acceleration N",
     SetSlider<&TMOUSECONFIGINFO::PointerAcceleration, kAccelerationMin, kAccelerationMax>},
    {"wheel-lines", 1, 1, "wheel-lines N",
     SetSlider<&TMOUSECONFIGINFO::VWheelSpeed, kWheelLinesMin, kWheelLinesMax>},
    {"double-click", 1, 1, "double-click MS", SetDoubleClick},
}};

}  // namespace

std::optional<SwatchColor> ParseColour(std::string_view text) {
    constexpr std::size_t kHexDigits = 6;
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
        if (text.size() != kHexDigits) return std::nullopt;
    }
    if (text.size() != kHexDigits) {
        const std::optional<int> swatch = ParseInt(text);
        if (!swatch || *swatch < 1 || *swatch > static_cast<int>(kSwatchColors.size())) {
            return std::nullopt;
        }
        return kSwatchColors[static_cast<std::size_t>(*swatch - 1)];
    }
    std::array<std::uint8_t, 3> rgb{};
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        const char* first = text.data() + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, rgb[i], 16);
        if (error != std::errc{} || end != first + 2) return std::nullopt;
    }
    return SwatchColor{rgb[0], rgb[1], rgb[2]};
}

std::optional<EditError> EditSetting(TMOUSECONFIGINFO& config,
                                     const std::vector<std::string>& words) {
    const auto setting = std::find_if(kSettings.begin(), kSettings.end(), [&](const Setting& s) {
        return !words.empty() && words[0] == s.name;
    });
    if (setting == kSettings.end()) {
        return EditError{kExitUsage,
                         words.empty() ? "give a setting" : "unknown setting '" + words[0] + "'"};
    }
    const Args args(words.begin() + 1, words.end());
    if (args.size() < setting->minArgs || args.size() > setting->maxArgs) {
        return EditError{kExitUsage, std::string("usage: zorctl set ") + setting->usage};
    }
    std::optional<EditError> error = setting->edit(config, args);
    if (error) error->message = std::string("set ") + setting->name + ": " + error->message;
    return error;
}

}  // namespace zor
