#include "device/udev_rule_check.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

namespace zor {

namespace fs = std::filesystem;

namespace {

// Rule files are a few lines; a larger one is read only this far.
constexpr std::size_t kMaxRuleBytes = 1 << 20;

[[nodiscard]] std::optional<std::uint32_t> Hex(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The hexadecimal digits after `key` in a hardware ID, exactly `width` of them.
[[nodiscard]] std::optional<std::uint32_t> IdPart(std::string_view id, std::string_view key,
                                                  std::size_t width) {
    for (std::size_t at = 0; (at = id.find(key, at)) != std::string_view::npos; ++at) {
        if (at != 0 && id[at - 1] != '\\' && id[at - 1] != '&') continue;
        const std::string_view digits = id.substr(at + key.size(), width);
        if (digits.size() != width) return std::nullopt;
        const std::string_view after = id.substr(at + key.size() + width);
        if (!after.empty() && after[0] != '&') return std::nullopt;
        return Hex(digits);
    }
    return std::nullopt;
}

// The value of `key=="value"` on a rule line.
[[nodiscard]] std::optional<std::string_view> MatchValue(std::string_view line,
                                                         std::string_view key) {
    const auto at = line.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = line.substr(at + key.size());
    if (!rest.starts_with("==\"")) return std::nullopt;
    rest.remove_prefix(3);
    const auto close = rest.find('"');
    if (close == std::string_view::npos) return std::nullopt;
    return rest.substr(0, close);
}

}  // namespace

std::vector<fs::path> UdevRuleFolders(const fs::path& root) {
    return {root / "etc/udev/rules.d", root / "run/udev/rules.d",
            root / "usr/local/lib/udev/rules.d", root / "usr/lib/udev/rules.d",
            root / "lib/udev/rules.d"};
}

std::optional<InstalledRule> FindInstalledRule(const fs::path& root, std::string_view name) {
    for (const fs::path& folder : UdevRuleFolders(root)) {
        const fs::path path = folder / name;
        std::error_code ec;
        if (!fs::exists(path, ec)) continue;
        InstalledRule rule{path, std::nullopt};
        std::ifstream in(path, std::ios::binary);
        if (in && fs::is_regular_file(path, ec)) {
            std::string text(kMaxRuleBytes, '\0');
            in.read(text.data(), static_cast<std::streamsize>(text.size()));
            if (!in.bad()) {
                text.resize(static_cast<std::size_t>(in.gcount()));
                rule.text = std::move(text);
            }
        }
        return rule;
    }
    return std::nullopt;
}

std::optional<UsbIdentity> UsbIdentityOf(const std::vector<std::string>& hardwareIds) {
    std::optional<UsbIdentity> found;
    for (const std::string& id : hardwareIds) {
        if (!id.starts_with("HID\\VID_")) continue;
        const auto vendor = IdPart(id, "VID_", 4);
        const auto product = IdPart(id, "PID_", 4);
        if (!vendor || !product) continue;
        if (!found)
            found = UsbIdentity{static_cast<std::uint16_t>(*vendor),
                                static_cast<std::uint16_t>(*product), std::nullopt};
        if (const auto interface = IdPart(id, "MI_", 2)) {
            found->interfaceNumber = static_cast<std::uint8_t>(*interface);
        }
    }
    return found;
}

bool RuleGrantsAccess(std::string_view ruleText, const UsbIdentity& device) {
    while (!ruleText.empty()) {
        const auto eol = ruleText.find('\n');
        const std::string_view line = ruleText.substr(0, eol);
        ruleText = eol == std::string_view::npos ? std::string_view{} : ruleText.substr(eol + 1);
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        if (line.find("TAG+=\"uaccess\"") == std::string_view::npos) continue;
        const auto vendor = MatchValue(line, "ATTRS{idVendor}");
        const auto product = MatchValue(line, "ATTRS{idProduct}");
        if (!vendor || !product || Hex(*vendor) != device.vendorId ||
            Hex(*product) != device.productId) {
            continue;
        }
        const auto interface = MatchValue(line, "ENV{ID_USB_INTERFACE_NUM}");
        if (!interface) return true;
        if (device.interfaceNumber && Hex(*interface) == *device.interfaceNumber) return true;
    }
    return false;
}

}  // namespace zor
