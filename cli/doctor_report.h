#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_backend.h"
#include "device/hid_backend_factory.h"
#include "device/node_access.h"
#include "device/node_holders.h"
#include "device/udev_rule_check.h"
#include "platform/ini_file.h"

namespace zor {

// What zorctl doctor found wrong first; each has its exit code (DoctorExitCode).
enum class DoctorVerdict {
    Ready,
    NoMouse,
    NoRule,
    RuleMissesMouse,
    NoAccess,
    CannotOpen,
    HeldByOther,
    NoVirtualMouse
};

// Where the system's trees are; tests point them at fakes.
struct DoctorPlaces {
    std::filesystem::path sysfs = "/sys";
    std::filesystem::path proc = "/proc";
    std::filesystem::path root = "/";  // below it the udev rule folders
    // This build's rule, offered for installing when no package installed one (may not exist).
    std::filesystem::path buildRule;
};

// errno of opening a node for reading and writing, 0 when it opened.
using NodeOpener = std::function<int(const std::string& node)>;
[[nodiscard]] int TryOpenNode(const std::string& node);

struct DoctorCollection {
    std::string path;
    std::vector<std::string> hardwareIds;
    bool vendor = false;  // the collection the programs talk to
};

struct DoctorNode {
    std::string node;
    std::optional<NodeAccess> access;
    int accessError = 0;  // errno when `access` is missing
};

struct DoctorReport {
    HidBackendChoice backend;
    std::vector<DoctorCollection> collections;  // every collection of the mouse
    std::vector<DoctorNode> nodes;              // hidraw only
    std::optional<std::string> vendorPath;
    std::string name;  // the kernel's name of the mouse (hidraw), may be empty
    int openError = 0;
    std::optional<UsbIdentity> identity;
    std::optional<InstalledRule> rule;  // hidraw only
    bool ruleMatches = false;
    NodeHolders holders;  // of the vendor node, this process left out
    DoctorVerdict verdict = DoctorVerdict::Ready;
};

// Looks for the mouse as the programs do (the vendor collection, config.ini's device list) and
// at everything that decides whether this user can reach it.
[[nodiscard]] DoctorReport Diagnose(const IniFile& config, IHidBackend& backend,
                                    const DoctorPlaces& places, const NodeOpener& open);

// zor's own programs keep the node open to read the mouse's buttons; that is expected.
[[nodiscard]] bool IsZorProgram(const std::string& processName);

[[nodiscard]] int DoctorExitCode(DoctorVerdict verdict);

}  // namespace zor
