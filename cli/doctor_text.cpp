#include "cli/doctor_text.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "cli/json_writer.h"
#include "device/hidraw_backend.h"
#include "ui/access_denied_text.h"

namespace zor {

namespace {

constexpr const char* kReloadRules =
    "sudo udevadm control --reload-rules && sudo udevadm trigger --subsystem-match=hidraw";

[[nodiscard]] std::string BackendName(HidBackendKind kind) {
    return kind == HidBackendKind::Sim ? "sim" : "hidraw";
}

[[nodiscard]] std::string BackendReason(const HidBackendChoice& choice) {
    std::string reason;
    switch (choice.source) {
        case HidBackendSource::Environment:
            reason = "ZOR_HID_BACKEND=" + BackendName(choice.kind);
            break;
        case HidBackendSource::ConfigIni:
            reason = "config.ini [Transport] Backend=" + BackendName(choice.kind);
            break;
        case HidBackendSource::Default:
            reason = "neither ZOR_HID_BACKEND nor config.ini names one";
            break;
    }
    if (!choice.ignoredEnvironment.empty()) {
        reason += "; ZOR_HID_BACKEND=" + choice.ignoredEnvironment + " names no backend";
    }
    if (choice.source != HidBackendSource::Environment && !choice.ignoredConfig.empty()) {
        reason += "; config.ini Backend=" + choice.ignoredConfig + " names no backend";
    }
    return reason;
}

[[nodiscard]] std::string ModeText(mode_t mode) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode));
    return std::string(octal) + " (" + PermissionText((mode >> 6) & 7U) +
           PermissionText((mode >> 3) & 7U) + PermissionText(mode & 7U) + ")";
}

[[nodiscard]] std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFFU);
    return text;
}

[[nodiscard]] std::string IdentityText(const UsbIdentity& id) {
    std::string text = "VID_" + Hex4(id.vendorId) + " PID_" + Hex4(id.productId);
    if (id.interfaceNumber) text += " MI_" + Hex4(*id.interfaceNumber).substr(2);
    return text;
}

[[nodiscard]] std::string InstallRuleCommand(const DoctorPlaces& places) {
    std::error_code ec;
    if (!places.buildRule.empty() && std::filesystem::exists(places.buildRule, ec)) {
        return "sudo install -m 644 " + places.buildRule.string() + " /etc/udev/rules.d/ && " +
               kReloadRules;
    }
    return std::string("sudo apt install ./zor_*.deb (the package installs ") + kUdevRuleFile + ")";
}

[[nodiscard]] std::string RuleText(const DoctorReport& report) {
    if (!report.rule) return "not installed";
    if (!report.rule->text) return report.rule->path.string() + " (cannot be read)";
    return report.rule->path.string() +
           (report.ruleMatches ? " (names this mouse)" : " (does not name this mouse)");
}

}  // namespace

DoctorAdvice AdviseDoctor(const DoctorReport& report, const DoctorPlaces& places) {
    const std::string node = report.vendorPath ? HidrawNodeOf(*report.vendorPath) : "";
    switch (report.verdict) {
        case DoctorVerdict::Ready:
            return {};
        case DoctorVerdict::NoMouse:
            return {
                "No HID device with the mouse's configuration collection is plugged in.",
                "plug the mouse in, or use the virtual mouse: ZOR_HID_BACKEND=sim scripts/run.sh"};
        case DoctorVerdict::NoVirtualMouse:
            return {
                "The sim backend is chosen, but the virtual mouse does not answer.",
                "scripts/run.sh (it starts zorsim), or for the real mouse: unset ZOR_HID_BACKEND"};
        case DoctorVerdict::NoRule:
            return {"This user may not open " + node + " and zor's udev rule is not installed.",
                    InstallRuleCommand(places)};
        case DoctorVerdict::RuleMissesMouse:
            return {"This user may not open " + node + "; the installed rule " +
                        report.rule->path.string() + " does not name this mouse" +
                        (report.identity ? " (" + IdentityText(*report.identity) + ")" : "") + ".",
                    InstallRuleCommand(places)};
        case DoctorVerdict::NoAccess:
            return {"This user may not open " + node +
                        " although the rule names it: udev has not applied it yet, or this user "
                        "is not the one logged in at the machine's seat (the rule gives the "
                        "mouse to that user only).",
                    kReloadRules};
        case DoctorVerdict::CannotOpen:
            return {node + " cannot be opened: " + std::strerror(report.openError) + ".",
                    report.openError == ENOENT ? std::string(kReloadRules)
                                               : std::string("plug the mouse in again")};
        case DoctorVerdict::HeldByOther: {
            std::string names;
            std::string pids;
            for (const NodeHolder& h : report.holders.holders) {
                if (IsZorProgram(h.name)) continue;
                names += (names.empty() ? "" : ", ") + h.name + " (" + std::to_string(h.pid) + ")";
                pids += ' ' + std::to_string(h.pid);
            }
            return {"Another program has " + node +
                        " open and may take the mouse's answers: " + names + ".",
                    "kill" + pids};
        }
    }
    return {};
}

