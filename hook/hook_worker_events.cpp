#include "hook/hook_worker_events.h"

namespace zor {

void HookWorkerEvents::SetStop() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
}

void HookWorkerEvents::SetData() {
    {
        const std::lock_guard lock(mutex_);
        data_ = true;
    }
    changed_.notify_all();
}

HookWorkerEvents::Signalled HookWorkerEvents::Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stop_ || data_; });
    if (stop_) return Signalled::Stop;
    data_ = false;
    return Signalled::Data;
}

}  // namespace zor
