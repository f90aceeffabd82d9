// zorctl: the command-line front end over the profile model.
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/profile_summary.h"
#include "platform/clock.h"
#include "platform/file_settings_store.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "profile/tdm.h"

namespace {

constexpr const char* kUsage =
    "usage: zorctl <command> [options]\n"
    "\n"
    "commands:\n"
    "  show [--json]   print the current profile and the settings of all five profiles\n"
    "  help            print this text\n";

int Show(const std::vector<std::string>& args) {
    bool json = false;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else {
            std::cerr << "zorctl show: unknown option '" << arg << "'\n" << kUsage;
            return 2;
        }
    }
    // Created exactly as the programs create it, so a first start stores the same values.
    const zor::XdgUserFolders folders;
    zor::FileSettingsStore store(folders.SettingsBase());
    const zor::SystemClock clock;
    const zor::IniFile config = zor::IniFile::Load(zor::ProgramFolder() / "config.ini");
    auto dm = std::make_unique<zor::TDM>(zor::TDMServices{store, folders, clock, config});
    const zor::ShowSummary summary = zor::SummarizeProfiles(*dm);
    std::cout << (json ? zor::FormatShowJson(summary) : zor::FormatShowText(summary));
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
    } catch (const std::exception& e) {
        std::cerr << "zorctl: " << e.what() << '\n';
        return 1;
    }
    std::cerr << "zorctl: unknown command '" << command << "'\n" << kUsage;
    return 2;
}
