/*
 * Picks out the HID collection that configures the mouse, and looks up a device's name in the
 * uevent file of its sysfs entry. The two functions are independent and keep no state between
 * calls.
 */
#include "device/mouse_collection.h"

#include <fstream>

#include "device/hardware_id_list.h"
#include "device/hidraw_backend.h"
#include "profile/shared_types.h"

namespace zor {

namespace {
// A name is shown in one line of the window; a longer one is not the kernel's.
constexpr std::size_t kMaxNameLength = 128;
}  // namespace

bool IsConfigurationCollection(const HidInterfaceInfo& info,
                               const std::vector<std::string>& included) {
    return info.collection.usagePage == VENDOR_USAGE_AND_PAGE.UsagePage &&
           info.collection.usage == VENDOR_USAGE_AND_PAGE.Usage &&
           (included.empty() || AnyHardwareIdListed(included, info.hardwareIds));
}

std::string HidrawDeviceName(const std::filesystem::path& sysfsRoot, const std::string& node) {
    // The collection suffix goes first, then the directories: "/dev/hidraw3#col01" becomes
    // "hidraw3".
    const std::string name = std::filesystem::path(HidrawNodeOf(node)).filename().string();
    if (!name.starts_with("hidraw")) return {};
    std::ifstream in(sysfsRoot / "class" / "hidraw" / name / "device" / "uevent");
    std::string line;
    constexpr std::string_view kKey = "HID_NAME=";
    for (int lines = 0; lines < 64 && std::getline(in, line); ++lines) {
        if (!line.starts_with(kKey)) continue;
        std::string value = line.substr(kKey.size());
        for (char& c : value) {
            // The cast matters where char is signed: the bytes of a UTF-8 name from 0x80 up would
            // be negative there and would be blanked as well.
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        }
        if (value.size() > kMaxNameLength) value.resize(kMaxNameLength);
        return value;
    }
    return {};
}

}  // namespace zor
