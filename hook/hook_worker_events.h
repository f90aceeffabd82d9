#pragma once

#include <condition_variable>
#include <mutex>

namespace zor {

// The worker's stop and data events: manual reset, initially clear, waited on together.
class HookWorkerEvents {
public:
    enum class Signalled { Stop, Data };

    void SetStop();
    void SetData();
    // Blocks without time-out. Stop wins over data; taking the data event clears it, so that
    // one signal leads to one dispatch instead of a busy loop.
    [[nodiscard]] Signalled Wait();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool data_ = false;
};

}  // namespace zor
