#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/unique_fd.h"

namespace zor {

// Stream sockets in the file system (AF_UNIX). Every socket is close-on-exec; connected and
// accepted ones do not block, so one stuck peer cannot hang the caller's event loop.

// Connects to `path`, waiting at most `timeout` when the listener's queue is full. Invalid fd
// (errno set) when nobody listens there.
[[nodiscard]] UniqueFd ConnectLocalStream(const std::string& path,
                                          std::chrono::milliseconds timeout);

// Listens on `path`, which must not exist; the socket file is readable and writable by this
// user only. Invalid fd (errno set) on failure.
[[nodiscard]] UniqueFd ListenLocalStream(const std::string& path);

// The next waiting connection of a listener; invalid when none waits.
[[nodiscard]] UniqueFd AcceptLocalStream(int listener);

// SO_PEERCRED of a connected socket.
[[nodiscard]] std::optional<uid_t> LocalPeerUid(int fd);

// Writes all of `bytes` or nothing useful: false when the socket took less (a full buffer or a
// peer that has gone); a partly written message leaves the connection unusable.
[[nodiscard]] bool WriteAllOrFail(int fd, std::span<const std::uint8_t> bytes);

enum class LocalReadState { Open, Closed };

// Appends what is waiting on a non-blocking socket to `into`; Closed when the peer has hung up
// or the socket failed.
[[nodiscard]] LocalReadState ReadAvailable(int fd, std::vector<std::uint8_t>& into);

// True when the peer of a connection it never reads from is still there: nothing to read and no
// hang-up.
[[nodiscard]] bool QuietAndOpen(int fd);

}  // namespace zor
