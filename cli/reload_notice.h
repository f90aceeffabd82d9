#pragma once

#include <string>
#include <string_view>

#include "platform/peer_messages.h"
#include "platform/peer_messenger.h"
#include "profile/shared_names.h"

namespace zor {

// A running monitor and configuration window reload the stored profiles, as after an apply;
// neither running is no error.
inline void TellPeersToReload(IPeerMessenger& messenger, int activeProfile) {
    for (const std::string_view peer : {kMonitorWindowClass, kConfigWindowClass}) {
        (void)messenger.SendPeerMessage(std::string(peer), MSG_SETTINGS_APPLIED, 1, activeProfile);
    }
}

}  // namespace zor
