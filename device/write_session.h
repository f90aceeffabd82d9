#pragma once

#include <cstdint>

#include "device/hid_data_types.h"

namespace zor {

// The mouse's write session, open from construction until Close() or destruction, so that no way
// out of an apply (a failed transfer, a limit, an exception) leaves the mouse in it.
class WriteSession {
public:
    explicit WriteSession(IFeatureReports& hid);
    ~WriteSession();
    WriteSession(const WriteSession&) = delete;
    WriteSession& operator=(const WriteSession&) = delete;

    // The result of the opening command (0 or the transport's error code).
    [[nodiscard]] std::uint32_t Opened() const { return opened_; }
    // The result of the closing command; 0 when it was closed before.
    [[nodiscard]] std::uint32_t Close();

private:
    IFeatureReports& hid_;
    std::uint32_t opened_;
    bool closed_ = false;
};

}  // namespace zor
