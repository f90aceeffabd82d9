#include "device/device_encoders.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "hook/key_table.h"
#include "profile/function_table.h"

namespace zor {
namespace {

constexpr std::size_t kGroupSize = 4;
constexpr std::size_t kStepSize = 3;
constexpr int kByteMax = 0xFF;

[[nodiscard]] constexpr std::uint8_t LowByte(std::int64_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// The word lies inside reserved2, so it can be read without reinterpreting the entry.
constexpr std::size_t kReservedWordInReserved2 =
    kReservedWordEntryOffset - offsetof(TBUTTONFUNCINFO, reserved2);
static_assert(kReservedWordEntryOffset >= offsetof(TBUTTONFUNCINFO, reserved2) &&
              kReservedWordInReserved2 + 4 <= sizeof(TBUTTONFUNCINFO::reserved2));

void CheckButtonIndex(int i) {
    if (i < 0 || i >= kDeviceButtonSlots) throw DeviceRangeError("button entry outside 0..18");
}

void EncodeButtonGroup(const TBUTTONFUNCINFO& entry, std::span<std::uint8_t, kGroupSize> group) {
    group[0] = LowByte(entry.FunctionType);
    switch (entry.FunctionType) {
        case kFnConsumerKey:
            group[2] = LowByte(entry.MediaKeyLow);
            group[3] = LowByte(entry.MediaKeyHigh);
            break;
        case kFnKeyCombo: {
            const TCOMBOKEYINFO& combo = entry.ComboKeyInfo;
            group[1] = ModifierToHIDModifier(combo.nModifier);
            group[2] = LowByte(GetKeyHIDCode(combo.nKeyValue1, combo.nKey1Extended));
            group[3] = LowByte(GetKeyHIDCode(combo.nKeyValue2, combo.nKey2Extended));
            break;
        }
        case kFnSingleKey:
            group[2] = LowByte(
                GetKeyHIDCode(entry.SingleKeyInfo.nKeyValue1, entry.SingleKeyInfo.nKey1Extended));
            break;
        case kFnMacro: {
            const TMACROKEYINFO& macro = entry.MacroKeyInfo;
            group[1] = LowByte(macro.nMacroIndex);
            const int bytes = static_cast<int>(kStepSize) * DeviceMacroStepCount(macro);
            StoreLE16(group.subspan<2, 2>(), static_cast<std::uint16_t>(bytes));
            break;
        }
        case kFnFireKey:
            group[1] = LowByte(entry.FireKeyInfo.nLoopCount);
            StoreLE16(group.subspan<2, 2>(), entry.FireKeyInfo.DelyValue);
            break;
        case kFnMicMute:
            group[1] = entry.MicMuteMask[0];
            group[2] = entry.MicMuteMask[1];
            break;
        case kFnReserved11:
        case kFnReserved12:
            group[1] = entry.reserved2[kReservedWordInReserved2];
            break;
        default:
            break;
    }
}

// Nearest unit with halves to even; a delay step never waits less than one unit.
[[nodiscard]] std::uint16_t DelayUnits(std::uint16_t ms) {
    int units = ms / kDelayUnitMs;
    const int rest = ms % kDelayUnitMs;
    if (2 * rest > kDelayUnitMs || (2 * rest == kDelayUnitMs && units % 2 == 1)) ++units;
    return static_cast<std::uint16_t>(std::max(units, 1));
}
// A 16-bit millisecond delay can never exceed the 16-bit unit field.
static_assert(0xFFFF / kDelayUnitMs + 1 <= 0xFFFF);

}  // namespace

void SwapButtonEntries(TMouseProfileInfo& profile, int i, int j) {
    CheckButtonIndex(i);
    CheckButtonIndex(j);
    std::swap(profile.ConfigInfo.ButtonFuncInfo[i], profile.ConfigInfo.ButtonFuncInfo[j]);
}

void ApplyDeviceButtonOrder(TMouseProfileInfo& profile) {
    SwapButtonEntries(profile, 3, 6);
    SwapButtonEntries(profile, 4, 8);
    SwapButtonEntries(profile, 5, 7);
    SwapButtonEntries(profile, 4, 5);
    for (int k = 10; k <= 18; ++k) SwapButtonEntries(profile, 9, k);
}

ButtonBlock EncodeButtonBlock(const TMouseProfileInfo& profile) {
    const std::int32_t count = profile.ConfigInfo.ButtonCount;
    if (count < 0 || count > kByteMax) throw DeviceRangeError("ButtonCount outside 0..255");
    if (count > kDeviceButtonSlots) throw DeviceRangeError("more than 19 buttons");
    ButtonBlock block{};
    block[0] = LowByte(count);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = 1 + kGroupSize * static_cast<std::size_t>(i);
        EncodeButtonGroup(profile.ConfigInfo.ButtonFuncInfo[i],
                          std::span(block).subspan(at).first<kGroupSize>());
    }
    return block;
}

PerformanceBlock EncodePerformanceBlock(const TMouseProfileInfo& profile) {
    const TMOUSECONFIGINFO& config = profile.ConfigInfo;
    if (config.CPILevel > kByteMax) throw DeviceRangeError("CPILevel outside 0..255");
    if (config.CurrentCPIIndex < 0 || config.CurrentCPIIndex > kByteMax)
        throw DeviceRangeError("CurrentCPIIndex outside 0..255");
    PerformanceBlock block{};
    block[0] = LowByte(config.CPILevel);
    block[1] = LowByte(config.CurrentCPIIndex);
    for (std::size_t n = 0; n < kUsedCpiLevels; ++n) {
        const TCPISTATE& state = config.CPIState[n];
        const auto level = std::span(block).subspan(2 + 8 * n).first<8>();
        level[0] = LowByte(state.Enabled);
        StoreLE16(level.subspan<1, 2>(), static_cast<std::uint16_t>(state.CPIX / kCpiStep));
        StoreLE16(level.subspan<3, 2>(), static_cast<std::uint16_t>(state.CPIY / kCpiStep));
        level[5] = static_cast<std::uint8_t>((1U << n) - 1);
    }
    return block;
}

LedBlock EncodeLedBlock(const TLEDCONFIG& led) {
    return {static_cast<std::uint8_t>(~led.R),
            static_cast<std::uint8_t>(~led.G),
            static_cast<std::uint8_t>(~led.B),
            led.BRIGHT_LEVEL,
            led.BREATH_SPEED,
            led.BREATH_SECOND};
}

std::uint8_t ReportRateCode(const TMouseProfileInfo& profile) {
    constexpr int kSlowestRate = 125;
    constexpr int kFastestRate = 1000;
    const int rate = std::clamp<int>(profile.ConfigInfo.ReportRate, kSlowestRate, kFastestRate);
    return static_cast<std::uint8_t>(kFastestRate / rate);
}

DeviceMacroStep EncodeMacroStep(const TMACROKEY& step) {
    if (step.nKeyState != kStateRelease && step.nKeyState != kStatePress) return {};
    if (step.nKeyType == kStepDelay) {
        DeviceMacroStep out{kStepDelay, 0, 0};
        StoreLE16(std::span(out).subspan<1, 2>(), DelayUnits(StepValue16(step)));
        return out;
    }
    const int code = step.nKeyType + kStepStateBit * step.nKeyState;
    if (code > kByteMax) throw DeviceRangeError("macro step code above 255");
    if (step.nKeyType == kStepKey) {
        const int hid = GetKeyHIDCode(step.Value.Key.nKeyValue, step.Value.Key.nKeyExtended);
        if (hid < 0 || hid > kByteMax) throw DeviceRangeError("macro key HID code above 255");
        return {LowByte(code), LowByte(hid), step.Value.Key.nKeyExtended};
    }
    return {LowByte(code), step.Value.Generic.VALUE1, step.Value.Generic.VALUE2};
}

int DeviceMacroStepCount(const TMACROKEYINFO& macro) {
    if (macro.MacroListCount < 0 || macro.MacroListCount > kMaxMacroSteps)
        throw DeviceRangeError("MacroListCount outside the record");
    return macro.MacroListCount + (macro.nLoopCount > 0 ? 1 : 0);
}

void EncodeMacroTable(const TMACROKEYINFOLIST& list, DeviceMacroTable& table) {
    EncodeMacroTable(list, table, [](int) { return true; });
}

void EncodeMacroTable(const TMACROKEYINFOLIST& list, DeviceMacroTable& table,
                      const std::function<bool(int index)>& wanted) {
    table = DeviceMacroTable{};
    if (list.nMacroInfoCount > kMacroSlots) throw DeviceRangeError("more than 30 macros");
    for (int m = 0; m < list.nMacroInfoCount; ++m) {
        if (!wanted(m)) continue;
        const TMACROKEYINFO& macro = list.MacroInfos[m];
        const int steps = DeviceMacroStepCount(macro);
        if (steps > kMaxDeviceMacroSteps) throw DeviceRangeError("macro of more than 60 steps");
        table.lengths[m] = static_cast<std::int32_t>(kStepSize) * steps;
        const std::span image(table.images[m]);
        for (int j = 0; j < macro.MacroListCount; ++j) {
            const DeviceMacroStep step = EncodeMacroStep(macro.MacroList[j]);
            std::ranges::copy(step, image.subspan(kStepSize * static_cast<std::size_t>(j)).begin());
        }
        if (macro.nLoopCount > 0) {
            const auto loop =
                image.subspan(kStepSize * static_cast<std::size_t>(macro.MacroListCount))
                    .first<kStepSize>();
            loop[0] = kStepLoop;
            StoreLE16(loop.subspan<1, 2>(), macro.nLoopCount);
        }
    }
}

}  // namespace zor
