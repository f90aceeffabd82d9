/*
 * Writes factory values into records that the caller owns. The game and test profile fills share
 * the small helpers for header, buttons, CPI, speeds and LED, and differ in how much they clear
 * first. Button functions come from FunctionTable, looked up by menu item id where the row number
 * differs from the button number. The two Restore functions reset one part of a profile, with
 * values of their own. A per-slot table feeds both the game fill and the lookup that replaces a
 * bad stored CPI index, so the two agree.
 */
#include "profile/factory_defaults.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "profile/function_table.h"
#include "profile/wide_text.h"

namespace zor {

namespace {

struct CpiLevel {
    std::uint16_t x;
    std::uint16_t y;
};
// Position i here belongs to CPIState[i], so the order decides which level a stored CPI index
// selects.
constexpr std::array<CpiLevel, kUsedCpiLevels> kFactoryCpi{
    {{1000, 1000}, {2000, 2000}, {4000, 4000}, {8200, 8200}, {16400, 16400}}};

// What sets one game slot apart: its starting CPI level and LED colour. Slot 2 starts at level 2,
// which is 4000 CPI, in blue.
struct SlotLook {
    std::int32_t cpiIndex;
    std::uint8_t r, g, b;
};
constexpr std::array<SlotLook, kProfileCount> kSlotLooks{{
    {0, 255, 255, 0},
    {1, 0, 255, 0},
    {2, 0, 0, 255},
    {3, 255, 0, 255},
    {4, 255, 0, 0},
}};

// Windows virtual-key codes. The digits follow each other without gaps, which the button
// arithmetic below relies on.
constexpr std::uint16_t kVkKeypadAdd = 0x6B;
constexpr std::uint16_t kVkKeypadSubtract = 0x6D;
constexpr std::uint16_t kVk0 = 0x30;
constexpr std::uint16_t kVk1 = 0x31;
constexpr int kFirstSingleKeyButton = 6;

void SetDescriptor(TBUTTONFUNCINFO& entry, int button, int row, std::uint8_t category,
                   std::int32_t type, std::int32_t menuItemId) {
    entry.ButtonIndex = static_cast<std::uint16_t>(button);
    entry.FunctionIndex = static_cast<std::uint16_t>(row);
    entry.FunctionCategory = category;
    entry.FunctionType = type;
    entry.MenuItemId = menuItemId;
}

void SetFromRow(TBUTTONFUNCINFO& entry, int button, int row) {
    const FunctionRow& r = FunctionTable[static_cast<std::size_t>(row)];
    SetDescriptor(entry, button, row, kCatPlain, r.code, r.menuItemId);
}

// Fills and enables the levels below `levels` and zeroes the rest of the first five. With 4, index
// 3 gets 8200 and index 4 becomes 0, 0 and disabled. CPIState entries 5 to 10 are not touched.
void SetFactoryCpiLevels(TMOUSECONFIGINFO& config, int levels) {
    for (int i = 0; i < kUsedCpiLevels; ++i) {
        TCPISTATE& s = config.CPIState[i];
        s.CPIX = s.CPIY = s.Enabled = 0;
        if (i < levels) {
            s.CPIX = kFactoryCpi[static_cast<std::size_t>(i)].x;
            s.CPIY = kFactoryCpi[static_cast<std::size_t>(i)].y;
            s.Enabled = 1;
        }
    }
}

void SetCommonSpeeds(TMOUSECONFIGINFO& config) {
    config.VWheelSpeed = 3;
    config.DoubleClickSpeed = 550;
    config.PointerSpeed = 10;
    config.PointerAcceleration = 0;
}

// BREATH_SECOND is not written and keeps its value unless the caller has cleared the record.
void SetLed(TLEDCONFIG& led, std::uint8_t r, std::uint8_t g, std::uint8_t b,
            std::uint8_t breathSpeed) {
    led.R = r;
    led.G = g;
    led.B = b;
    led.BRIGHT_LEVEL = 2;
    led.BREATH_SPEED = breathSpeed;
}

void StampHeader(TMouseProfileInfo& info, double now) {
    info.ProfileHeader.FFileVersion = kProfileFileVersion;
    info.ProfileHeader.FProfileUID.DoubleData = now;
}

}  // namespace

void FillGameProfileDefaults(TMouseProfileInfo& info, int slot, double now) {
    TMOUSECONFIGINFO& c = info.ConfigInfo;
    StampHeader(info, now);
    c.ButtonCount = kShownButtonCount;
    // Clears the data of all 19 entries, so no old key, macro or mask survives a change of
    // function. The descriptor fields lie behind the cleared bytes, which is why the internal
    // entry still has its MenuItemId further down.
    for (TBUTTONFUNCINFO& entry : c.ButtonFuncInfo) {
        std::memset(&entry, 0, kButtonFuncDataSize);
    }
    // Buttons 0 to 2 use the rows of the same number; the next three need a lookup, as PROFILE
    // SWITCH is row 35.
    for (int b = 0; b < 3; ++b) SetFromRow(c.ButtonFuncInfo[b], b, b);
    SetFromRow(c.ButtonFuncInfo[3], 3, FindFunctionRow(16));  // PROFILE SWITCH
    SetFromRow(c.ButtonFuncInfo[4], 4, FindFunctionRow(14));  // DPI +
    SetFromRow(c.ButtonFuncInfo[5], 5, FindFunctionRow(15));  // DPI -
    const int singleKeyRow = FindFunctionRow(kMenuSingleKey);
    for (int b = kFirstSingleKeyButton; b < kShownButtonCount; ++b) {
        TBUTTONFUNCINFO& entry = c.ButtonFuncInfo[b];
        SetDescriptor(entry, b, singleKeyRow, kCatSingleKey, kFnSingleKey, kMenuSingleKey);
        std::uint16_t vk = 0;
        // Buttons 6 to 14 get the digits 1 to 9: button 14 gives 0x31 + 8 = 0x39, the key 9.
        // Button 15 gets 0, then 16 and 17 get keypad plus and minus.
        if (b < 15) {
            vk = static_cast<std::uint16_t>(kVk1 + (b - kFirstSingleKeyButton));
        } else if (b == 15) {
            vk = kVk0;
        } else {
            vk = b == 16 ? kVkKeypadAdd : kVkKeypadSubtract;
        }
        entry.SingleKeyInfo.nKeyValue1 = vk;
        entry.SingleKeyInfo.nKey1Extended = 0;
    }
    // The internal 19th entry keeps whatever menu item it had.
    TBUTTONFUNCINFO& internal = c.ButtonFuncInfo[kShownButtonCount];
    SetDescriptor(internal, kShownButtonCount, 0, kCatNone, kFnProfileSwitch, internal.MenuItemId);

    SetCommonSpeeds(c);
    c.ReportRate = 500;
    c.CPILevel = kUsedCpiLevels;
    // The clamp keeps the table access in range: slot -1 gets the look of slot 0, slot 7 that of
    // slot 4.
    const SlotLook& look =
        kSlotLooks[static_cast<std::size_t>(std::clamp(slot, 0, kProfileCount - 1))];
    c.CurrentCPIIndex = look.cpiIndex;
    SetLed(c.LEDConfig, look.r, look.g, look.b, 3);
    SetFactoryCpiLevels(c, kUsedCpiLevels);
    for (int i = 0; i < kUsedCpiLevels; ++i) c.UseDiffentXY[i] = 1;
}

void FillTestProfileDefaults(TMouseProfileInfo& info, double now) {
    // Must come before the header stamp and the rest, which it would otherwise wipe out.
    std::memset(&info, 0, sizeof info);
    TMOUSECONFIGINFO& c = info.ConfigInfo;
    StampHeader(info, now);
    c.ButtonCount = kButtonEntryCount;
    SetCommonSpeeds(c);
    c.ReportRate = 125;
    c.CPILevel = kUsedCpiLevels;
    SetFactoryCpiLevels(c, kUsedCpiLevels);
    for (int i = 0; i < kUsedCpiLevels; ++i) c.UseDiffentXY[i] = 1;
    c.CurrentCPIIndex = 0;
    SetLed(c.LEDConfig, 255, 0, 0, 2);
    info.MacroKeyInfoList.nMacroInfoCount = 0;
    for (int b = 0; b < 5; ++b) SetFromRow(c.ButtonFuncInfo[b], b, b);
    for (int b = 5; b < kButtonEntryCount; ++b) {
        TBUTTONFUNCINFO& entry = c.ButtonFuncInfo[b];
        SetDescriptor(entry, b, 14, kCatMicMute, kFnMicMute, 0);
        // Skips the report ID in byte 0 and copies the three mask bytes. Button 10 gets 00 04 00,
        // bit 2 of the second byte.
        const auto& mask = MicMuteMaskTable[static_cast<std::size_t>(b)];
        std::copy(mask.begin() + 1, mask.end(), entry.MicMuteMask);
    }
}

void FillAllSettingsDefaults(TALLGAMESINFO& info) {
    for (TProfileSettingItem& item : info.Allgameset) {
        item.reserved = 0;
        item.UseFile = 0;
        WriteWideText(item.FilePath, u"");
    }
    // Has to follow the loop, which sets `reserved` to 0 in this item too.
    info.Allgameset[0].reserved = 1;
    info.CurrentGame = 2;
    info.CurrentLanguage = 0;
}

std::string SlotMacroFolder(const std::string& profileFolder, const TOptionsFromConfigFile& options,
                            int n) {
    return profileFolder + "/" + options.ProfileNamePrefix + std::to_string(n) + "_Macros";
}

void FillProfileSettingGroupDefaults(TProfileSettingGroup& group,
                                     const TOptionsFromConfigFile& options,
                                     const std::string& profileFolder) {
    // Slots count from 0 but names from 1, so item 0 gets the prefix followed by "1.pfd" and the
    // matching "1_Macros" folder.
    for (int i = 0; i < kProfileCount; ++i) {
        const int n = i + 1;
        TProfileSettingItem& item = group.ProfileSettingList[i];
        item.reserved = 0;
        item.UseFile = 0;
        WriteWideTextUtf8(item.FileName, options.ProfileNamePrefix + std::to_string(n) + ".pfd");
        WriteWideTextUtf8(item.RegFolder, options.ProfileRegFolder);
        WriteWideTextUtf8(item.FilePath, profileFolder);
        WriteWideTextUtf8(item.MacroPath, SlotMacroFolder(profileFolder, options, n));
    }
    group.CurrentProfileGroup = 0;
    group.ProfileIndexOfProfileGroup[0] = FactoryProfileIndexOfGroup(0);
    group.ProfileIndexOfProfileGroup[1] = FactoryProfileIndexOfGroup(1);
}

// Enables four levels, unlike the five of the profile fills, and selects index 1, which is 2000
// CPI. The fifth state ends up zero and disabled.
void RestoreCpiDefaults(TMouseProfileInfo& info) {
    TMOUSECONFIGINFO& c = info.ConfigInfo;
    for (int i = 0; i < kUsedCpiLevels; ++i) c.CPIState[i] = TCPISTATE{};
    SetFactoryCpiLevels(c, 4);
    c.CurrentCPIIndex = 1;
    for (int i = 0; i < 4; ++i) c.UseDiffentXY[i] = 0;
}

void RestoreLightAndReportDefaults(TMouseProfileInfo& info) {
    TMOUSECONFIGINFO& c = info.ConfigInfo;
    c.ReportRate = 125;
    SetLed(c.LEDConfig, 255, 0, 0, 3);
}

std::int32_t FactoryCurrentCPIIndex(int slot) {
    return kSlotLooks[static_cast<std::size_t>(std::clamp(slot, 0, kProfileCount - 1))].cpiIndex;
}

std::int32_t FactoryProfileIndexOfGroup(int group) {
    return group == 1 ? 1 : 0;
}

// Leaves the record unchanged. A stored 5 or -1 in slot 2 yields 2, so the result can index the
// five used levels directly.
std::int32_t CurrentCPIIndexOrFactory(const TMouseProfileInfo& info, int slot) {
    const std::int32_t index = info.ConfigInfo.CurrentCPIIndex;
    return index >= 0 && index < kUsedCpiLevels ? index : FactoryCurrentCPIIndex(slot);
}

}  // namespace zor
