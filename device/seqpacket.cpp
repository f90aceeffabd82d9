#include "device/seqpacket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

#include "device/sim_wire.h"
#include "platform/local_address.h"

namespace zor {

UniqueFd ConnectSeqPacket(const std::string& path) {
    const std::optional<sockaddr_un> address = LocalAddress(path);
    if (!address) return {};
    UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) return {};
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        return {};
    }
    return fd;
}

bool SendPacket(int fd, std::span<const std::uint8_t> message) {
    for (;;) {
        const ssize_t sent = ::send(fd, message.data(), message.size(), MSG_NOSIGNAL);
        if (sent >= 0) return static_cast<std::size_t>(sent) == message.size();
        if (errno != EINTR) return false;
    }
}

std::optional<std::vector<std::uint8_t>> ReceivePacket(int fd, std::chrono::milliseconds timeout,
                                                       bool* closed) {
    if (closed != nullptr) *closed = false;
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int ready =
            ::poll(&p, 1, timeout.count() < 0 ? -1 : static_cast<int>(timeout.count()));
        if (ready > 0) break;
        if (ready == 0) return std::nullopt;
        if (errno != EINTR) return std::nullopt;
    }
    std::vector<std::uint8_t> buffer(simwire::kMaxMessage);
    for (;;) {
        const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (got > 0) {
            buffer.resize(static_cast<std::size_t>(got));
            return buffer;
        }
        if (got < 0 && errno == EINTR) continue;
        if (closed != nullptr) *closed = true;
        return std::nullopt;
    }
}

}  // namespace zor
