#include "cli/profile_summary.h"

#include <cstdio>
#include <memory>
#include <sstream>

#include "cli/json_writer.h"
#include "cli/terminal_text.h"
#include "hook/key_table.h"
#include "profile/factory_defaults.h"
#include "profile/function_table.h"
#include "profile/wide_text.h"

namespace zor {

namespace {

std::string Hex(unsigned value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, value);
    return buf;
}

std::string KeyText(std::uint16_t vk, std::uint16_t extended) {
    std::string text = GetKeyDescription(vk, extended);
    return text.empty() ? "VK " + Hex(vk, 2) : text;
}

std::string Detail(const TBUTTONFUNCINFO& e) {
    switch (e.FunctionType) {
        case kFnSingleKey: {
            const std::string text = ReadWideTextUtf8(e.SingleKeyInfo.SingleKeyText);
            return text.empty() ? KeyText(e.SingleKeyInfo.nKeyValue1, e.SingleKeyInfo.nKey1Extended)
                                : text;
        }
        case kFnKeyCombo: {
            const TCOMBOKEYINFO& k = e.ComboKeyInfo;
            std::string text = ReadWideTextUtf8(k.ComboKeyText);
            if (!text.empty()) return text;
            std::string keys =
                GetModifierText(k.nModifier) + KeyText(k.nKeyValue1, k.nKey1Extended);
            if (const std::string second = GetKeyDescription(k.nKeyValue2, k.nKey2Extended);
                !second.empty()) {
                keys += "+" + second;
            }
            return keys;
        }
        case kFnMacro: {
            // Appended, not `"<" + string`: GCC 12 at -O3 warns (-Wrestrict) about that insert.
            std::string text = "<";
            text += ReadWideTextUtf8(e.MacroName);
            text += "> from set <";
            text += ReadWideTextUtf8(e.MacroSetName);
            text += '>';
            return text;
        }
        case kFnFireKey:
            return std::to_string(e.FireKeyInfo.nLoopCount) + " times, " +
                   std::to_string(e.FireKeyInfo.DelyValue) + " ms apart";
        case kFnConsumerKey:
            return "consumer usage " + Hex(static_cast<unsigned>((e.MediaKeyHigh & 0xFFU) << 8 |
                                                                 (e.MediaKeyLow & 0xFFU)),
                                           4);
        default:
            return {};
    }
}

}  // namespace

ButtonSummary DescribeButton(const TBUTTONFUNCINFO& entry, int button) {
    ButtonSummary s;
    s.button = button + 1;
    s.menuItemId = entry.MenuItemId;
    s.functionType = entry.FunctionType;
    std::int32_t id = entry.MenuItemId;
    if (id == 0) {
        if (const auto row = FunctionRowAt(entry.FunctionIndex)) id = row->menuItemId;
    }
    if (id / 100 == kMenuMacro) {
        s.function = "MACRO #" + std::to_string(entry.MacroKeyInfo.nMacroIndex + 1);
    } else if (const std::string_view caption = MenuItemCaption(id); !caption.empty()) {
        s.function = caption;
    } else {
        s.function = "UNKNOWN (menu item " + std::to_string(id) + ")";
    }
    s.detail = Detail(entry);
    return s;
}

ShowSummary SummarizeProfiles(const TDM& dm) {
    ShowSummary summary;
    summary.currentProfile = dm.FProfileIndex;
    summary.settingsKey = dm.RegistryKeyPath();
    summary.profileFolder = dm.ProfileFolderAsItIs();
    auto info = std::make_unique<TMouseProfileInfo>();
    for (int slot = 0; slot < kProfileCount; ++slot) {
        (void)dm.ReadProfileInfo(*info, slot);
        const TMOUSECONFIGINFO& c = info->ConfigInfo;
        ProfileSummary p;
        p.slot = slot;
        p.current = slot == dm.FProfileIndex;
        const std::int32_t currentLevel = CurrentCPIIndexOrFactory(*info, slot);
        for (int level = 0; level < kUsedCpiLevels; ++level) {
            const TCPISTATE& state = c.CPIState[level];
            p.dpiLevels.push_back({state.CPIX, state.CPIY, state.Enabled != 0,
                                   level == currentLevel, c.UseDiffentXY[level] == 1});
        }
        p.pollingRateHz = c.ReportRate;
        p.pointerSpeed = c.PointerSpeed;
        p.acceleration = c.PointerAcceleration;
        p.wheelLines = c.VWheelSpeed;
        p.doubleClickMs = c.DoubleClickSpeed;
        p.led = c.LEDConfig;
        for (int b = 0; b < kShownButtonCount; ++b) {
            p.buttons.push_back(DescribeButton(c.ButtonFuncInfo[b], b));
        }
        summary.profiles.push_back(std::move(p));
    }
    return summary;
}

