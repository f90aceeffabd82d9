// zorctl: the command-line front end over the profile model.
#include <QCoreApplication>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/device_commands.h"
#include "cli/macro_summary.h"
#include "cli/profile_summary.h"
#include "cli/session.h"
#include "macro/default_macro_set.h"
#include "platform/info_options.h"

namespace {

constexpr const char* kUsage =
    "usage: zorctl <command> [options]\n"
    "\n"
    "commands:\n"
    "  show [--json]     print the current profile and the settings of all five profiles\n"
    "  macros [--json]   list the macro sets and their macros\n"
    "  apply [--all] [--restore-defaults]\n"
    "                    save everything and write the changed profiles (the current one\n"
    "                    always; --all: every profile; --restore-defaults: first restore all\n"
    "                    five to factory values), the used macros and the active profile\n"
    "                    into the mouse; exit 2 without a mouse, 3 when not fully written\n"
    "  select-profile N  make profile index N (0 = PROFILE1 .. 4 = PROFILE5) active, as a\n"
    "                    profile button does\n"
    "  record-keys       print each key pressed on the X11 desktop (virtual key, extended\n"
    "                    bit, name) until Escape\n"
    "  help              print this text (also -h, --help)\n"
    "  --version         print the version\n";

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
    if (const std::optional<int> end =
            zor::AnswerInfoOption("zorctl", kUsage, argc, argv, std::cout)) {
        return *end;
    }
    // The peer channel to a running monitor needs an application object.
    QCoreApplication app(argc, argv);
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
        if (command == "apply") return zor::RunApply(args);
        if (command == "select-profile") return zor::RunSelectProfile(args);
        if (command == "record-keys") return zor::RunRecordKeys(args);
    } catch (const std::exception& e) {
        std::cerr << "zorctl: " << e.what() << '\n';
        return 1;
    }
    std::cerr << "zorctl: unknown command '" << command << "'\n" << kUsage;
    return 2;
}
