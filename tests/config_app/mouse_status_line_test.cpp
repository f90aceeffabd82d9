/*
 * Checks the text, accessible name and "state" property of the mouse line against a fake HID
 * backend and a sysfs tree built in a temporary folder. One test runs a table of configurations
 * and open errors, then unplugs the mouse and refreshes. The other swaps the current dictionary
 * and expects the line to follow by itself.
 */
#include "config_app/mouse_status_line.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <string>

#include "device/win_error.h"
#include "tests/device/fake_hid_backend.h"
#include "tests/device/fake_hidraw_sysfs.h"
#include "tests/support/temp_env.h"
#include "ui/translation.h"

namespace zor {
namespace {

// A pointer collection of the same mouse, which never counts.
test::FakeCollection PointerCollection(const std::string& path) {
    test::FakeCollection c = test::VendorCollection(path);
    c.info.collection.usagePage = 0x01;
    c.info.collection.usage = 0x02;
    return c;
}

TEST(MouseStatusLine, NamesTheMouseItWorksWithAndFollowsUnplugging) {
    const test::ScopedEnv env("ZOR_HID_BACKEND", "");
    test::TempDir dir;
    const auto sys = dir.Path() / "sys";
    test::BuildSysfs(sys, {{"hidraw2", "0003:00001D57:0000FA60",
                            test::UsbPlace{"1-2", "1-2:1.1", "01\n", " 2\n", "0100\n"},
                            test::kKeyboardAndVendor}});
    const IniFile hidraw = IniFile::Parse("[Transport]\nBackend=hidraw\n");
    const IniFile sim = IniFile::Parse("[Transport]\nBackend=sim\n");
    // The tree holds product FA60 and this list names only FA61, so the plugged mouse does not
    // count.
    const IniFile otherMouse =
        IniFile::Parse("[IncludeHIDDeviceList]\nid1=HID\\VID_1D57&PID_FA61\n");
    struct Case {
        const char* what;
        // A reference, so the parsed configurations above must outlive the table.
        const IniFile& config;
        std::uint32_t openError;
        bool pointerOnly;
        const char* state;
        std::string text;
    };
    const Case cases[] = {
        {"the real mouse", hidraw, kErrorSuccess, false, "real",
         "MOUSE: Test Mouse AT /dev/hidraw2"},
        {"the virtual mouse", sim, kErrorSuccess, false, "virtual", "VIRTUAL MOUSE (ZORSIM)"},
        {"refused", hidraw, kErrorAccessDenied, false, "refused",
         "THIS USER MAY NOT OPEN THE MOUSE AT /dev/hidraw2. INSTALL THE UDEV RULE 70-zor.rules AND "
         "PLUG THE MOUSE IN AGAIN."},
        {"gone while opening", hidraw, kErrorDeviceNotConnected, false, "none", "NO MOUSE"},
        {"only its pointer", hidraw, kErrorSuccess, true, "none", "NO MOUSE"},
        {"config.ini lists another", otherMouse, kErrorSuccess, false, "none", "NO MOUSE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakeHidBackend backend;
        // The pointer collection is put first, so a line that simply took the first collection
        // would fail. The expected text also drops the path's suffix: /dev/hidraw2#col02 is shown
        // as /dev/hidraw2.
        backend.collections.push_back(PointerCollection("/dev/hidraw2#col01"));
        if (!c.pointerOnly) {
            backend.collections.push_back(test::VendorCollection("/dev/hidraw2#col02"));
            backend.collections.back().openError = c.openError;
        }
        // The line is built after the backend is filled, because its text is checked straight from
        // the constructor, without a Refresh.
        MouseStatusLine line(backend, c.config, nullptr, sys);
        EXPECT_EQ(line.text().toStdString(), c.text);
        EXPECT_EQ(line.accessibleName(), line.text());
        EXPECT_EQ(line.property("state").toString().toStdString(), c.state);

        // This holds for the virtual mouse too: its line also turns to NO MOUSE when the backend
        // is unplugged.
        backend.Unplug();
        line.Refresh();
        EXPECT_EQ(line.text().toStdString(), "NO MOUSE");
        EXPECT_EQ(line.accessibleName().toStdString(), "NO MOUSE");
        EXPECT_EQ(line.property("state").toString().toStdString(), "none");
    }
}

TEST(MouseStatusLine, FollowsTheLanguage) {
    const test::ScopedEnv env("ZOR_HID_BACKEND", "");
    test::FakeHidBackend backend;
    backend.collections.push_back(test::VendorCollection("/dev/hidraw7"));
    const IniFile hidraw = IniFile::Parse("[Transport]\nBackend=hidraw\n");
    // With no sysfs tree to read a name from, the line shows "?" in its place.
    MouseStatusLine line(backend, hidraw, nullptr, "/nonexistent-sys");
    EXPECT_EQ(line.text().toStdString(), "MOUSE: ? AT /dev/hidraw7");
    // The part before "=" is the English text and the part after it the translation. %1 becomes
    // "?" and %2 the device path, giving "MAUS: ? AN /dev/hidraw7". No Refresh is called here.
    MakeDictionaryCurrent({QStringLiteral("MOUSE: %1 AT %2=MAUS: %1 AN %2")});
    EXPECT_EQ(line.text().toStdString(), "MAUS: ? AN /dev/hidraw7");
    EXPECT_EQ(line.accessibleName(), line.text());
    DropCurrentDictionary();
    EXPECT_EQ(line.text().toStdString(), "MOUSE: ? AT /dev/hidraw7");
}

}  // namespace
}  // namespace zor
