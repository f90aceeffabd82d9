/*
 * Declares the adapter through which callers holding an IPeerMessenger reach the peer channel
 * functions.
 */
#pragma once

#include "platform/peer_messenger.h"

namespace zor {

// The peer channel behind the messenger interface the core code uses.
class QtPeerMessenger final : public IPeerMessenger {
public:
    [[nodiscard]] bool FindPeerWindow(const std::string& className) override;
    // Runs a nested event loop while it waits, so the caller's own handlers may run before it
    // returns.
    std::optional<std::intptr_t> SendPeerMessage(const std::string& className, std::uint32_t msg,
                                                 std::uintptr_t wParam,
                                                 std::intptr_t lParam) override;
    bool PostPeerMessage(const std::string& className, std::uint32_t msg, std::uintptr_t wParam,
                         std::intptr_t lParam) override;
    // False also when the peer answers but has no activate handler set.
    bool ActivatePeer(const std::string& className) override;
};

}  // namespace zor
