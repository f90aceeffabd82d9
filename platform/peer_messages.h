#pragma once

#include <cstdint>

namespace zor {

// Window messages between zorcfg and zormon: absolute numbers, shared by both programs.
inline constexpr std::uint32_t MSG_SETTINGS_APPLIED = 0x1B7B;
// MSG_SETTINGS_APPLIED's wParam: the stored profiles changed (an apply, a DPI level, an import),
// or a profile was selected (a profile button, zorctl select-profile); lParam is the active
// profile either way. Only a selection is a choice of the user the monitor keeps as its base.
inline constexpr std::uintptr_t kSettingsReload = 1;
inline constexpr std::uintptr_t kProfileSelected = 2;
inline constexpr std::uint32_t MSG_CLOSE_CONFIG = 0x1B7C;
inline constexpr std::uint32_t MSG_LANGUAGE_CHANGED = 0x1B7D;
inline constexpr std::uint32_t MSG_SELECT_PROFILE = 0x1B80;
inline constexpr std::uint32_t MSG_DPI_LEVEL_CHANGED = 0x1B82;
inline constexpr std::uint32_t MSG_DEVICE_KEY_EVENT = 0x1D64;
// The rules of a profile per application were changed: read them again.
inline constexpr std::uint32_t MSG_APP_RULES_CHANGED = 0x1B90;

}  // namespace zor
