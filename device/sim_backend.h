#pragma once

#include <string>

#include "device/hid_backend.h"

namespace zor {

// The virtual mouse zorsim, reached over its local socket. Without a listening zorsim there
// is no device.
class SimBackend final : public IHidBackend {
public:
    explicit SimBackend(std::string socketPath) : socketPath_(std::move(socketPath)) {}

    [[nodiscard]] std::vector<HidInterfaceInfo> Enumerate() override;
    [[nodiscard]] std::unique_ptr<IHidDevice> Open(const std::string& path,
                                                   std::uint32_t& error) override;

    [[nodiscard]] const std::string& SocketPath() const { return socketPath_; }

private:
    std::string socketPath_;
};

}  // namespace zor
