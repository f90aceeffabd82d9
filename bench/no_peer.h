/*
 * Answers each peer call at once with failure: false for finding, posting and activating, an empty
 * optional for sending. It keeps no state and ignores its arguments, so code that needs a
 * messenger can run alone without waiting.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/peer_messenger.h"

namespace zor::bench {

// No monitor runs: messages to it go nowhere.
class NoPeer final : public IPeerMessenger {
public:
    bool FindPeerWindow(const std::string&) override { return false; }
    std::optional<std::intptr_t> SendPeerMessage(const std::string&, std::uint32_t, std::uintptr_t,
                                                 std::intptr_t) override {
        return std::nullopt;
    }
    bool PostPeerMessage(const std::string&, std::uint32_t, std::uintptr_t,
                         std::intptr_t) override {
        return false;
    }
    bool ActivatePeer(const std::string&) override { return false; }
};

}  // namespace zor::bench
