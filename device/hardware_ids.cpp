#include "device/hardware_ids.h"

#include <algorithm>
#include <cstdio>

namespace zor {
namespace {

[[nodiscard]] std::string Format(const char* format, unsigned value) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, format, value);
    return std::string(text, static_cast<std::size_t>(std::max(n, 0)));
}

}  // namespace

std::vector<std::string> BuildHardwareIds(const HardwareIdSource& source) {
    const std::string vidPid =
        "HID\\VID_" + Format("%04X", source.vendorId) + "&PID_" + Format("%04X", source.productId);
    const std::string mi =
        source.interfaceNumber ? "&MI_" + Format("%02X", *source.interfaceNumber) : "";
    // Collection numbers are counted in decimal.
    const std::string col =
        source.collectionIndex ? "&Col" + Format("%02u", *source.collectionIndex) : "";
    const std::string usage =
        "UP:" + Format("%04X", source.usagePage) + "_U:" + Format("%04X", source.usage);

    std::vector<std::string> ids;
    const auto add = [&ids](std::string id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
    };
    if (source.revision) add(vidPid + "&REV_" + Format("%04X", *source.revision) + mi + col);
    add(vidPid + mi + col);
    add(vidPid + mi);
    add(vidPid);
    add("HID\\VID_" + Format("%04X", source.vendorId) + "&" + usage);
    add("HID_DEVICE_" + usage);
    add("HID_DEVICE");
    return ids;
}

}  // namespace zor
