#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "profile/macro_records.h"

namespace zor {

// Stored counts are outside input: these give the part of a record that may be used.
[[nodiscard]] int MacroStepCount(const TMACROKEYINFO& macro);
[[nodiscard]] std::span<const TMACROKEY> MacroSteps(const TMACROKEYINFO& macro);

// Sum of the delay steps, in milliseconds.
[[nodiscard]] std::int64_t MacroTotalDelay(std::span<const TMACROKEY> steps);

[[nodiscard]] std::u16string MacroName(const TMACROKEYINFO& macro);
void SetMacroName(TMACROKEYINFO& macro, std::u16string_view name);
// A name as it will read back once stored in its field.
[[nodiscard]] std::u16string_view StoredMacroName(std::u16string_view name);

// Builds one step.
[[nodiscard]] TMACROKEY MakeKeyStep(std::uint16_t state, std::uint8_t vk, std::uint8_t extended);
[[nodiscard]] TMACROKEY MakeMouseStep(std::uint16_t state, std::uint8_t buttonVk);
[[nodiscard]] TMACROKEY MakeDelayStep(std::uint16_t ms);

}  // namespace zor
