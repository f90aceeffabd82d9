#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/unique_fd.h"

namespace zor {

// A connected local SOCK_SEQPACKET socket, or an invalid fd (errno set) when nobody listens.
[[nodiscard]] UniqueFd ConnectSeqPacket(const std::string& path);
// One whole message; false when the peer is gone.
[[nodiscard]] bool SendPacket(int fd, std::span<const std::uint8_t> message);
// One whole message within `timeout` (negative: wait for ever); nullopt on timeout, error or
// when the peer closed the connection (`closed` tells which).
[[nodiscard]] std::optional<std::vector<std::uint8_t>> ReceivePacket(
    int fd, std::chrono::milliseconds timeout, bool* closed = nullptr);

}  // namespace zor
