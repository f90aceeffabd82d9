#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config_core/settings_rules.h"
#include "profile/profile_records.h"

namespace zor {

// `zorctl set SETTING VALUE...`: one edit of a profile's settings by the rules of the window's
// pages. Values its controls could not produce are refused.

struct EditError {
    int exitCode = 0;
    std::string message;
};

// Applies the edit `words` (the setting's name, then its values) to `config`. On an error
// `config` may be partly changed: the caller keeps its stored copy.
[[nodiscard]] std::optional<EditError> EditSetting(TMOUSECONFIGINFO& config,
                                                   const std::vector<std::string>& words);

// "ff8800", "#ff8800" or a swatch number 1..33 in the LIGHT page's order.
[[nodiscard]] std::optional<SwatchColor> ParseColour(std::string_view text);

}  // namespace zor
