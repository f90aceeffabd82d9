/*
 * Checks the diagnosis behind zorctl doctor without a real device or a zorctl process. DoctorTree
 * builds device, process and rule folders in a temporary directory, and its Diagnose runs the real
 * one over them, with a function that returns a chosen errno in place of opening the node. The
 * report then goes through DoctorExitCode, AdviseDoctor and the text and JSON formatters, whose
 * results are compared. ZOR_HID_BACKEND is set in each test because it wins over the
 * configuration.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/doctor_report.h"
#include "cli/doctor_text.h"
#include "cli/exit_codes.h"
#include "device/hidraw_backend.h"
#include "tests/device/fake_hidraw_sysfs.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// Names the product and the interface of the vendor node in DoctorTree: fa60, interface 01.
constexpr const char* kMatchingRule =
    "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"1d57\", ATTRS{idProduct}==\"fa60\", "
    "ENV{ID_USB_INTERFACE_NUM}==\"01\", TAG+=\"uaccess\"\n";
// Differs from the mouse in the product only, fa61 instead of fa60, so it is an installed rule
// that does not cover it.
constexpr const char* kOtherRule =
    "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"1d57\", ATTRS{idProduct}==\"fa61\", "
    "TAG+=\"uaccess\"\n";

// A composite mouse (interface 0 the pointer, interface 1 a keyboard and the vendor collection),
// a second pointer of another maker, their nodes, a proc tree and a root for the rule folders.
class DoctorTree {
public:
    // Without the mouse the other maker's pointer is still there, so "no mouse" means no matching
    // one rather than an empty system.
    explicit DoctorTree(bool withMouse = true) {
        std::vector<test::NodeFixture> nodes = {
            {"hidraw0", "0003:0000046D:0000C077",
             test::UsbPlace{"1-1", "1-1:1.0", "00\n", " 1\n", "0302\n"}, test::kMouse}};
        if (withMouse) {
            nodes.push_back({"hidraw1", "0003:00001D57:0000FA60",
                             test::UsbPlace{"1-2", "1-2:1.0", "00\n", " 2\n", "0100\n"},
                             test::kMouse});
            nodes.push_back({"hidraw2", "0003:00001D57:0000FA60",
                             test::UsbPlace{"1-2", "1-2:1.1", "01\n", " 2\n", "0100\n"},
                             test::kKeyboardAndVendor});
        }
        test::BuildSysfs(dir_.Path() / "sys", nodes);
        fs::create_directories(Dev());
        // Plain empty files stand for the device nodes; whether one can be opened is decided by
        // the openError given to Diagnose.
        for (const auto& n : nodes) test::WriteFileBytes(Dev() / n.node, {});
        fs::create_directories(places.proc);
        fs::create_directories(places.root);
        // Only the path is set here. The file appears when BuildRuleExists is called, so a tree
        // can also play a machine without a build.
        places.buildRule = dir_.Path() / "build" / "70-zor.rules";
    }
    [[nodiscard]] fs::path Dev() const { return dir_.Path() / "dev"; }
    // `folder` must be relative, such as "etc/udev/rules.d": joining an absolute path would
    // replace the root and write into the real system.
    void InstallRule(const std::string& folder, const char* text) const {
        fs::create_directories(places.root / folder);
        std::ofstream(places.root / folder / "70-zor.rules") << text;
    }
    // A process of the fake proc tree with the vendor node open.
    void Holder(int pid, const char* name) const {
        // Follows the layout of Linux's /proc: the open file is a link in the fd folder, and the
        // process name stands in comm with a line end.
        const fs::path process = places.proc / std::to_string(pid);
        fs::create_directories(process / "fd");
        fs::create_symlink(Dev() / "hidraw2", process / "fd" / "5");
        std::ofstream(process / "comm") << name << '\n';
    }
    void BuildRuleExists() const {
        fs::create_directories(places.buildRule.parent_path());
        std::ofstream(places.buildRule) << kMatchingRule;
    }
    // An openError of 0 means the node opens; any other value is the errno of the failed attempt.
    [[nodiscard]] DoctorReport Diagnose(const std::string& configText, int openError) const {
        HidrawBackend backend(dir_.Path() / "sys", Dev());
        // The zor:: is needed: inside the class the plain name would find this method instead of
        // the function under test.
        return zor::Diagnose(IniFile::Parse(configText), backend, places,
                             [=](const std::string&) { return openError; });
    }

private:
    // Must be declared before `places`, whose initializer calls dir_.Path(): members are built in
    // the order of their declaration.
    test::TempDir dir_;

public:
    DoctorPlaces places{dir_.Path() / "sys", dir_.Path() / "proc", dir_.Path() / "root", {}};
};

constexpr const char* kHidraw = "[Transport]\nBackend=hidraw\n";

TEST(ZorctlDoctor, NamesTheFirstProblemWithItsExitCodeAndFix) {
    // An empty value lets the configuration of each row choose the backend, whatever the shell
    // running the tests has set.
    const test::ScopedEnv env("ZOR_HID_BACKEND", "");
    struct Case {
        const char* what;
        bool withMouse;
        const char* config;
        int openError;
        const char* ruleFolder;  // nullptr: no rule installed
        const char* rule;
        std::optional<int> holderPid;
        const char* holderName;
        int exitCode;
        const char* fixHas;
    };
    // EACCES and EPERM both count as refused, and then the installed rule decides: none, one that
    // misses the mouse, or one that matches and still gives no access. ENOENT is a different
    // problem even with a matching rule. The device list row asks for FA61 while the tree has
    // FA60, so it ends like "no mouse" but with other advice. A holder named zormon is no problem,
    // while othertool is.
    const Case cases[] = {
        {"opens", true, kHidraw, 0, nullptr, nullptr, std::nullopt, "", kExitOk, ""},
        {"no mouse", false, kHidraw, 0, nullptr, nullptr, std::nullopt, "", kExitDoctorNoMouse,
         "ZOR_HID_BACKEND=sim"},
        {"the device list names another mouse", true,
         "[IncludeHIDDeviceList]\nid1=HID\\VID_1D57&PID_FA61\n", 0, nullptr, nullptr, std::nullopt,
         "", kExitDoctorNoMouse, "plug the mouse in"},
        {"refused, no rule", true, kHidraw, EACCES, nullptr, nullptr, std::nullopt, "",
         kExitDoctorNoRule, "sudo install -m 644 "},
        {"refused, the rule names another product", true, kHidraw, EACCES, "lib/udev/rules.d",
         kOtherRule, std::nullopt, "", kExitDoctorRuleMissesMouse,
         "udevadm control --reload-rules"},
        {"refused, the rule in /etc names nothing", true, kHidraw, EPERM, "etc/udev/rules.d",
         "# off\n", std::nullopt, "", kExitDoctorRuleMissesMouse, "/etc/udev/rules.d/"},
        {"refused although the rule names it", true, kHidraw, EACCES, "lib/udev/rules.d",
         kMatchingRule, std::nullopt, "", kExitDoctorNoAccess,
         "sudo udevadm control --reload-rules && sudo udevadm trigger --subsystem-match=hidraw"},
        {"node missing", true, kHidraw, ENOENT, "lib/udev/rules.d", kMatchingRule, std::nullopt, "",
         kExitDoctorCannotOpen, "udevadm trigger"},
        {"another tool holds it", true, kHidraw, 0, nullptr, nullptr, 4242, "othertool",
         kExitDoctorHeldByOther, "kill 4242"},
        {"the monitor holds it", true, kHidraw, 0, nullptr, nullptr, 4243, "zormon", kExitOk, ""},
        {"sim chosen, nothing answers", false, "[Transport]\nBackend=sim\n", 0, nullptr, nullptr,
         std::nullopt, "", kExitDoctorNoVirtualMouse, "scripts/run.sh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tree for each row, so no rule or process of an earlier row is left over.
        const DoctorTree tree(c.withMouse);
        // With the build's rule file present, the advice for a missing rule is the install
        // command; the check after the loop covers a tree without it.
        tree.BuildRuleExists();
        if (c.ruleFolder != nullptr) tree.InstallRule(c.ruleFolder, c.rule);
        if (c.holderPid) tree.Holder(*c.holderPid, c.holderName);
        const DoctorReport report = tree.Diagnose(c.config, c.openError);
        EXPECT_EQ(DoctorExitCode(report.verdict), c.exitCode);
        const DoctorAdvice advice = AdviseDoctor(report, tree.places);
        // A problem must be told exactly when the exit code is not kExitOk.
        EXPECT_EQ(advice.problem.empty(), c.exitCode == kExitOk) << advice.problem;
        EXPECT_NE(advice.fix.find(c.fixHas), std::string::npos) << advice.fix;
    }
    // Without a build beside it, the package is what installs the rule.
    const DoctorTree installed;
    EXPECT_EQ(AdviseDoctor(installed.Diagnose(kHidraw, EACCES), installed.places).fix,
              "sudo apt install ./zor_*.deb (the package installs 70-zor.rules)");
}

TEST(ZorctlDoctor, ListsEveryCollectionOfTheMouseWithItsNodes) {
    const test::ScopedEnv env("ZOR_HID_BACKEND", "");
    const DoctorTree tree;
    // Sets the mode outright, so the result does not depend on the umask. 0620 gives the group
    // write without read, which makes a swapped bit show in "rw--w----".
    ASSERT_EQ(::chmod((tree.Dev() / "hidraw2").c_str(), 0620), 0);
    const DoctorReport report = tree.Diagnose(kHidraw, EACCES);
    const std::string dev = tree.Dev().string();
    ASSERT_TRUE(report.vendorPath);
    // The node holds a keyboard and the vendor collection, so its paths carry a number and the
    // vendor one is col02. hidraw1 has a single collection and no number.
    EXPECT_EQ(*report.vendorPath, dev + "/hidraw2#col02");
    std::vector<std::string> paths;
    for (const DoctorCollection& c : report.collections) paths.push_back(c.path);
    // The other maker's pointer (hidraw0) is no part of this mouse.
    EXPECT_EQ(paths, (std::vector<std::string>{dev + "/hidraw1", dev + "/hidraw2#col01",
                                               dev + "/hidraw2#col02"}));
    // Three collections but two nodes, because two of the collections share hidraw2.
    ASSERT_EQ(report.nodes.size(), 2U);
    EXPECT_EQ(report.nodes[1].node, dev + "/hidraw2");
    ASSERT_TRUE(report.nodes[1].access);
    EXPECT_EQ(report.nodes[1].access->mode, 0620U);
    ASSERT_TRUE(report.identity);
    EXPECT_EQ(report.identity->interfaceNumber, 1);

    const std::string text = FormatDoctorText(report, tree.places);
    // The list needs elements of one type, so the two plain literals are wrapped in std::string
    // like the joined ones. Owner and group are looked up at run time, since the files belong to
    // whoever runs the test.
    for (const std::string& line :
         {std::string(
              "backend: hidraw (config.ini [Transport] Backend=hidraw)\nmouse: Test Mouse\n"),
          "vendor collection " + dev +
              "/hidraw2#col02\n  HID\\VID_1D57&PID_FA60&REV_0100&MI_01&Col02\n",
          "node " + dev + "/hidraw2: owner " + UserName(::geteuid()) + ", group " +
              GroupName(::getegid()) + ", mode 0620 (rw--w----)\n",
          "this user cannot open " + dev + "/hidraw2 (Permission denied)\n",
          std::string("udev rule 70-zor.rules: not installed\n")}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
    }

    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(FormatDoctorJson(report, tree.places)))
            .object();
    // The node is refused and no rule is installed, so the JSON carries the same code as the
    // matching row of the table above.
    EXPECT_EQ(json["exit_code"].toInt(), kExitDoctorNoRule);
    // The default of true makes a missing key fail too, instead of passing as false.
    EXPECT_FALSE(json["ready"].toBool(true));
    EXPECT_FALSE(json["can_open"].toBool(true));
    EXPECT_EQ(json["vendor_node"].toString().toStdString(), dev + "/hidraw2");
    EXPECT_EQ(json["collections"].toArray().size(), 3);
    EXPECT_EQ(json["nodes"].toArray()[1].toObject()["mode"].toString(), "0620");
    // The key must be there with the value null; a missing key would be undefined, for which
    // isNull() is false.
    EXPECT_TRUE(json["udev_rule"].isNull());
}

TEST(ZorctlDoctor, TheEnvironmentWinsAndAnUnknownNameIsSaid) {
    // "usb" names no backend, so the configuration's sim is used and the text tells of the ignored
    // name.
    const test::ScopedEnv env("ZOR_HID_BACKEND", "usb");
    const DoctorTree tree(false);
    const std::string text =
        FormatDoctorText(tree.Diagnose("[Transport]\nBackend=sim\n", 0), tree.places);
    EXPECT_NE(text.find("backend: sim (config.ini [Transport] Backend=sim; ZOR_HID_BACKEND=usb "
                        "names no backend)"),
              std::string::npos)
        << text;
    // Takes over from the guard above while both live. Now the name is valid and wins over the
    // configuration, which asks for hidraw.
    const test::ScopedEnv sim("ZOR_HID_BACKEND", "sim");
    EXPECT_NE(FormatDoctorText(tree.Diagnose(kHidraw, 0), tree.places)
                  .find("backend: sim (ZOR_HID_BACKEND=sim)"),
              std::string::npos);
}

}  // namespace
}  // namespace zor
