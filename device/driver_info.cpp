#include "device/driver_info.h"

namespace zor {
namespace {

constexpr const char* kSection = "DEVICE";

void ReadText(const IniFile& config, const char* key, std::string& value) {
    value = config.ReadString(kSection, key, value);
}

void ReadNumber(const IniFile& config, const char* key, std::int32_t& value) {
    value = config.ReadInteger(kSection, key, value);
}

}  // namespace

TDriverInfo ReadDriverInfo(const IniFile& config) {
    TDriverInfo info;
    ReadText(config, "InfFileName", info.InfFileName);
    ReadText(config, "FileName", info.FileName);
    ReadText(config, "ServiceName", info.ServiceName);
    ReadText(config, "ServiceNamex86", info.ServiceNamex86);
    ReadText(config, "ServiceNamex64", info.ServiceNamex64);
    ReadText(config, "DeviceName", info.DeviceName);
    ReadNumber(config, "WHQL", info.WHQL);
    ReadNumber(config, "X32WHQL", info.X32WHQL);
    ReadNumber(config, "UpperFilter", info.UpperFilter);
    return info;
}

}  // namespace zor
