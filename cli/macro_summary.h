/*
 * Plain data for the macro listing: SummarizeMacros copies it out of the sets, and either
 * formatter prints it afterwards without them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "macro/tui_macro_set_class.h"

namespace zor {

// What `zorctl macros` reports.
struct MacroSummary {
    // Position in the set, from 0.
    int index = 0;
    std::string name;
    int steps = 0;
    int loopCount = 0;
    std::int64_t totalDelayMs = 0;
    bool hasErrors = false;
    // The text form prints it only when hasErrors is true.
    int errorCount = 0;
};

struct MacroSetSummary {
    std::string name;
    bool current = false;
    std::vector<MacroSummary> macros;
};

struct MacrosReport {
    std::string databaseFile;
    std::vector<MacroSetSummary> sets;
};

[[nodiscard]] MacrosReport SummarizeMacros(const TuiMacroSetClass& sets);
[[nodiscard]] std::string FormatMacrosText(const MacrosReport& report);
[[nodiscard]] std::string FormatMacrosJson(const MacrosReport& report);

}  // namespace zor
