#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zor {

// Messages between the configuration program and the monitor: absolute numbers.
inline constexpr std::uint32_t MSG_SETTINGS_APPLIED = 0x1B7B;
inline constexpr std::uint32_t MSG_CLOSE_CONFIG = 0x1B7C;
inline constexpr std::uint32_t MSG_LANGUAGE_CHANGED = 0x1B7D;
inline constexpr std::uint32_t MSG_SELECT_PROFILE = 0x1B80;
inline constexpr std::uint32_t MSG_DPI_LEVEL_CHANGED = 0x1B82;
inline constexpr std::uint32_t MSG_DEVICE_KEY_EVENT = 0x1D64;

// Reaching the other program's main window by its class name. A missing peer is not an error:
// sends give nullopt and posts false.
class IPeerMessenger {
public:
    virtual ~IPeerMessenger() = default;
    [[nodiscard]] virtual bool FindPeerWindow(const std::string& className) = 0;
    // Waits for the answer (serving this program's own incoming messages meanwhile).
    virtual std::optional<std::intptr_t> SendPeerMessage(const std::string& className,
                                                         std::uint32_t msg, std::uintptr_t wParam,
                                                         std::intptr_t lParam) = 0;
    virtual bool PostPeerMessage(const std::string& className, std::uint32_t msg,
                                 std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

}  // namespace zor
