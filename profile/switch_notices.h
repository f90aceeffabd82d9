#pragma once

#include <string_view>

#include "platform/settings_store.h"

namespace zor {

// Whether zormon shows a desktop notice when the mouse switches its profile or its DPI level;
// both on until the user turns one off.
struct SwitchNotices {
    bool profile = true;
    bool dpi = true;

    friend bool operator==(const SwitchNotices&, const SwitchNotices&) = default;
};

enum class SwitchNoticeKind { Profile, Dpi };

inline constexpr const char* kProfileNoticesValueName = "ProfileNotices";
inline constexpr const char* kDpiNoticesValueName = "DpiNotices";

// Reads both from the profile key; a missing or unreadable value counts as on.
[[nodiscard]] SwitchNotices LoadSwitchNotices(const ISettingsStore& store,
                                              std::string_view keyPath);
// Writes only the value of `kind`; the caller holds the settings lock. Throws RegistryError as
// the store does.
void SaveSwitchNotice(ISettingsStore& store, std::string_view keyPath, SwitchNoticeKind kind,
                      bool on);

}  // namespace zor
