#include "sim/sim_descriptors.h"

namespace zor::sim {

namespace {

// Boot-mouse layout: byte 0 buttons, bytes 1..3 X, Y, wheel.
constexpr std::uint8_t kMouseDescriptor[] = {
    0x05, 0x01,  // Usage Page (Generic Desktop)
    0x09, 0x02,  // Usage (Mouse)
    0xA1, 0x01,  // Collection (Application)
    0x09, 0x01,  //   Usage (Pointer)
    0xA1, 0x00,  //   Collection (Physical)
    0x05, 0x09,  //     Usage Page (Button)
    0x19, 0x01,  //     Usage Minimum (1)
    0x29, 0x03,  //     Usage Maximum (3)
    0x15, 0x00,  //     Logical Minimum (0)
    0x25, 0x01,  //     Logical Maximum (1)
    0x95, 0x03,  //     Report Count (3)
    0x75, 0x01,  //     Report Size (1)
    0x81, 0x02,  //     Input (Data,Var,Abs)
    0x95, 0x01,  //     Report Count (1)
    0x75, 0x05,  //     Report Size (5)
    0x81, 0x01,  //     Input (Const): pads the buttons to a byte
    0x05, 0x01,  //     Usage Page (Generic Desktop)
    0x09, 0x30,  //     Usage (X)
    0x09, 0x31,  //     Usage (Y)
    0x09, 0x38,  //     Usage (Wheel)
    0x15, 0x81,  //     Logical Minimum (-127)
    0x25, 0x7F,  //     Logical Maximum (127)
    0x75, 0x08,  //     Report Size (8)
    0x95, 0x03,  //     Report Count (3)
    0x81, 0x06,  //     Input (Data,Var,Rel)
    0xC0,        //   End Collection
    0xC0,        // End Collection
};

// The keyboard collection comes first so that a host which takes the first collection of the
// interface instead of matching the vendor usage is caught.
constexpr std::uint8_t kVendorDescriptor[] = {
    0x05, 0x01,        // Usage Page (Generic Desktop)
    0x09, 0x06,        // Usage (Keyboard)
    0xA1, 0x01,        // Collection (Application)
    0x85, 0x01,        //   Report ID (1)
    0x05, 0x07,        //   Usage Page (Keyboard/Keypad)
    0x19, 0xE0,        //   Usage Minimum (Left Control)
    0x29, 0xE7,        //   Usage Maximum (Right GUI)
    0x15, 0x00,        //   Logical Minimum (0)
    0x25, 0x01,        //   Logical Maximum (1)
    0x75, 0x01,        //   Report Size (1)
    0x95, 0x08,        //   Report Count (8)
    0x81, 0x02,        //   Input (Data,Var,Abs): modifier bits
    0x95, 0x01,        //   Report Count (1)
    0x75, 0x08,        //   Report Size (8)
    0x81, 0x01,        //   Input (Const): reserved byte
    0x05, 0x08,        //   Usage Page (LEDs)
    0x19, 0x01,        //   Usage Minimum (Num Lock)
    0x29, 0x05,        //   Usage Maximum (Kana)
    0x95, 0x05,        //   Report Count (5)
    0x75, 0x01,        //   Report Size (1)
    0x91, 0x02,        //   Output (Data,Var,Abs): LED bits
    0x95, 0x01,        //   Report Count (1)
    0x75, 0x03,        //   Report Size (3)
    0x91, 0x01,        //   Output (Const): pads the LEDs to a byte
    0x05, 0x07,        //   Usage Page (Keyboard/Keypad)
    0x19, 0x00,        //   Usage Minimum (0)
    0x29, 0x65,        //   Usage Maximum (Application)
    0x15, 0x00,        //   Logical Minimum (0)
    0x25, 0x65,        //   Logical Maximum (101)
    0x95, 0x06,        //   Report Count (6)
    0x75, 0x08,        //   Report Size (8)
    0x81, 0x00,        //   Input (Data,Array,Abs): six key slots
    0xC0,              // End Collection
    0x06, 0xA0, 0xFF,  // Usage Page (Vendor 0xFFA0)
    0x09, 0x01,        // Usage (1)
    0xA1, 0x01,        // Collection (Application)
    0x15, 0x00,        //   Logical Minimum (0)
    0x26, 0xFF, 0x00,  //   Logical Maximum (255)
    0x75, 0x08,        //   Report Size (8)
    0x85, 0x02,        //   Report ID (2)
    0x95, 0x0F,        //   Report Count (15)
    0x09, 0x01,        //   Usage (1)
    0xB1, 0x02,        //   Feature (Data,Var,Abs): 16 bytes with the ID
    0x85, 0x03,        //   Report ID (3)
    0x95, 0x3F,        //   Report Count (63)
    0x09, 0x01,        //   Usage (1)
    0xB1, 0x02,        //   Feature (Data,Var,Abs): 64 bytes with the ID
    0x85, 0x04,        //   Report ID (4)
    0x96, 0xFF, 0x03,  //   Report Count (1023)
    0x09, 0x01,        //   Usage (1)
    0xB1, 0x02,        //   Feature (Data,Var,Abs): 1024 bytes with the ID
    0x85, 0x05,        //   Report ID (5)
    0x96, 0xFF, 0x07,  //   Report Count (2047)
    0x09, 0x01,        //   Usage (1)
    0xB1, 0x02,        //   Feature (Data,Var,Abs): 2048 bytes with the ID
    0x85, 0x06,        //   Report ID (6)
    0x96, 0xFF, 0x0F,  //   Report Count (4095)
    0x09, 0x01,        //   Usage (1)
    0xB1, 0x02,        //   Feature (Data,Var,Abs): 4096 bytes with the ID
    0x85, 0x07,        //   Report ID (7)
    0x95, 0x07,        //   Report Count (7)
    0x09, 0x01,        //   Usage (1)
    0x81, 0x02,        //   Input (Data,Var,Abs): microphone mute mask
    0x85, 0x08,        //   Report ID (8)
    0x95, 0x07,        //   Report Count (7)
    0x09, 0x01,        //   Usage (1)
    0x81, 0x02,        //   Input (Data,Var,Abs): profile or DPI switched
    0xC0,              // End Collection
};

}  // namespace

std::span<const std::uint8_t> MouseReportDescriptor() {
    return kMouseDescriptor;
}

std::span<const std::uint8_t> VendorReportDescriptor() {
    return kVendorDescriptor;
}

}  // namespace zor::sim
