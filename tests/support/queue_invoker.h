#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/main_thread_invoker.h"

namespace zor::test {

// A main thread the test drives by hand: posted work waits until the test runs it.
class QueueInvoker final : public IMainThreadInvoker {
public:
    void Post(std::function<void()> work) override {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        posted_.notify_all();
    }

    // Runs queued work on the calling thread until `count` items ran or the time is up.
    int RunFor(int count, std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
        int ran = 0;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (ran < count) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex_);
                if (!posted_.wait_until(lock, deadline, [&] { return !queue_.empty(); })) break;
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
            ++ran;
        }
        return ran;
    }

    [[nodiscard]] bool WaitForPosted(
        std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
        std::unique_lock lock(mutex_);
        return posted_.wait_for(lock, limit, [&] { return !queue_.empty(); });
    }

    // Runs what is queued now; returns how many ran.
    int RunPending() {
        std::deque<std::function<void()>> work;
        {
            const std::lock_guard lock(mutex_);
            work.swap(queue_);
        }
        for (auto& item : work) item();
        return static_cast<int>(work.size());
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace zor::test
