#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "device/hid_backend.h"

namespace zor {

// The collection the programs configure the mouse through: the vendor usage, and one of
// `included`'s hardware IDs when config.ini lists any.
[[nodiscard]] bool IsConfigurationCollection(const HidInterfaceInfo& info,
                                             const std::vector<std::string>& included);

// The device's name as the kernel has it (HID_NAME of the node's HID device), "" when sysfs
// does not tell.
[[nodiscard]] std::string HidrawDeviceName(const std::filesystem::path& sysfsRoot,
                                           const std::string& node);

}  // namespace zor
