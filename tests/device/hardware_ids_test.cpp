/*
 * Checks the list of Windows-style hardware IDs built from a device's numbers. Each row pairs a
 * source with its whole expected list, ordered from the most specific ID down to the bare
 * HID_DEVICE, and one loop compares them.
 */
#include "device/hardware_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zor {
namespace {

TEST(HardwareIds, WindowsFormsForEachKindOfDevice) {
    struct Case {
        const char* name;
        HardwareIdSource source;
        std::vector<std::string> expected;
    };
    // A missing value drops its part, and IDs that would then repeat are left out: with neither
    // interface nor collection, the seven IDs of the first row shrink to five. Numbers are
    // upper-case hex with leading zeros, except the collection, which is decimal: interface 0x0A
    // gives MI_0A, but collection 11 gives Col11.
    const Case cases[] = {
        {"composite interface, several collections",
         {0x1D57, 0xFA60, 0x0100, 0x01, 2U, 0xFFA0, 0x0001},
         {"HID\\VID_1D57&PID_FA60&REV_0100&MI_01&Col02", "HID\\VID_1D57&PID_FA60&MI_01&Col02",
          "HID\\VID_1D57&PID_FA60&MI_01", "HID\\VID_1D57&PID_FA60", "HID\\VID_1D57&UP:FFA0_U:0001",
          "HID_DEVICE_UP:FFA0_U:0001", "HID_DEVICE"}},
        {"composite interface, one collection",
         {0x1D57, 0xFA60, 0x0100, 0x00, std::nullopt, 0x0001, 0x0002},
         {"HID\\VID_1D57&PID_FA60&REV_0100&MI_00", "HID\\VID_1D57&PID_FA60&MI_00",
          "HID\\VID_1D57&PID_FA60", "HID\\VID_1D57&UP:0001_U:0002", "HID_DEVICE_UP:0001_U:0002",
          "HID_DEVICE"}},
        {"single interface, several collections",
         {0x046d, 0xc52b, 0x12ab, std::nullopt, 11U, 0x000C, 0x0001},
         {"HID\\VID_046D&PID_C52B&REV_12AB&Col11", "HID\\VID_046D&PID_C52B&Col11",
          "HID\\VID_046D&PID_C52B", "HID\\VID_046D&UP:000C_U:0001", "HID_DEVICE_UP:000C_U:0001",
          "HID_DEVICE"}},
        {"single interface, one collection",
         {0x0001, 0x0A0B, 0x0000, std::nullopt, std::nullopt, 0x0001, 0x0006},
         {"HID\\VID_0001&PID_0A0B&REV_0000", "HID\\VID_0001&PID_0A0B",
          "HID\\VID_0001&UP:0001_U:0006", "HID_DEVICE_UP:0001_U:0006", "HID_DEVICE"}},
        {"no revision (not on USB)",
         {0x1D57, 0xFA60, std::nullopt, 0x0A, 1U, 0xFFA0, 0x0001},
         {"HID\\VID_1D57&PID_FA60&MI_0A&Col01", "HID\\VID_1D57&PID_FA60&MI_0A",
          "HID\\VID_1D57&PID_FA60", "HID\\VID_1D57&UP:FFA0_U:0001", "HID_DEVICE_UP:FFA0_U:0001",
          "HID_DEVICE"}},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildHardwareIds(c.source), c.expected) << c.name;
}

}  // namespace
}  // namespace zor
