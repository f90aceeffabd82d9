// zorctl: the command-line front end over the profile model.
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/macro_summary.h"
#include "cli/profile_summary.h"
#include "cli/session.h"
#include "macro/default_macro_set.h"

namespace {

constexpr const char* kUsage =
    "usage: zorctl <command> [options]\n"
    "\n"
    "commands:\n"
    "  show [--json]     print the current profile and the settings of all five profiles\n"
    "  macros [--json]   list the macro sets and their macros\n"
    "  help              print this text\n";

// Only --json is understood; anything else is reported. Returns false on a bad option.
bool ParseJsonFlag(const std::string& command, const std::vector<std::string>& args, bool& json) {
    for (const std::string& arg : args) {
        if (arg != "--json") {
            std::cerr << "zorctl " << command << ": unknown option '" << arg << "'\n" << kUsage;
            return false;
        }
        json = true;
    }
    return true;
}

int Show(const std::vector<std::string>& args) {
    bool json = false;
    if (!ParseJsonFlag("show", args, json)) return 2;
    const zor::Session session;
    const zor::ShowSummary summary = zor::SummarizeProfiles(*session.dm);
    std::cout << (json ? zor::FormatShowJson(summary) : zor::FormatShowText(summary));
    return 0;
}

int Macros(const std::vector<std::string>& args) {
    bool json = false;
    if (!ParseJsonFlag("macros", args, json)) return 2;
    const zor::Session session;
    zor::TuiMacroSetClass sets;
    zor::OpenDefaultMacroSet(sets, *session.dm);
    const zor::MacrosReport report = zor::SummarizeMacros(sets);
    std::cout << (json ? zor::FormatMacrosJson(report) : zor::FormatMacrosText(report));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    try {
        if (command == "show") return Show(args);
        if (command == "macros") return Macros(args);
    } catch (const std::exception& e) {
        std::cerr << "zorctl: " << e.what() << '\n';
        return 1;
    }
    std::cerr << "zorctl: unknown command '" << command << "'\n" << kUsage;
    return 2;
}
