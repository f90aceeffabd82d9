#pragma once

#include <string>

#include "cli/doctor_report.h"

namespace zor {

// The problem in one sentence and the command that fixes it ("" when there is nothing to do).
struct DoctorAdvice {
    std::string problem;
    std::string fix;
};
[[nodiscard]] DoctorAdvice AdviseDoctor(const DoctorReport& report, const DoctorPlaces& places);

[[nodiscard]] std::string FormatDoctorText(const DoctorReport& report, const DoctorPlaces& places);
[[nodiscard]] std::string FormatDoctorJson(const DoctorReport& report, const DoctorPlaces& places);

}  // namespace zor
