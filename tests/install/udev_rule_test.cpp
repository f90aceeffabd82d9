// The udev rule made from config.ini's hardware IDs: only the listed mice, only their
// configuration interface, never every hidraw node.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_env.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;

// The path is joined from adjacent literals at compile time, so ZOR_SOURCE_DIR has to be defined
// as a quoted string.
constexpr const char* kScript = ZOR_SOURCE_DIR "/assets/desktop/device_files.cmake";

std::string Text(const fs::path& path) {
    const auto bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// The rule's lines without its comments.
std::vector<std::string> RuleLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // A comment is recognised by # in the first column; an indented one would be taken for a
        // rule and fail the checks.
        if (!line.empty() && line.front() != '#') lines.push_back(line);
    }
    return lines;
}

// Every line that could reach a hidraw node names a vendor and a product.
void ExpectNoOpenHidrawLine(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        EXPECT_NE(line.find("SUBSYSTEM==\"hidraw\""), std::string::npos) << line;
        EXPECT_NE(line.find("ATTRS{idVendor}==\""), std::string::npos) << line;
        EXPECT_NE(line.find("ATTRS{idProduct}==\""), std::string::npos) << line;
        EXPECT_EQ(line.find("MODE="), std::string::npos) << "access by uaccess only: " << line;
        // udev reads * in a match value as a wildcard, which would widen a rule beyond the listed
        // devices.
        EXPECT_EQ(line.find('*'), std::string::npos) << line;
    }
}

constexpr const char* kDevice =
    R"(SUBSYSTEM=="hidraw", ATTRS{idVendor}=="1d57", ATTRS{idProduct}=="fa60")";

TEST(UdevRule, BuiltRuleOpensTheShippedMouseInterfaceOnly) {
    const std::vector<std::string> lines =
        RuleLines(Text(fs::path(ZOR_DESKTOP_DIR) / "udev" / "70-zor.rules"));
    // The order of the two lines matters: usb_id sets ID_USB_INTERFACE_NUM, and the second line
    // can compare it only after the first has imported it.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  std::string(kDevice) + R"(, IMPORT{builtin}="usb_id")",
                  std::string(kDevice) + R"(, ENV{ID_USB_INTERFACE_NUM}=="01", TAG+="uaccess")"}));
    ExpectNoOpenHidrawLine(lines);
}

// One config.ini text and the rule lines expected from it, in order.
struct Case {
    const char* name;
    const char* config;
    std::vector<std::string> rules;  // empty: no rule can be made, the build stops
};

TEST(UdevRule, MadeFromTheListTheProgramsRead) {
    const std::string mi01 = R"(, ENV{ID_USB_INTERFACE_NUM}=="01", TAG+="uaccess")";
    const std::string import = R"(, IMPORT{builtin}="usb_id")";
    // An ID without MI_ names no interface, so a single line tags the device and no usb_id import
    // is needed.
    const std::string logitech =
        R"(SUBSYSTEM=="hidraw", ATTRS{idVendor}=="046d", ATTRS{idProduct}=="c077", TAG+="uaccess")";
    // The first text gives vendor 1d57, product fa60 and interface 01, all in lower case whatever
    // the input's; REV_ and Col leave no trace in the rule. With id1 and id3 but no id2, reading
    // ends after id1, so just 046d:c077 remains. Three IDs that differ only in their Col part give
    // one pair of lines, not three.
    const Case cases[] = {
        {"active list, any case, revision skipped",
         "[includehiddevicelist]\r\nID1 = hid\\vid_1d57&pid_fa60&rev_0100&mi_01&col02\r\n",
         {kDevice + import, kDevice + mi01}},
        {"without an interface the whole device",
         "[IncludeHIDDeviceList]\nid1=HID\\VID_046D&PID_C077\n",
         {logitech}},
        {"the active list wins over a commented one",
         "[IncludeHIDDeviceList]\nid1=HID\\VID_046D&PID_C077\n;id2=HID\\VID_1D57&PID_FA60\n",
         {logitech}},
        {"commented list when none is active",
         ";[IncludeHIDDeviceList]\n;id1=HID\\VID_1D57&PID_FA60&MI_01&Col02\n",
         {kDevice + import, kDevice + mi01}},
        {"reading stops at the first gap",
         "[IncludeHIDDeviceList]\nid1=HID\\VID_046D&PID_C077\nid3=HID\\VID_1D57&PID_FA60\n",
         {logitech}},
        {"IDs of one device once",
         "[IncludeHIDDeviceList]\nid1=HID\\VID_1D57&PID_FA60&MI_01&Col01\n"
         "id2=HID\\VID_1D57&PID_FA60&MI_01&Col02\nid3=HID\\VID_1D57&PID_FA60&MI_01\n",
         {kDevice + import, kDevice + mi01}},
        {"usage-only IDs are left out",
         "[IncludeHIDDeviceList]\nid1=HID_DEVICE_UP:FFA0_U:0001\nid2=HID\\VID_046D&PID_C077\n",
         {logitech}},
        {"only IDs udev cannot tell apart",
         "[IncludeHIDDeviceList]\nid1=HID\\VID_1D57&UP:FFA0_U:0001\nid2=HID_DEVICE\n",
         {}},
        {"other sections do not count", "[devicelist]\nid1=HID\\VID_046D&PID_C077\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so that a rule file made by an earlier case cannot be
        // mistaken for this one's.
        const TempDir dir;
        // Written as bytes, so the \r\n of the first case reaches the script unchanged.
        WriteFileBytes(dir.Path() / "config.ini",
                       {c.config, c.config + std::char_traits<char>::length(c.config)});
        const fs::path rule = dir.Path() / "out.rules";
        // The -D definitions have to stand before -P, or cmake does not pass them to the script.
        const FinishedProgram run =
            RunToEnd({ZOR_CMAKE_COMMAND, "-DCONFIG=" + (dir.Path() / "config.ini").string(),
                      "-DRULES=" + rule.string(), "-P", kScript});
        if (c.rules.empty()) {
            // Both are required: the exit code stops the build, and the absent file means no
            // half-made rule can be installed.
            EXPECT_NE(run.exitCode, 0) << run.output;
            EXPECT_FALSE(fs::exists(rule));
            continue;
        }
        // Leaves the whole test, so the cases after a failed one are not run; the trace above
        // tells which case it was.
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<std::string> lines = RuleLines(Text(rule));
        EXPECT_EQ(lines, c.rules);
        ExpectNoOpenHidrawLine(lines);
    }
}

}  // namespace
}  // namespace zor::test
