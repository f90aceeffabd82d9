#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "profile/shared_types.h"

namespace zor {

// One report buffer: the report ID followed by the report bytes, contiguous, so `raw` is the
// report as it goes to or comes from the device. DATASIZE's meaning depends on the operation.
struct THidReallyData {
    std::array<std::uint8_t, 65536> raw{};  // raw[0] is the report ID
    std::uint32_t DATASIZE = 0;

    [[nodiscard]] std::uint8_t& ReportID() { return raw[0]; }
    [[nodiscard]] std::uint8_t ReportID() const { return raw[0]; }
    [[nodiscard]] std::uint8_t* DATAReally() { return raw.data() + 1; }
    [[nodiscard]] const std::uint8_t* DATAReally() const { return raw.data() + 1; }
};

// One request.
struct THIDDataParam {
    USAGE_AND_PAGE UsageAndPage{};
    std::string DeviceID;  // hardware ID to match; empty or "*" uses the include list
    THidReallyData Data;
    std::uint32_t DeviceHandle = 0;  // out: set while a feature report is written
};

// The two feature-report operations the device protocol needs; TuiHIDData provides them.
class IFeatureReports {
public:
    virtual ~IFeatureReports() = default;
    // Results: 0 on success, else a Windows-style error code.
    [[nodiscard]] virtual std::uint32_t HidFindAndSetFeatureReport(THIDDataParam& request) = 0;
    [[nodiscard]] virtual std::uint32_t HidFindAndGetFeatureReport(THIDDataParam& request) = 0;
};

}  // namespace zor
