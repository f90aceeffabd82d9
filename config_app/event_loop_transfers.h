#pragma once

#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "device/hid_data_types.h"

namespace zor {

// Runs `work` on a thread of its own while the calling (UI) thread keeps its event loop turning
// for everything but user input, so the window repaints and its timers run; user input waits
// until `work` is done, so no handler touches what `work` uses. Rethrows what `work` threw.
void RunBesideEventLoop(const std::function<void()>& work);

// Feature-report transfers made on a worker thread while the calling (UI) thread keeps running
// its event loop, so the window repaints and answers input during a long device write. Calls
// are made one at a time in the order they were issued; a call issued from a nested event loop
// waits behind the one in progress. Use from the UI thread only.
class EventLoopTransfers final : public IFeatureReports {
public:
    explicit EventLoopTransfers(IFeatureReports& target);
    ~EventLoopTransfers() override;
    EventLoopTransfers(const EventLoopTransfers&) = delete;
    EventLoopTransfers& operator=(const EventLoopTransfers&) = delete;

    [[nodiscard]] std::uint32_t HidFindAndSetFeatureReport(THIDDataParam& request) override;
    [[nodiscard]] std::uint32_t HidFindAndGetFeatureReport(THIDDataParam& request) override;

    // Transfers waiting or in progress (diagnostics and tests).
    [[nodiscard]] int Pending() const;

private:
    struct Call;
    std::uint32_t Run(std::function<std::uint32_t()> work);
    void WorkerLoop(const std::stop_token& stop);

    IFeatureReports& target_;
    QObject notifier_;  // lives on the UI thread: completions are queued to it
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::shared_ptr<Call>> queue_;
    int pending_ = 0;
    std::jthread worker_;
};

}  // namespace zor
