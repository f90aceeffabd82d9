#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/driver_node.h"
#include "device/win_error.h"

namespace zor::test {

// A scripted driver node: each request takes the next scripted answer, waiting (without a
// timer) until the test scripts one or the handle is cancelled.
class FakeDriverNode final : public IDriverNode {
public:
    struct Answer {
        std::uint32_t error = kErrorSuccess;
        std::vector<std::uint8_t> bytes;
    };
    struct Request {
        std::string path;
        std::uint32_t code = 0;
        std::vector<std::uint8_t> input;
        std::size_t outputLength = 0;
        std::thread::id thread;
    };

    std::unique_ptr<IDriverHandle> Open(const std::string& path, std::uint32_t& error) override {
        const std::lock_guard lock(state_->mutex);
        ++state_->opens;
        error = kErrorSuccess;
        return std::make_unique<Handle>(state_, path);
    }

    void Script(Answer answer) {
        {
            const std::lock_guard lock(state_->mutex);
            state_->answers.push_back(std::move(answer));
        }
        state_->changed.notify_all();
    }
    // Every request with `code` gets `answer` at once, leaving the script alone.
    void SetStandingAnswer(std::uint32_t code, Answer answer) {
        const std::lock_guard lock(state_->mutex);
        state_->standing[code] = std::move(answer);
    }
    [[nodiscard]] int Opens() const {
        const std::lock_guard lock(state_->mutex);
        return state_->opens;
    }
    // How many opened handles were cancelled.
    [[nodiscard]] int Cancels() const {
        const std::lock_guard lock(state_->mutex);
        return state_->cancels;
    }
    [[nodiscard]] std::vector<Request> Requests() const {
        const std::lock_guard lock(state_->mutex);
        return state_->requests;
    }
    // Waits until `count` requests were started (true) or `timeout` passed.
    [[nodiscard]] bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, timeout,
                                        [&] { return state_->requests.size() >= count; });
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        std::deque<Answer> answers;
        std::map<std::uint32_t, Answer> standing;
        std::vector<Request> requests;
        int opens = 0;
        int cancels = 0;
    };

    class Handle final : public IDriverHandle {
    public:
        Handle(std::shared_ptr<State> state, std::string path)
            : state_(std::move(state)), path_(std::move(path)) {}

        std::uint32_t Transfer(std::uint32_t code, std::span<const std::uint8_t> input,
                               std::span<std::uint8_t> output,
                               std::size_t& bytesReturned) override {
            bytesReturned = 0;
            std::unique_lock lock(state_->mutex);
            state_->requests.push_back({path_,
                                        code,
                                        {input.begin(), input.end()},
                                        output.size(),
                                        std::this_thread::get_id()});
            state_->changed.notify_all();
            const auto standing = state_->standing.find(code);
            const bool stands = standing != state_->standing.end();
            state_->changed.wait(lock,
                                 [&] { return stands || cancelled_ || !state_->answers.empty(); });
            if (cancelled_) return kErrorOperationAborted;
            Answer answer = stands ? standing->second : std::move(state_->answers.front());
            if (!stands) state_->answers.pop_front();
            bytesReturned = std::min(answer.bytes.size(), output.size());
            std::copy_n(answer.bytes.begin(), bytesReturned, output.begin());
            return answer.error;
        }

        void Cancel() override {
            {
                const std::lock_guard lock(state_->mutex);
                if (!cancelled_) ++state_->cancels;
                cancelled_ = true;
            }
            state_->changed.notify_all();
        }

    private:
        std::shared_ptr<State> state_;
        std::string path_;
        bool cancelled_ = false;  // guarded by state_->mutex
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace zor::test
