/*
 * Walks the sysfs USB device folder and turns HID-class interface entries into a name plus two
 * Windows-style hardware IDs. Class and interface number come from the interface's own entry;
 * vendor, product, revision and interface count come from the device entry beside it. An entry
 * lacking one of these values is dropped whole, and a folder that cannot be opened gives an empty
 * list.
 */
#include "device/usb_hid_devices.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <system_error>

namespace zor {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kHidInterfaceClass = 0x03;

[[nodiscard]] std::optional<unsigned> ReadHex(const fs::path& path) {
    std::ifstream in(path);
    unsigned value = 0;
    // A file that is missing fails the extraction just as non-hex text does, so both give nullopt.
    // The cap keeps a value within the four digits of an ID field.
    if (!(in >> std::hex >> value) || value > 0xFFFF) return std::nullopt;
    return value;
}

[[nodiscard]] std::string Hex(unsigned value, int digits) {
    char text[8];
    const int n = std::snprintf(text, sizeof text, "%0*X", digits, value);
    return std::string(text, static_cast<std::size_t>(std::max(n, 0)));
}

[[nodiscard]] std::optional<UsbHidDevice> ReadInterface(const fs::path& entry) {
    const std::string name = entry.filename().string();
    const auto colon = name.find(':');
    if (colon == std::string::npos) return std::nullopt;  // a device, not an interface
    if (ReadHex(entry / "bInterfaceClass") != kHidInterfaceClass) return std::nullopt;
    // For "1-2:1.0" this is the sibling entry "1-2".
    const fs::path device = entry.parent_path() / name.substr(0, colon);
    const auto vendor = ReadHex(device / "idVendor");
    const auto product = ReadHex(device / "idProduct");
    const auto revision = ReadHex(device / "bcdDevice");
    const auto interfaces = ReadHex(device / "bNumInterfaces");
    const auto number = ReadHex(entry / "bInterfaceNumber");
    if (!vendor || !product || !revision || !interfaces || !number) return std::nullopt;

    const std::string vidPid = "USB\\VID_" + Hex(*vendor, 4) + "&PID_" + Hex(*product, 4);
    const std::string mi = *interfaces > 1 ? "&MI_" + Hex(*number, 2) : "";
    return UsbHidDevice{name, {vidPid + "&REV_" + Hex(*revision, 4) + mi, vidPid + mi}};
}

}  // namespace

std::vector<UsbHidDevice> EnumerateUsbHidDevices(const fs::path& sysfsRoot) {
    std::vector<UsbHidDevice> found;
    const fs::path devices = sysfsRoot / "bus" / "usb" / "devices";
    std::error_code ec;
    for (auto it = fs::directory_iterator(devices, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (auto device = ReadInterface(it->path())) found.push_back(std::move(*device));
    }
    // Directory order is unspecified, so sorting keeps the result repeatable. The order is
    // textual: "1-10:1.0" comes before "1-2:1.0".
    std::sort(found.begin(), found.end(),
              [](const UsbHidDevice& a, const UsbHidDevice& b) { return a.name < b.name; });
    return found;
}

}  // namespace zor
