/*
 * Listens on a Unix socket in the runtime folder and serves one connection at a time on a thread
 * of its own. The constructor binds and listens before it starts that thread, so a client can
 * connect as soon as construction has succeeded. A frame that decodes is stored under the mutex,
 * handed to the callback and then sent back as an answer. A pipe ends the thread: the destructor
 * writes one byte to it, which wakes the poll, and then joins.
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/folders.h"
#include "platform/qt/peer_frame.h"
#include "platform/unique_fd.h"
#include "profile/shared_names.h"

namespace zor::test {

// This process as the running monitor, as far as zorctl can tell: the monitor's socket, each
// message answered at once and kept. `beforeAnswer` runs on its thread with each message, as
// the monitor's handling does while the sender waits.
class ListeningMonitor {
public:
    // Any failure returns early without a thread and without an exception, so a test should check
    // Listening() before it relies on the socket.
    explicit ListeningMonitor(std::function<void(const PeerFrame&)> beforeAnswer = {})
        : beforeAnswer_(std::move(beforeAnswer)) {
        const std::string path = (ZorRuntimeFolder() / std::string(kMonitorWindowClass)).string();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The terminating zero must fit too, hence >=: with Linux's 108 bytes, a path of 107
        // characters is accepted and one of 108 is not.
        if (path.size() >= sizeof address.sun_path) return;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        listener_ = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        int stop[2] = {-1, -1};
        if (!listener_.Valid() || ::pipe2(stop, O_CLOEXEC) != 0) return;
        stopRead_ = UniqueFd(stop[0]);
        stopWrite_ = UniqueFd(stop[1]);
        if (::bind(listener_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
                0 ||
            ::listen(listener_.Get(), 8) != 0) {
            return;
        }
        thread_ = std::thread([this] { Serve(); });
    }
    ~ListeningMonitor() {
        if (!thread_.joinable()) return;
        (void)::write(stopWrite_.Get(), "x", 1);
        thread_.join();
    }
    ListeningMonitor(const ListeningMonitor&) = delete;
    ListeningMonitor& operator=(const ListeningMonitor&) = delete;

    [[nodiscard]] bool Listening() const { return thread_.joinable(); }
    [[nodiscard]] std::vector<PeerFrame> Received() {
        const std::lock_guard lock(mutex_);
        return received_;
    }
    void Forget() {
        const std::lock_guard lock(mutex_);
        received_.clear();
    }

private:
    void Serve() {
        for (;;) {
            pollfd waits[2] = {{listener_.Get(), POLLIN, 0}, {stopRead_.Get(), POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0) continue;
            // Looked at before the listener, so a connection still waiting doesn't hold up the
            // destructor.
            if (waits[1].revents != 0) return;
            const UniqueFd connection(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (!connection.Valid()) continue;
            PeerFrameBytes bytes{};
            // A probe that only looks for the monitor closes without a frame.
            if (::recv(connection.Get(), bytes.data(), bytes.size(), MSG_WAITALL) !=
                static_cast<ssize_t>(bytes.size())) {
                continue;
            }
            const std::optional<PeerFrame> frame = DecodePeerFrame(bytes);
            if (!frame) continue;
            {
                // Held for the push alone: beforeAnswer runs unlocked and may call Received() or
                // Forget() without a deadlock.
                const std::lock_guard lock(mutex_);
                received_.push_back(*frame);
            }
            if (beforeAnswer_) beforeAnswer_(*frame);
            // The answer repeats the request's other fields; just the kind and lParam change.
            PeerFrame answer = *frame;
            answer.kind = PeerFrameKind::Answer;
            answer.lParam = 0;
            const PeerFrameBytes reply = EncodePeerFrame(answer);
            (void)::send(connection.Get(), reply.data(), reply.size(), MSG_NOSIGNAL);
        }
    }

    std::function<void(const PeerFrame&)> beforeAnswer_;
    UniqueFd listener_;
    UniqueFd stopRead_;
    UniqueFd stopWrite_;
    std::mutex mutex_;
    std::vector<PeerFrame> received_;
    std::thread thread_;
};

}  // namespace zor::test
