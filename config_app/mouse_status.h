#pragma once

#include <filesystem>
#include <string>

#include "device/hid_backend.h"
#include "platform/ini_file.h"

namespace zor {

// Which mouse the window works with.
enum class MouseStatusKind { None, Virtual, Real, Refused };

struct MouseStatus {
    MouseStatusKind kind = MouseStatusKind::None;
    std::string node;  // Real and Refused: the vendor node
    std::string name;  // Real: the kernel's name of the device, may be empty
    friend bool operator==(const MouseStatus&, const MouseStatus&) = default;
};

// Looks for the configuration collection as an apply would, opening it once.
[[nodiscard]] MouseStatus FindMouseStatus(IHidBackend& backend, const IniFile& config,
                                          const std::filesystem::path& sysfsRoot = "/sys");

}  // namespace zor
