#include "macro/macro_steps.h"

#include <algorithm>

#include "profile/wide_text.h"

namespace zor {

int MacroStepCount(const TMACROKEYINFO& macro) {
    return std::clamp<std::int32_t>(macro.MacroListCount, 0, kMaxMacroSteps);
}

std::span<const TMACROKEY> MacroSteps(const TMACROKEYINFO& macro) {
    return {macro.MacroList, static_cast<std::size_t>(MacroStepCount(macro))};
}

std::int64_t MacroTotalDelay(std::span<const TMACROKEY> steps) {
    std::int64_t total = 0;
    for (const TMACROKEY& step : steps) {
        if (step.nKeyType == kStepDelay) total += StepValue16(step);
    }
    return total;
}

std::u16string MacroName(const TMACROKEYINFO& macro) {
    return ReadWideText(macro.szMacroName);
}

void SetMacroName(TMACROKEYINFO& macro, std::u16string_view name) {
    WriteWideText(macro.szMacroName, name);
}

std::u16string_view StoredMacroName(std::u16string_view name) {
    return name.substr(0, std::min<std::size_t>(name.find(u'\0'), kMacroNameChars));
}

TMACROKEY MakeKeyStep(std::uint16_t state, std::uint8_t vk, std::uint8_t extended) {
    TMACROKEY step{};
    step.nKeyType = kStepKey;
    step.nKeyState = state;
    step.Value.Key = {vk, extended};
    return step;
}

TMACROKEY MakeMouseStep(std::uint16_t state, std::uint8_t buttonVk) {
    TMACROKEY step{};
    step.nKeyType = kStepMouse;
    step.nKeyState = state;
    step.Value.Mouse = {buttonVk, 0};
    return step;
}

TMACROKEY MakeDelayStep(std::uint16_t ms) {
    TMACROKEY step{};
    step.nKeyType = kStepDelay;
    step.nKeyState = kStateRelease;
    SetStepValue16(step, ms);
    return step;
}

}  // namespace zor