std::string FormatShowText(const ShowSummary& summary) {
    std::ostringstream out;
    out << "Current profile: PROFILE" << summary.currentProfile + 1 << '\n';
    out << "Settings key:    " << TerminalSafe(summary.settingsKey) << '\n';
    out << "Profile folder:  " << TerminalSafe(summary.profileFolder) << '\n';
    for (const ProfileSummary& p : summary.profiles) {
        out << "\nPROFILE" << p.slot + 1 << (p.current ? " (current)" : "") << '\n';
        out << "  DPI levels:\n";
        for (std::size_t i = 0; i < p.dpiLevels.size(); ++i) {
            const DpiLevelSummary& l = p.dpiLevels[i];
            out << "    " << i + 1 << ": X " << l.x << "  Y " << l.y << "  "
                << (l.enabled ? "on" : "off") << (l.current ? "  current" : "")
                << (l.linked ? "  linked" : "") << '\n';
        }
        out << "  Polling rate: " << p.pollingRateHz << " Hz\n";
        out << "  Pointer: speed " << p.pointerSpeed << "  acceleration " << p.acceleration
            << "  wheel lines " << p.wheelLines << "  double-click " << p.doubleClickMs << " ms\n";
        out << "  LED: colour " << int{p.led.R} << ", " << int{p.led.G} << ", " << int{p.led.B}
            << "  brightness " << int{p.led.BRIGHT_LEVEL} << "  breathing "
            << int{p.led.BREATH_SPEED} << '\n';
        out << "  Buttons:\n";
        for (const ButtonSummary& b : p.buttons) {
            out << "    " << (b.button < 10 ? " " : "") << b.button << ": "
                << TerminalSafe(b.function);
            if (!b.detail.empty()) out << "  [" << TerminalSafe(b.detail) << ']';
            out << '\n';
        }
    }
    return out.str();
}

std::string FormatShowJson(const ShowSummary& summary) {
    JsonWriter w;
    w.BeginObject();
    w.Key("currentProfile").Value(summary.currentProfile);
    w.Key("settingsKey").Value(summary.settingsKey);
    w.Key("profileFolder").Value(summary.profileFolder);
    w.Key("profiles").BeginArray();
    for (const ProfileSummary& p : summary.profiles) {
        w.BeginObject();
        w.Key("index").Value(p.slot);
        w.Key("name").Value("PROFILE" + std::to_string(p.slot + 1));
        w.Key("current").Value(p.current);
        w.Key("dpiLevels").BeginArray();
        for (const DpiLevelSummary& l : p.dpiLevels) {
            w.BeginObject();
            w.Key("x").Value(l.x).Key("y").Value(l.y);
            w.Key("enabled").Value(l.enabled).Key("current").Value(l.current);
            w.Key("linked").Value(l.linked);
            w.EndObject();
        }
        w.EndArray();
        w.Key("pollingRateHz").Value(p.pollingRateHz);
        w.Key("pointerSpeed").Value(p.pointerSpeed);
        w.Key("acceleration").Value(p.acceleration);
        w.Key("wheelLines").Value(p.wheelLines);
        w.Key("doubleClickMs").Value(p.doubleClickMs);
        w.Key("led").BeginObject();
        w.Key("r").Value(int{p.led.R}).Key("g").Value(int{p.led.G}).Key("b").Value(int{p.led.B});
        w.Key("brightness").Value(int{p.led.BRIGHT_LEVEL});
        w.Key("breathing").Value(int{p.led.BREATH_SPEED});
        w.EndObject();
        w.Key("buttons").BeginArray();
        for (const ButtonSummary& b : p.buttons) {
            w.BeginObject();
            w.Key("button").Value(b.button);
            w.Key("function").Value(b.function);
            w.Key("detail").Value(b.detail);
            w.Key("menuItemId").Value(static_cast<std::int64_t>(b.menuItemId));
            w.Key("functionType").Value(static_cast<std::int64_t>(b.functionType));
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return w.Text() + "\n";
}

}  // namespace zor
