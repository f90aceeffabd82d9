#include "device/write_session.h"

#include "device/device_commands.h"
#include "device/device_protocol.h"

namespace zor {

WriteSession::WriteSession(IFeatureReports& hid)
    : hid_(hid), opened_(SendWriteSessionCommand(hid, kSessionBegin)) {}

WriteSession::~WriteSession() {
    try {
        (void)Close();
    } catch (...) {
        // Already leaving on a failure, which the caller reports.
    }
}

std::uint32_t WriteSession::Close() {
    if (closed_) return 0;
    closed_ = true;
    return SendWriteSessionCommand(hid_, kSessionEnd);
}

}  // namespace zor
