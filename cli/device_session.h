#pragma once

#include <memory>

#include "cli/device_commands.h"
#include "cli/session.h"
#include "device/tui_hid_data.h"
#include "platform/qt/qt_peer_messenger.h"

namespace zor {

// The pieces every device command needs, in the order they must be torn down.
struct DeviceSession {
    explicit DeviceSession(const HidBackendMaker& makeBackend = CreateHidBackend,
                           StoreUse use = StoreUse::ReadWrite)
        : session(use), backend(makeBackend(session.config)) {}
    Session session;
    std::unique_ptr<IHidBackend> backend;
    TuiHIDData hid{*backend, session.config, nullptr};
    QtPeerMessenger messenger;
};

}  // namespace zor
