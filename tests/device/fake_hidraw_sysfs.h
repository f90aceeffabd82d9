#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_env.h"

namespace zor::test {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A mouse without report IDs: buttons 1..3 and padding, X, Y (3 data bytes).
inline const Bytes kMouse = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x05, 0x09, 0x19, 0x01, 0x29,
                             0x03, 0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02,
                             0x95, 0x01, 0x75, 0x05, 0x81, 0x03, 0x05, 0x01, 0x09, 0x30, 0x09,
                             0x31, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06, 0xC0};

// A keyboard (ID 1) and the vendor collection (feature report 2 of 64 bytes with its ID).
inline const Bytes kKeyboardAndVendor = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x85, 0x01, 0x05,
                                         0x07, 0x19, 0x00, 0x29, 0x65, 0x15, 0x00, 0x25, 0x65,
                                         0x75, 0x08, 0x95, 0x08, 0x81, 0x00, 0xC0,  //
                                         0x06, 0xA0, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x02,
                                         0x09, 0x01, 0x75, 0x08, 0x95, 0x3F, 0xB1, 0x02, 0xC0};

struct UsbPlace {
    std::string device;     // USB device folder, e.g. "1-2"
    std::string interface;  // its interface folder, e.g. "1-2:1.1"
    std::string bInterfaceNumber;
    std::string bNumInterfaces;
    std::string bcdDevice;
};

struct NodeFixture {
    std::string node;
    std::string hidId;  // as in uevent
    std::optional<UsbPlace> usb;
    std::optional<Bytes> descriptor;  // no report_descriptor file when absent
};

inline void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Lays out sysfs as the kernel does: class/hidraw/hidrawN → …/<hid device>/hidraw/hidrawN,
// whose `device` link leads back to the HID device below its USB interface.
inline void BuildSysfs(const fs::path& sys, const std::vector<NodeFixture>& nodes) {
    fs::create_directories(sys / "class" / "hidraw");
    int sequence = 1;
    for (const NodeFixture& n : nodes) {
        fs::path parent = sys / "devices" / "virtual" / "misc" / "uhid";
        if (n.usb) {
            const fs::path usbDevice = sys / "devices" / "pci0000:00" / "usb1" / n.usb->device;
            WriteText(usbDevice / "bNumInterfaces", n.usb->bNumInterfaces);
            WriteText(usbDevice / "bcdDevice", n.usb->bcdDevice);
            parent = usbDevice / n.usb->interface;
            WriteText(parent / "bInterfaceNumber", n.usb->bInterfaceNumber);
        }
        const fs::path hid = parent / (n.hidId.substr(0, 4) + ".000" + std::to_string(sequence++));
        WriteText(hid / "uevent",
                  "DRIVER=hid-generic\nHID_ID=" + n.hidId +
                      "\nHID_NAME=Test Mouse\nHID_PHYS=usb-0000:00:14.0-1/input0\n");
        if (n.descriptor) test::WriteFileBytes(hid / "report_descriptor", *n.descriptor);
        const fs::path nodeDir = hid / "hidraw" / n.node;
        fs::create_directories(nodeDir);
        fs::create_directory_symlink("../..", nodeDir / "device");
        fs::create_directory_symlink(nodeDir, sys / "class" / "hidraw" / n.node);
    }
}

}  // namespace zor::test
