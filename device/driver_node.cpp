#include "device/driver_node.h"

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "device/stop_event.h"
#include "device/win_error.h"
#include "platform/unique_fd.h"

namespace zor {
namespace {

class DevDriverHandle final : public IDriverHandle {
public:
    explicit DevDriverHandle(UniqueFd fd) : fd_(std::move(fd)) {}

    std::uint32_t Transfer(std::uint32_t code, std::span<const std::uint8_t> input,
                           std::span<std::uint8_t> output, std::size_t& bytesReturned) override {
        bytesReturned = 0;
        DriverTransferRequest request{code,
                                      static_cast<std::uint32_t>(input.size()),
                                      static_cast<std::uint32_t>(output.size()),
                                      0,
                                      reinterpret_cast<std::uintptr_t>(input.data()),
                                      reinterpret_cast<std::uintptr_t>(output.data())};
        for (;;) {
            if (cancel_.IsSet()) return kErrorOperationAborted;
            if (::ioctl(fd_.Get(), kDriverTransferIoctl, &request) >= 0) {
                bytesReturned = std::min<std::size_t>(request.bytesReturned, output.size());
                return kErrorSuccess;
            }
            if (errno == EINTR) continue;
            if (errno != EAGAIN) return WinErrorFromErrno(errno);
            // Not answerable yet: the node turns readable when it is.
            pollfd fds[2] = {{fd_.Get(), POLLIN, 0}, {cancel_.Fd(), POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) return WinErrorFromErrno(errno);
            if ((fds[1].revents & POLLIN) != 0) return kErrorOperationAborted;
            if ((fds[0].revents & (POLLHUP | POLLERR)) != 0) return kErrorDeviceNotConnected;
            if ((fds[0].revents & POLLNVAL) != 0) return kErrorInvalidHandle;
        }
    }

    void Cancel() override { cancel_.Set(); }

private:
    UniqueFd fd_;
    StopEvent cancel_;
};

}  // namespace

std::unique_ptr<IDriverHandle> DevDriverNode::Open(const std::string& path, std::uint32_t& error) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        error = WinErrorFromErrno(errno);
        return nullptr;
    }
    error = kErrorSuccess;
    return std::make_unique<DevDriverHandle>(std::move(fd));
}

}  // namespace zor