std::string FormatDoctorText(const DoctorReport& report, const DoctorPlaces& places) {
    std::string out = "backend: " + BackendName(report.backend.kind) + " (" +
                      BackendReason(report.backend) + ")\n";
    if (!report.name.empty()) out += "mouse: " + report.name + "\n";
    for (const DoctorCollection& c : report.collections) {
        out += (c.vendor ? "vendor collection " : "collection ") + c.path + "\n";
        for (const std::string& id : c.hardwareIds) out += "  " + id + "\n";
    }
    for (const DoctorNode& n : report.nodes) {
        out += "node " + n.node + ": ";
        if (!n.access) {
            out += std::string("cannot be looked at (") + std::strerror(n.accessError) + ")\n";
            continue;
        }
        out += "owner " + UserName(n.access->owner) + ", group " + GroupName(n.access->group) +
               ", mode " + ModeText(n.access->mode);
        if (n.access->aclDamaged) out += ", ACL unreadable";
        for (const AclEntry& e : n.access->acl) out += ", ACL " + AclEntryText(e);
        out += "\n";
    }
    if (report.vendorPath && report.backend.kind == HidBackendKind::Hidraw) {
        const std::string node = HidrawNodeOf(*report.vendorPath);
        out += "this user " +
               (report.openError == 0
                    ? "can open " + node
                    : "cannot open " + node + " (" + std::strerror(report.openError) + ")") +
               "\n";
        out += "udev rule " + std::string(kUdevRuleFile) + ": " + RuleText(report) + "\n";
        out += "held open by:";
        if (report.holders.holders.empty()) out += " no other process";
        for (const NodeHolder& h : report.holders.holders) {
            out += " " + h.name + " (" + std::to_string(h.pid) + ")";
        }
        if (report.holders.unreadable > 0) {
            out += "; " + std::to_string(report.holders.unreadable) +
                   " processes could not be looked at (other users')";
        }
        out += "\n";
    }
    const DoctorAdvice advice = AdviseDoctor(report, places);
    if (advice.problem.empty()) {
        out += report.backend.kind == HidBackendKind::Sim ? "ready: the virtual mouse answers\n"
                                                          : "ready: the mouse can be used\n";
    } else {
        out += "problem: " + advice.problem + "\nfix: " + advice.fix + "\n";
    }
    return out;
}

std::string FormatDoctorJson(const DoctorReport& report, const DoctorPlaces& places) {
    JsonWriter w;
    w.BeginObject();
    w.Key("backend").Value(BackendName(report.backend.kind));
    w.Key("backend_reason").Value(BackendReason(report.backend));
    w.Key("name").Value(report.name);
    w.Key("collections").BeginArray();
    for (const DoctorCollection& c : report.collections) {
        w.BeginObject().Key("path").Value(c.path).Key("vendor").Value(c.vendor);
        w.Key("hardware_ids").BeginArray();
        for (const std::string& id : c.hardwareIds) w.Value(id);
        w.EndArray().EndObject();
    }
    w.EndArray();
    w.Key("nodes").BeginArray();
    for (const DoctorNode& n : report.nodes) {
        w.BeginObject().Key("node").Value(n.node);
        if (n.access) {
            w.Key("owner").Value(UserName(n.access->owner));
            w.Key("group").Value(GroupName(n.access->group));
            w.Key("mode").Value(ModeText(n.access->mode).substr(0, 4));
            w.Key("acl_readable").Value(!n.access->aclDamaged);
            w.Key("acl").BeginArray();
            for (const AclEntry& e : n.access->acl) w.Value(AclEntryText(e));
            w.EndArray();
        } else {
            w.Key("error").Value(std::strerror(n.accessError));
        }
        w.EndObject();
    }
    w.EndArray();
    w.Key("vendor_node");
    if (report.vendorPath)
        w.Value(HidrawNodeOf(*report.vendorPath));
    else
        w.Null();
    const bool hidraw = report.vendorPath && report.backend.kind == HidBackendKind::Hidraw;
    w.Key("can_open");
    if (hidraw)
        w.Value(report.openError == 0);
    else
        w.Null();
    w.Key("udev_rule");
    if (report.rule)
        w.Value(report.rule->path.string());
    else
        w.Null();
    w.Key("udev_rule_matches").Value(report.ruleMatches);
    w.Key("holders").BeginArray();
    for (const NodeHolder& h : report.holders.holders) {
        w.BeginObject().Key("pid").Value(h.pid).Key("name").Value(h.name).EndObject();
    }
    w.EndArray();
    w.Key("holders_not_looked_at").Value(report.holders.unreadable);
    const DoctorAdvice advice = AdviseDoctor(report, places);
    w.Key("ready").Value(report.verdict == DoctorVerdict::Ready);
    w.Key("exit_code").Value(DoctorExitCode(report.verdict));
    w.Key("problem").Value(advice.problem);
    w.Key("fix").Value(advice.fix);
    w.EndObject();
    return w.Text() + "\n";
}

}  // namespace zor
