/*
 * Runs blocking work on a second thread while the calling thread keeps turning its event loop, and
 * ends the wait with a call queued back to that thread. RunBesideEventLoop starts one thread for
 * one piece of work. EventLoopTransfers keeps one worker fed by a queue under mutex_: Run queues a
 * Call and turns events until its done flag is set.
 */
#include "config_app/event_loop_transfers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <exception>

#include "device/win_error.h"

namespace zor {

namespace {

// Turns the event loop until `done`. Not with a nested QEventLoop: once the application has been
// asked to quit, its exec() returns at once without running events, and the completion would
// never come.
void TurnEventsUntil(const bool& done, QEventLoop::ProcessEventsFlags flags) {
    while (!done) QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
}

}  // namespace

void RunBesideEventLoop(const std::function<void()>& work) {
    QObject notifier;
    std::exception_ptr failure;
    bool done = false;
    std::jthread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued after a throw as well, or the wait below would never end. The queued event also
        // wakes the loop out of WaitForMoreEvents.
        QMetaObject::invokeMethod(
            &notifier, [&] { done = true; }, Qt::QueuedConnection);
    });
    TurnEventsUntil(done, QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

struct EventLoopTransfers::Call {
    std::function<std::uint32_t()> work;
    std::uint32_t result = 0;
    bool done = false;  // written and read on the UI thread only
};

EventLoopTransfers::EventLoopTransfers(IFeatureReports& target)
    : target_(target), worker_([this](const std::stop_token& stop) { WorkerLoop(stop); }) {}

// worker_ is declared last, so it is destroyed and joined first, while the queue and mutex still
// exist. A transfer in progress is waited for.
EventLoopTransfers::~EventLoopTransfers() {
    worker_.request_stop();
    wake_.notify_all();
}

std::uint32_t EventLoopTransfers::HidFindAndSetFeatureReport(THIDDataParam& request) {
    return Run([this, &request] { return target_.HidFindAndSetFeatureReport(request); });
}

std::uint32_t EventLoopTransfers::HidFindAndGetFeatureReport(THIDDataParam& request) {
    return Run([this, &request] { return target_.HidFindAndGetFeatureReport(request); });
}

int EventLoopTransfers::Pending() const {
    const std::scoped_lock lock(mutex_);
    return pending_;
}

std::uint32_t EventLoopTransfers::Run(std::function<std::uint32_t()> work) {
    // Shared by this frame, the queue and the completion. If a nested Run starts while this one
    // waits, this one returns only after the nested one has, even when its own result came
    // earlier.
    auto call = std::make_shared<Call>();
    call->work = std::move(work);
    {
        const std::scoped_lock lock(mutex_);
        queue_.push_back(call);
        ++pending_;
    }
    wake_.notify_one();
    // The completion is queued to this thread.
    TurnEventsUntil(call->done, QEventLoop::AllEvents);
    return call->result;
}

void EventLoopTransfers::WorkerLoop(const std::stop_token& stop) {
    while (true) {
        std::shared_ptr<Call> call;
        {
            std::unique_lock lock(mutex_);
            // After a stop request the wait returns whether the queue holds anything, so calls
            // still queued are made before the loop ends.
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
            call = queue_.front();
            queue_.pop_front();
        }
        std::uint32_t result = 0;
        try {
            result = call->work();
        } catch (...) {
            // An exception leaving the thread would end the program, so the caller gets an error
            // code instead.
            result = kErrorGenFailure;
        }
        {
            const std::scoped_lock lock(mutex_);
            // Lowered before the completion is queued, so Pending() no longer counts this call
            // once its Run returns.
            --pending_;
        }
        QMetaObject::invokeMethod(
            &notifier_,
            [call, result] {
                call->result = result;
                call->done = true;
            },
            Qt::QueuedConnection);
    }
}

}  // namespace zor
