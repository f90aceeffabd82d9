/*
 * Ties an IArrivalSource to the Qt event loop and calls the owner's handlers for changes, arrivals
 * and removals. A socket notifier leads to OnReadable when the source's descriptor has data; while
 * a reconnectable source has no descriptor, a timer leads to OnReconnectTick instead. Both paths
 * take events from the source, bring the watch in line with its descriptor and then deliver the
 * events.
 */
#include "device/qt/tui_hid_event.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>
#include <exception>
#include <utility>

namespace zor {
namespace {

Q_LOGGING_CATEGORY(lcHidEvent, "zor.device.hidevent")

constexpr std::chrono::milliseconds kPostedChange{0};

void DefaultReporter(const std::string& message) {
    qCWarning(lcHidEvent, "exception in a device event handler: %s", message.c_str());
}

}  // namespace

TuiHIDEvent::TuiHIDEvent(std::unique_ptr<IArrivalSource> source)
    : TuiHIDEvent(std::move(source), Options{}) {}

TuiHIDEvent::TuiHIDEvent(std::unique_ptr<IArrivalSource> source, Options options)
    : source_(std::move(source)),
      options_(std::move(options)),
      changeTimer_(std::make_unique<QTimer>()),
      timerToStartMonitor_(std::make_unique<QTimer>()),
      reconnectTimer_(std::make_unique<QTimer>()) {
    // Filled in before anything can raise an event, so the catch blocks call the reporter without
    // a check.
    if (!options_.reporter) options_.reporter = DefaultReporter;

    // The device-change notice posted at construction: raised once the event loop runs.
    changeTimer_->setSingleShot(true);
    changeTimer_->setInterval(kPostedChange);
    // The timer is its own context object, so the connection ends with the timer. This object owns
    // the timer, and the lambda's `this` stays valid for as long as it can be called.
    QObject::connect(changeTimer_.get(), &QTimer::timeout, changeTimer_.get(),
                     [this] { Raise(onDeviceChange_); });
    changeTimer_->start();

    // The start timer: its first tick stops it and raises one arrival.
    timerToStartMonitor_->setTimerType(Qt::PreciseTimer);  // never early, as owners count on it
    timerToStartMonitor_->setInterval(options_.startInterval);
    QObject::connect(timerToStartMonitor_.get(), &QTimer::timeout, timerToStartMonitor_.get(),
                     [this] {
                         // Stopped before the handler runs, so a handler that runs an event loop
                         // of its own gets no second tick, and StartTimerActive is already false
                         // for it.
                         timerToStartMonitor_->stop();
                         Raise(onDeviceArrival_);
                     });
    timerToStartMonitor_->start();

    reconnectTimer_->setInterval(options_.reconnectInterval);
    QObject::connect(reconnectTimer_.get(), &QTimer::timeout, reconnectTimer_.get(),
                     [this] { OnReconnectTick(); });
    Watch();
}

TuiHIDEvent::~TuiHIDEvent() = default;

std::chrono::milliseconds TuiHIDEvent::StartTimerInterval() const {
    return timerToStartMonitor_->intervalAsDuration();
}

bool TuiHIDEvent::StartTimerActive() const {
    return timerToStartMonitor_->isActive();
}

void TuiHIDEvent::Watch() {
    notifier_.reset();
    if (!source_) return;
    const int fd = source_->Fd();
    if (fd < 0) {
        // A timer that is already running is left alone, since starting it again would begin its
        // interval anew.
        if (source_->Reconnectable() && !reconnectTimer_->isActive()) reconnectTimer_->start();
        return;
    }
    reconnectTimer_->stop();
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { OnReadable(); });
}

void TuiHIDEvent::OnReadable() {
    // Noted before reading, because ReadEvents may close the descriptor: if it was 7 and is -1
    // afterwards, the two differ and Watch runs.
    const int watched = notifier_ ? static_cast<int>(notifier_->socket()) : -1;
    std::vector<ArrivalEvent> events;
    try {
        events = source_->ReadEvents();
    } catch (const std::exception& e) {
        options_.reporter(e.what());
    }
    // A source that lost its fd must not leave a notifier on a closed descriptor.
    if (source_->Fd() != watched) Watch();
    Deliver(events);
}

void TuiHIDEvent::OnReconnectTick() {
    std::vector<ArrivalEvent> events;
    try {
        events = source_->TryReconnect();
    } catch (const std::exception& e) {
        options_.reporter(e.what());
    }
    // Watch stops the timer once there is a descriptor. After a failed attempt the timer runs on,
    // and the next tick tries again.
    if (source_->Fd() >= 0) Watch();
    Deliver(events);
}

void TuiHIDEvent::Deliver(const std::vector<ArrivalEvent>& events) {
    for (const ArrivalEvent& event : events) {
        Raise(event.kind == ArrivalKind::Arrival ? onDeviceArrival_ : onDeviceRemove_);
    }
}

void TuiHIDEvent::Raise(const NotifyEvent& handler) {
    if (!handler) return;
    // A handler's exception ends here and does not pass through Qt's event loop. The remaining
    // events of the same batch are still delivered.
    try {
        handler(*this);
    } catch (const std::exception& e) {
        options_.reporter(e.what());
    } catch (...) {
        options_.reporter("unknown exception");
    }
}

}  // namespace zor
