#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "device/driver_node.h"

namespace zor {

// Two reader threads taking strict turns on one open driver node, so one read request is
// always outstanding while the previous answer is handled. Answers reach `onData` in the order
// of their requests, on the reader threads. A read that ends with kErrorOperationAborted or
// kErrorDeviceNotConnected ends both readers; any other result counts as an answer, unless
// errors keep coming without one (then the readers end rather than spin).
class DriverReaderPair {
public:
    using DataReceived = std::function<void(std::span<const std::uint8_t> answer)>;
    using Reporter = std::function<void(const std::string& message)>;

    struct ReadRequest {
        std::uint32_t code = 0;
        std::size_t inputLength = 0;   // zero-filled input of the read request
        std::size_t outputLength = 0;  // room for its answer
    };

    // Starts both readers with reader 1's turn. `reporter` receives what `onData` threw.
    DriverReaderPair(std::unique_ptr<IDriverHandle> handle, ReadRequest request,
                     DataReceived onData, Reporter reporter);
    // Stops and joins both readers.
    ~DriverReaderPair();
    DriverReaderPair(const DriverReaderPair&) = delete;
    DriverReaderPair& operator=(const DriverReaderPair&) = delete;

    // Wakes a waiting reader at once, cancels the pending request and joins both readers.
    // Not from inside `onData`.
    void Stop();
    // False once stopped or ended by a read error.
    [[nodiscard]] bool Running() const { return running_.load(); }

private:
    void Read(int reader);
    void EndLocked();

    std::unique_ptr<IDriverHandle> handle_;
    ReadRequest request_;
    DataReceived onData_;
    Reporter reporter_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int turn_ = 0;  // the reader whose turn it is; -1 while a request is outstanding
    bool stopping_ = false;
    std::uint64_t nextRequest_ = 0;
    std::uint64_t delivered_ = 0;  // answers handed out (or skipped as empty) so far
    int consecutiveErrors_ = 0;
    std::atomic<bool> running_{true};
    std::thread readers_[2];
};

}  // namespace zor
