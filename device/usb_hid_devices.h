#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zor {

// A present USB interface of the HID class, as the driver lists name it.
struct UsbHidDevice {
    std::string name;                      // the interface's sysfs name, "1-2:1.0"
    std::vector<std::string> hardwareIds;  // Windows forms, most specific first
};

// The HID interfaces under `sysfsRoot`/bus/usb/devices with the hardware IDs Windows gives
// them: USB\VID_vvvv&PID_pppp&REV_rrrr[&MI_ii] and USB\VID_vvvv&PID_pppp[&MI_ii] (MI_ only
// for devices with more than one interface). Entries that cannot be read are skipped.
[[nodiscard]] std::vector<UsbHidDevice> EnumerateUsbHidDevices(
    const std::filesystem::path& sysfsRoot);

}  // namespace zor
