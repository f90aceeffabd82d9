/*
 * Turns the loaded macro sets into a plain report and prints that report as text or JSON.
 * SummarizeMacros does the reading and converts the names to UTF-8; the two formatters see only
 * the report, so both forms show the same values.
 */
#include "cli/macro_summary.h"

#include <algorithm>
#include <sstream>

#include "cli/json_writer.h"
#include "cli/terminal_text.h"
#include "macro/macro_steps.h"
#include "profile/wide_text.h"

namespace zor {

MacrosReport SummarizeMacros(const TuiMacroSetClass& sets) {
    MacrosReport report;
    report.databaseFile = sets.DatabaseFile();
    for (int s = 0; s < sets.MacroSetCount(); ++s) {
        const TuiMacroListOfMacroSet& set = sets.MacroSetList()[static_cast<std::size_t>(s)];
        MacroSetSummary summary;
        summary.name = Utf16ToUtf8(MacroSetName(set));
        summary.current = s == sets.CurrentMacroSetIndex();
        // The stored count is capped at kMacrosPerSet, so a larger one does not lead the loop past
        // that many entries.
        const int count = std::min<int>(set.MacroArrayCount, kMacrosPerSet);
        for (int m = 0; m < count; ++m) {
            const TMACROKEYINFO& macro = set.MacroArrays[m];
            // The values are matched to the fields of MacroSummary by position. Several are plain
            // ints, so a changed field order could swap them without a compile error.
            summary.macros.push_back({m, Utf16ToUtf8(MacroName(macro)), MacroStepCount(macro),
                                      macro.nLoopCount, MacroTotalDelay(MacroSteps(macro)),
                                      macro.HaveErrors != 0, macro.ErrorCount});
        }
        report.sets.push_back(std::move(summary));
    }
    return report;
}

std::string FormatMacrosText(const MacrosReport& report) {
    std::ostringstream out;
    out << "Macro database: " << TerminalSafe(report.databaseFile) << '\n';
    for (const MacroSetSummary& set : report.sets) {
        // Only a count of 1 takes the singular; an empty set reads "0 macros".
        out << "\nSet \"" << TerminalSafe(set.name) << '"' << (set.current ? " (current)" : "")
            << ", " << set.macros.size() << (set.macros.size() == 1 ? " macro" : " macros") << '\n';
        for (const MacroSummary& m : set.macros) {
            // People count from 1, the JSON from 0: the first macro is "1." here and index 0
            // there.
            out << "  " << m.index + 1 << ". " << TerminalSafe(m.name) << "  steps " << m.steps
                << "  loop " << m.loopCount << "  total delay " << m.totalDelayMs << " ms  "
                << (m.hasErrors ? "errors " + std::to_string(m.errorCount) : "no errors") << '\n';
        }
    }
    if (report.sets.empty()) out << "\nNo macro sets.\n";
    return out.str();
}

std::string FormatMacrosJson(const MacrosReport& report) {
    JsonWriter w;
    w.BeginObject();
    w.Key("database").Value(report.databaseFile);
    // Without any set this stays an empty array, where the text form prints a sentence.
    w.Key("sets").BeginArray();
    for (const MacroSetSummary& set : report.sets) {
        w.BeginObject();
        w.Key("name").Value(set.name);
        w.Key("current").Value(set.current);
        w.Key("macros").BeginArray();
        for (const MacroSummary& m : set.macros) {
            w.BeginObject();
            w.Key("index").Value(m.index);
            w.Key("name").Value(m.name);
            w.Key("steps").Value(m.steps);
            w.Key("loopCount").Value(m.loopCount);
            w.Key("totalDelayMs").Value(m.totalDelayMs);
            w.Key("hasErrors").Value(m.hasErrors);
            w.Key("errorCount").Value(m.errorCount);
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
