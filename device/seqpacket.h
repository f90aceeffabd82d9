#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zor {

// An owned file descriptor.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = other.Release();
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    [[nodiscard]] int Get() const { return fd_; }
    [[nodiscard]] bool Valid() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset();

private:
    int fd_ = -1;
};

// A connected local SOCK_SEQPACKET socket, or an invalid fd (errno set) when nobody listens.
[[nodiscard]] UniqueFd ConnectSeqPacket(const std::string& path);
// One whole message; false when the peer is gone.
[[nodiscard]] bool SendPacket(int fd, std::span<const std::uint8_t> message);
// One whole message within `timeout` (negative: wait for ever); nullopt on timeout, error or
// when the peer closed the connection (`closed` tells which).
[[nodiscard]] std::optional<std::vector<std::uint8_t>> ReceivePacket(
    int fd, std::chrono::milliseconds timeout, bool* closed = nullptr);

}  // namespace zor
