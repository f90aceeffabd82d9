/*
 * Tests how the program finds out whether a udev rule lets the user reach the mouse. The work has
 * three parts: a USB identity is taken from the HID hardware IDs, the rule file is looked up in
 * the rule folders below a root, and its text is checked against that identity. Each part is tried
 * by itself, and the lookup runs in a temporary folder, so rules installed on the machine play no
 * part.
 */
#include "device/udev_rule_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_env.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// The two lines the build writes for an ID naming an interface.
constexpr const char* kInterfaceRule =
    "# Generated from config.ini\n"
    "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"1d57\", ATTRS{idProduct}==\"fa60\", "
    "IMPORT{builtin}=\"usb_id\"\n"
    "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"1d57\", ATTRS{idProduct}==\"fa60\", "
    "ENV{ID_USB_INTERFACE_NUM}==\"01\", TAG+=\"uaccess\"\n";

TEST(UdevRule, GrantsOnlyTheDeviceAndInterfaceItNames) {
    const UsbIdentity mouse{0x1D57, 0xFA60, 1};
    const std::string wholeDevice =
        "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"1D57\", ATTRS{idProduct}==\"FA60\", "
        "TAG+=\"uaccess\"\n";
    struct Case {
        const char* what;
        std::string rule;
        UsbIdentity device;
        bool grants;
    };
    // A rule must name both vendor and product and add the uaccess tag; an interface test narrows
    // it further, and a device without an interface number fails that test. Hex digits match in
    // any case, 1D57 like 1d57. The last text is given with its length of 6, because a plain
    // conversion would stop at the leading zero byte and repeat the empty case.
    const Case cases[] = {
        {"its interface", kInterfaceRule, mouse, true},
        {"another interface", kInterfaceRule, {0x1D57, 0xFA60, 0}, false},
        {"a device without interfaces", kInterfaceRule, {0x1D57, 0xFA60, std::nullopt}, false},
        {"another product", kInterfaceRule, {0x1D57, 0xFA61, 1}, false},
        {"the whole device, any case", wholeDevice, mouse, true},
        {"commented out", "# " + wholeDevice, mouse, false},
        {"no uaccess tag",
         "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"1d57\", "
         "ATTRS{idProduct}==\"fa60\", MODE=\"0600\"\n",
         mouse, false},
        {"an unclosed value",
         "ATTRS{idVendor}==\"1d57\", ATTRS{idProduct}==\"fa60, "
         "TAG+=\"uaccess\"",
         mouse, false},
        {"no product", "ATTRS{idVendor}==\"1d57\", TAG+=\"uaccess\"", mouse, false},
        {"empty", "", mouse, false},
        {"not text", std::string("\0\xff\n\"==", 6), mouse, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RuleGrantsAccess(c.rule, c.device), c.grants) << c.what;
    }
}

TEST(UdevRule, IdentityFromTheHardwareIds) {
    const auto composite = UsbIdentityOf({"HID\\VID_1D57&PID_FA60&REV_0100&MI_01&Col02",
                                          "HID\\VID_1D57&PID_FA60&MI_01", "HID_DEVICE"});
    ASSERT_TRUE(composite);
    EXPECT_EQ(composite->vendorId, 0x1D57);
    EXPECT_EQ(composite->productId, 0xFA60);
    EXPECT_EQ(composite->interfaceNumber, 1);
    const auto single =
        UsbIdentityOf({"HID\\VID_046D&PID_C077&REV_0302", "HID\\VID_046D&PID_C077"});
    ASSERT_TRUE(single);
    // Without an MI_ part the number stays unset and does not become 0, which would name a real
    // interface.
    EXPECT_FALSE(single->interfaceNumber);
    // None of the four holds a complete pair: the first has neither number, the second no product,
    // the third a vendor of three digits, and the fourth an extra character after the four digits.
    EXPECT_FALSE(UsbIdentityOf({"HID_DEVICE_UP:FFA0_U:0001", "HID\\VID_1D57&UP:FFA0_U:0001",
                                "HID\\VID_1D5&PID_FA60", "HID\\VID_1D57X&PID_FA60"}));
}

TEST(UdevRule, AnEarlierFolderHidesALaterOneAndAnUnreadableRuleIsSaidSo) {
    test::TempDir dir;
    const fs::path root = dir.Path();
    EXPECT_FALSE(FindInstalledRule(root, "70-zor.rules"));
    fs::create_directories(root / "lib/udev/rules.d");
    std::ofstream(root / "lib/udev/rules.d/70-zor.rules") << kInterfaceRule;
    auto found = FindInstalledRule(root, "70-zor.rules");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, root / "lib/udev/rules.d/70-zor.rules");
    EXPECT_EQ(found->text, kInterfaceRule);

    // The folder under etc goes before the one under lib, as in udev itself, where a file in /etc
    // replaces one of the same name. The first file found is reported even if it holds nothing but
    // a comment.
    fs::create_directories(root / "etc/udev/rules.d");
    std::ofstream(root / "etc/udev/rules.d/70-zor.rules") << "# emptied by the admin\n";
    found = FindInstalledRule(root, "70-zor.rules");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, root / "etc/udev/rules.d/70-zor.rules");

    // A folder where the file should be is there, but no rule to read.
    fs::create_directories(root / "etc/udev/rules.d/70-zor.rules.d");
    fs::remove(root / "etc/udev/rules.d/70-zor.rules");
    // The name exists but leads to a folder, so the result has no text. A caller can thus tell a
    // rule that cannot be read from a missing one, for which there is no result at all.
    fs::create_directory_symlink(root / "etc/udev/rules.d/70-zor.rules.d",
                                 root / "etc/udev/rules.d/70-zor.rules");
    found = FindInstalledRule(root, "70-zor.rules");
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->text);
}

}  // namespace
}  // namespace zor
