#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/qt/peer_channel.h"
#include "platform/qt/qt_text.h"
#include "profile/shared_names.h"

namespace zor::test {

// This process as the configuration program's window, as far as the monitor can tell: records
// what arrives and how often it was brought forward.
class ConfigPeer {
public:
    struct Message {
        std::uint32_t msg;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };

    // `react` runs after a message was recorded, inside the handler (so a send it makes is
    // nested in the monitor's send).
    explicit ConfigPeer(std::function<void(const Message&)> react = {})
        : channel_(ToQString(kConfigWindowClass)), react_(std::move(react)) {
        channel_.SetMessageHandler([this](std::uint32_t m, std::uintptr_t w, std::intptr_t l) {
            received.push_back({m, w, l});
            if (react_) react_(received.back());
            return std::intptr_t{0};
        });
        channel_.SetActivateHandler([this] { ++activations; });
        listening = channel_.Listen();
    }

    bool listening = false;
    std::vector<Message> received;
    int activations = 0;

private:
    PeerChannel channel_;
    std::function<void(const Message&)> react_;
};

}  // namespace zor::test
