/*
 * Runs hand-overs on one worker thread fed through a single-value slot. Post fills the slot under
 * the mutex and wakes Run, which empties it and calls HandOver with the lock released, so a slow
 * desktop doesn't block Post.
 */
#include "monitor_app/pointer_settings_worker.h"

#include <QLoggingCategory>
#include <exception>
#include <utility>

namespace zor {

namespace {

Q_LOGGING_CATEGORY(lcPointer, "zor.monitor.pointer", QtWarningMsg)

}  // namespace

PointerSettingsWorker::PointerSettingsWorker(Make make) : make_(std::move(make)) {}

PointerSettingsWorker::~PointerSettingsWorker() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void PointerSettingsWorker::Post(const SystemMouseSettingsBlock& block) {
    {
        const std::lock_guard lock(mutex_);
        pending_ = block;
        // Checked under the mutex, so two simultaneous first calls can't both start a thread.
        if (!thread_.joinable()) {
            thread_ = std::jthread([this](const std::stop_token& stop) { Run(stop); });
        }
    }
    wake_.notify_one();
}

void PointerSettingsWorker::Run(const std::stop_token& stop) {
    while (true) {
        SystemMouseSettingsBlock block;
        {
            std::unique_lock lock(mutex_);
            // False means a stop was requested and nothing is pending; the stop token also wakes a
            // wait that no Post would end.
            if (!wake_.wait(lock, stop, [this] { return pending_.has_value(); })) return;
            block = *std::exchange(pending_, std::nullopt);
        }
        HandOver(block);
    }
}

void PointerSettingsWorker::HandOver(const SystemMouseSettingsBlock& block) {
    try {
        std::string whyNot;
        // An empty maker is treated like one that found nowhere to hand the values.
        const std::unique_ptr<ISystemMouseSettings> settings = make_ ? make_(whyNot) : nullptr;
        if (!settings) {
            Tell(whyNot.empty() ? std::string("no pointer settings to hand over to") : whyNot);
            return;
        }
        ApplySystemMouseSettings(*settings, block);
        lastTold_.clear();
        qCDebug(lcPointer) << "pointer speed" << block.pointerSpeed << "acceleration step"
                           << block.accelerationStep << "handed to the desktop";
    } catch (const std::exception& error) {
        Tell(error.what());
    } catch (...) {
        // An exception leaving the thread function would terminate the whole monitor.
        Tell("unknown failure");
    }
}

void PointerSettingsWorker::Tell(const std::string& why) {
    if (why == lastTold_) return;
    lastTold_ = why;
    qCInfo(lcPointer).noquote() << "the pointer settings are left alone:"
                                << QString::fromStdString(why);
}

}  // namespace zor
