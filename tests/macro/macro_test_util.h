#pragma once

#include <string>
#include <vector>

#include "macro/macro_steps.h"
#include "profile/macro_records.h"

namespace zor::test {

// Compact step notation for tables: "+A" press of key 'A', "-A" release, "d120" a delay,
// "+M1" / "-M1" mouse button vk 1, "+E" press of 'E' etc. Keys are single ASCII letters/digits.
inline TMACROKEY Step(const std::string& s) {
    if (s[0] == 'd') return MakeDelayStep(static_cast<std::uint16_t>(std::stoi(s.substr(1))));
    const std::uint16_t state = s[0] == '+' ? kStatePress : kStateRelease;
    if (s[1] == 'M') return MakeMouseStep(state, static_cast<std::uint8_t>(std::stoi(s.substr(2))));
    return MakeKeyStep(state, static_cast<std::uint8_t>(s[1]), s.size() > 2 && s[2] == 'x' ? 1 : 0);
}

inline std::string Describe(const TMACROKEY& step) {
    if (step.nKeyType == kStepDelay) return "d" + std::to_string(StepValue16(step));
    std::string out(1, step.nKeyState == kStatePress ? '+' : '-');
    if (step.nKeyType == kStepMouse)
        return out + "M" + std::to_string(step.Value.Mouse.MouseKeyValue);
    out += static_cast<char>(step.Value.Key.nKeyValue);
    if (step.Value.Key.nKeyExtended) out += 'x';
    return out;
}

inline std::vector<std::string> Describe(std::span<const TMACROKEY> steps) {
    std::vector<std::string> out;
    for (const TMACROKEY& s : steps) out.push_back(Describe(s));
    return out;
}

inline TMACROKEYINFO MacroOf(const std::vector<std::string>& steps,
                             const std::u16string& name = u"M") {
    TMACROKEYINFO macro{};
    for (std::size_t i = 0; i < steps.size(); ++i) macro.MacroList[i] = Step(steps[i]);
    macro.MacroListCount = static_cast<std::int32_t>(steps.size());
    SetMacroName(macro, name);
    return macro;
}

}  // namespace zor::test
