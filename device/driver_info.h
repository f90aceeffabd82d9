#pragma once

#include <cstdint>
#include <string>

#include "platform/ini_file.h"

namespace zor {

// The filter driver named in config.ini, section "DEVICE".
struct TDriverInfo {
    std::string InfFileName = "usbqrtz00001.inf";
    std::string FileName = "usbqrtz00001.sys";
    std::string ServiceName = "usbqrtz00001";
    std::string ServiceNamex86 = "usbqrtz00001";
    std::string ServiceNamex64 = "usbqrtz00001";
    std::string DeviceName = "usbqrtz00001";
    std::int32_t WHQL = 0;
    std::int32_t X32WHQL = 0;
    std::int32_t UpperFilter = 0;
};

// Missing keys keep the defaults above.
[[nodiscard]] TDriverInfo ReadDriverInfo(const IniFile& config);

}  // namespace zor
