#include "device/driver_readers.h"

#include <exception>
#include <vector>

#include "device/win_error.h"

namespace zor {

namespace {

// An error the driver keeps giving at once would make the readers spin; this many in a row
// without an answer end them instead.
constexpr int kMaxConsecutiveErrors = 16;

}  // namespace

DriverReaderPair::DriverReaderPair(std::unique_ptr<IDriverHandle> handle, ReadRequest request,
                                   DataReceived onData, Reporter reporter)
    : handle_(std::move(handle)),
      request_(request),
      onData_(std::move(onData)),
      reporter_(std::move(reporter)) {
    readers_[0] = std::thread([this] { Read(0); });
    try {
        readers_[1] = std::thread([this] { Read(1); });
    } catch (...) {
        Stop();
        throw;
    }
}

DriverReaderPair::~DriverReaderPair() {
    Stop();
}

void DriverReaderPair::Stop() {
    {
        const std::lock_guard lock(mutex_);
        EndLocked();
    }
    changed_.notify_all();
    handle_->Cancel();
    for (std::thread& reader : readers_) {
        if (reader.joinable()) reader.join();
    }
}

void DriverReaderPair::EndLocked() {
    stopping_ = true;
    running_.store(false);
}

void DriverReaderPair::Read(int reader) {
    std::vector<std::uint8_t> input(request_.inputLength);
    std::vector<std::uint8_t> output(request_.outputLength);
    for (;;) {
        std::uint64_t number = 0;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || turn_ == reader; });
            if (stopping_) return;
            turn_ = -1;
            number = nextRequest_++;
        }
        std::fill(input.begin(), input.end(), std::uint8_t{0});
        std::size_t got = 0;
        const std::uint32_t error = handle_->Transfer(request_.code, input, output, got);
        {
            std::unique_lock lock(mutex_);
            consecutiveErrors_ = error == kErrorSuccess ? 0 : consecutiveErrors_ + 1;
            if (error == kErrorOperationAborted || error == kErrorDeviceNotConnected ||
                consecutiveErrors_ >= kMaxConsecutiveErrors) {
                EndLocked();
                lock.unlock();
                changed_.notify_all();
                return;
            }
            if (stopping_) return;
            turn_ = 1 - reader;
            changed_.notify_all();
            // The other reader may already hold the next answer: it waits for this one. An
            // answer in hand is delivered even when the readers end meanwhile.
            changed_.wait(lock, [&] { return delivered_ == number; });
        }
        if (got > 0 && onData_) {
            try {
                onData_(std::span<const std::uint8_t>(output.data(), got));
            } catch (const std::exception& e) {
                if (reporter_) reporter_(e.what());
            } catch (...) {
                if (reporter_) reporter_("unknown exception");
            }
        }
        {
            const std::lock_guard lock(mutex_);
            delivered_ = number + 1;
        }
        changed_.notify_all();
    }
}

}  // namespace zor
