#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/peer_messages.h"

namespace zor {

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
    // Asks the peer to show its window and bring it to the foreground; true when it did.
    virtual bool ActivatePeer(const std::string& className) = 0;
};

}  // namespace zor
