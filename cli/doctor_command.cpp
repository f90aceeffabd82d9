#include "cli/doctor_command.h"

#include <iostream>

#include "cli/doctor_report.h"
#include "cli/doctor_text.h"
#include "cli/exit_codes.h"
#include "device/hid_backend_factory.h"
#include "platform/folders.h"
#include "platform/ini_file.h"

namespace zor {

int RunDoctor(const std::vector<std::string>& args) {
    bool json = false;
    for (const std::string& arg : args) {
        if (arg != "--json") {
            std::cerr << "zorctl doctor: unknown option '" << arg << "'\n";
            return kExitUsage;
        }
        json = true;
    }
    const IniFile config = IniFile::Load(ProgramFolder() / "config.ini");
    const auto backend = CreateHidBackend(config);
    DoctorPlaces places;
    places.buildRule = ZOR_BUILD_UDEV_RULE;
    const DoctorReport report = Diagnose(config, *backend, places, TryOpenNode);
    std::cout << (json ? FormatDoctorJson(report, places) : FormatDoctorText(report, places));
    return DoctorExitCode(report.verdict);
}

}  // namespace zor
