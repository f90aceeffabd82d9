#include "cli/doctor_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cli/exit_codes.h"
#include "device/hidraw_backend.h"
#include "device/mouse_collection.h"
#include "device/tui_hid_data.h"
#include "ui/access_denied_text.h"

namespace zor {

namespace {

// The vendor and product part ("HID\VID_vvvv&PID_pppp") two collections of one mouse share.
[[nodiscard]] std::string DeviceKey(const std::vector<std::string>& hardwareIds) {
    for (const std::string& id : hardwareIds) {
        if (id.starts_with("HID\\VID_") && id.find("&PID_") == 12) return id.substr(0, 21);
    }
    return {};
}

void LookAtNodes(DoctorReport& report, const DoctorPlaces& places, const NodeOpener& open) {
    for (const DoctorCollection& c : report.collections) {
        const std::string node = HidrawNodeOf(c.path);
        if (std::any_of(report.nodes.begin(), report.nodes.end(),
                        [&](const DoctorNode& n) { return n.node == node; })) {
            continue;
        }
        DoctorNode entry{node, std::nullopt, 0};
        entry.access = ReadNodeAccess(node, entry.accessError);
        report.nodes.push_back(std::move(entry));
    }
    const std::string vendorNode = HidrawNodeOf(*report.vendorPath);
    report.name = HidrawDeviceName(places.sysfs, vendorNode);
    report.openError = open(vendorNode);
    report.rule = FindInstalledRule(places.root, kUdevRuleFile);
    report.ruleMatches = report.rule && report.rule->text && report.identity &&
                         RuleGrantsAccess(*report.rule->text, *report.identity);
    report.holders = FindNodeHolders(places.proc, vendorNode);
    const int self = static_cast<int>(::getpid());
    std::erase_if(report.holders.holders, [&](const NodeHolder& h) { return h.pid == self; });

    if (report.openError == EACCES || report.openError == EPERM) {
        report.verdict = !report.rule          ? DoctorVerdict::NoRule
                         : !report.ruleMatches ? DoctorVerdict::RuleMissesMouse
                                               : DoctorVerdict::NoAccess;
    } else if (report.openError != 0) {
        report.verdict = DoctorVerdict::CannotOpen;
    } else if (std::any_of(report.holders.holders.begin(), report.holders.holders.end(),
                           [](const NodeHolder& h) { return !IsZorProgram(h.name); })) {
        report.verdict = DoctorVerdict::HeldByOther;
    }
}

}  // namespace

bool IsZorProgram(const std::string& name) {
    return name == "zormon" || name == "zorcfg" || name == "zorctl";
}

int TryOpenNode(const std::string& node) {
    const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

DoctorReport Diagnose(const IniFile& config, IHidBackend& backend, const DoctorPlaces& places,
                      const NodeOpener& open) {
    DoctorReport report;
    report.backend = ChooseHidBackend(config);
    const std::vector<std::string> included = ReadIncludeHidDeviceList(config);
    const std::vector<HidInterfaceInfo> all = backend.Enumerate();
    std::vector<std::string> mouseKeys;
    for (const HidInterfaceInfo& info : all) {
        if (!IsConfigurationCollection(info, included)) continue;
        if (!report.vendorPath) {
            report.vendorPath = info.path;
            report.identity = UsbIdentityOf(info.hardwareIds);
        }
        mouseKeys.push_back(DeviceKey(info.hardwareIds));
    }
    for (const HidInterfaceInfo& info : all) {
        const std::string key = DeviceKey(info.hardwareIds);
        const bool isVendor = report.vendorPath && info.path == *report.vendorPath;
        if (!isVendor && (key.empty() ||
                          std::find(mouseKeys.begin(), mouseKeys.end(), key) == mouseKeys.end())) {
            continue;
        }
        report.collections.push_back({info.path, info.hardwareIds, isVendor});
    }

    const bool sim = report.backend.kind == HidBackendKind::Sim;
    if (!report.vendorPath) {
        report.verdict = sim ? DoctorVerdict::NoVirtualMouse : DoctorVerdict::NoMouse;
        return report;
    }
    if (sim) {
        std::uint32_t error = 0;
        if (!backend.Open(*report.vendorPath, error))
            report.verdict = DoctorVerdict::NoVirtualMouse;
        return report;
    }
    LookAtNodes(report, places, open);
    return report;
}

int DoctorExitCode(DoctorVerdict verdict) {
    switch (verdict) {
        case DoctorVerdict::Ready:
            return kExitOk;
        case DoctorVerdict::NoMouse:
            return kExitDoctorNoMouse;
        case DoctorVerdict::NoRule:
            return kExitDoctorNoRule;
        case DoctorVerdict::RuleMissesMouse:
            return kExitDoctorRuleMissesMouse;
        case DoctorVerdict::NoAccess:
            return kExitDoctorNoAccess;
        case DoctorVerdict::CannotOpen:
            return kExitDoctorCannotOpen;
        case DoctorVerdict::HeldByOther:
            return kExitDoctorHeldByOther;
        case DoctorVerdict::NoVirtualMouse:
            return kExitDoctorNoVirtualMouse;
    }
    return kExitFailed;
}

}  // namespace zor
