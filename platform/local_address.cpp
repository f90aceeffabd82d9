#include "platform/local_address.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace zor {

std::optional<sockaddr_un> LocalAddress(const std::string& path) {
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path ||
        path.find('\0') != std::string::npos) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

}  // namespace zor
