#pragma once

#include <sys/un.h>

#include <optional>
#include <string>

namespace zor {

// The address of an AF_UNIX socket file at `path`. nullopt (errno ENAMETOOLONG) when the path is
// empty, holds a NUL or does not fit: the kernel would cut it short or read it as an abstract
// name, and the caller would reach another socket than the one it named.
[[nodiscard]] std::optional<sockaddr_un> LocalAddress(const std::string& path);

}  // namespace zor
