#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/usb_timing.h"

namespace zor::sim {

// Owns one file descriptor.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    [[nodiscard]] int Get() const noexcept { return fd_; }
    [[nodiscard]] bool Valid() const noexcept { return fd_ >= 0; }
    void Reset() noexcept;

private:
    int fd_ = -1;
};

struct ServerOptions {
    std::string socketPath;
    std::filesystem::path stateFile;  // empty: memory is not kept across runs
    std::filesystem::path wireLog;    // empty: no log
    UsbTiming usbTiming = UsbTiming::kNone;
    bool startUnplugged = false;
};

// zorsim's socket side: one poll() loop on one thread serving every connection.
class Server {
public:
    // Listens on options.socketPath (a stale socket file there is replaced; a live one or any
    // other file is an error) and loads the state file. Throws std::runtime_error.
    explicit Server(ServerOptions options, std::ostream& diagnostics);
    // Saves the state and removes the socket file if it is still the one bound.
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Serves until stopFd becomes readable.
    void Run(int stopFd);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// The control commands, as `zorsim ctl` and --help describe them.
extern const char* const kCtlHelp;

struct CtlOutcome {
    bool delivered = false;  // false: no zorsim answered; `text` says why
    std::uint32_t result = 0;
    std::string text;
};

// Sends control command lines one after another over one connection and collects the replies;
// stops at the first that is not delivered.
[[nodiscard]] std::vector<CtlOutcome> SendCtl(const std::string& socketPath,
                                              std::span<const std::string> commandLines);

}  // namespace zor::sim
