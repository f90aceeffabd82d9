#pragma once

#include <cstdint>
#include <string>

namespace zor {

// A HID top-level collection selector: a device interface matches when its collection reports
// the same usage page and usage.
struct USAGE_AND_PAGE {
    std::uint16_t Usage;
    std::uint16_t UsagePage;
};
static_assert(sizeof(USAGE_AND_PAGE) == 4);

// The mouse's configuration collection.
inline constexpr USAGE_AND_PAGE VENDOR_USAGE_AND_PAGE{0x0001, 0xFFA0};

// HID codes of a built-in shortcut: two key usages (or one consumer usage) and the modifier byte.
struct THID_CODE_INFO {
    std::uint16_t nKeyValue1;
    std::uint16_t nKeyValue2;
    std::uint16_t nModifier;
};
static_assert(sizeof(THID_CODE_INFO) == 6);

// Folder and name options read from config.ini.
struct TOptionsFromConfigFile {
    std::string ProfileRegFolder;
    std::string ProfileFolder;
    std::string ProfileNamePrefix;
    std::string ProfileMacroFolder;
};

}  // namespace zor
