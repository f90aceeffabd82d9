#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

// The folders udev reads rules from below `root`, in the order in which a file of the same name
// in an earlier one hides the later ones.
[[nodiscard]] std::vector<std::filesystem::path> UdevRuleFolders(const std::filesystem::path& root);

struct InstalledRule {
    std::filesystem::path path;
    std::optional<std::string> text;  // nullopt: there, but not readable
};

// The rule file `name` as udev sees it, or nullopt when no folder holds one.
[[nodiscard]] std::optional<InstalledRule> FindInstalledRule(const std::filesystem::path& root,
                                                             std::string_view name);

// What a USB interface's rule can name it by.
struct UsbIdentity {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::optional<std::uint8_t> interfaceNumber;
};

// From hardware IDs of the HID\VID_vvvv&PID_pppp[&MI_ii] forms; nullopt when none names both.
[[nodiscard]] std::optional<UsbIdentity> UsbIdentityOf(const std::vector<std::string>& hardwareIds);

// Whether a rule line gives the seat's user (TAG+="uaccess") this vendor, product and, where the
// line names one, this interface.
[[nodiscard]] bool RuleGrantsAccess(std::string_view ruleText, const UsbIdentity& device);

}  // namespace zor
