#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace zor {

enum class ArrivalKind { Arrival, Removal };

// One HID interface added to or removed from the system.
struct ArrivalEvent {
    ArrivalKind kind = ArrivalKind::Arrival;
    std::string devicePath;
};

// Where arrivals come from: an fd the event loop watches, and what to read when it is readable.
class IArrivalSource {
public:
    virtual ~IArrivalSource() = default;
    // The fd to watch for reading; negative when there is none (nothing will arrive).
    [[nodiscard]] virtual int Fd() const = 0;
    // Reads what is ready on Fd() without blocking; the events in the order they happened.
    // Fd() may change or become negative afterwards (the source lost its connection).
    [[nodiscard]] virtual std::vector<ArrivalEvent> ReadEvents() = 0;
    // Whether a source without an fd may get one again through TryReconnect().
    [[nodiscard]] virtual bool Reconnectable() const { return false; }
    // One reconnection attempt; the events it implies (an arrival when the devices came back).
    [[nodiscard]] virtual std::vector<ArrivalEvent> TryReconnect() { return {}; }
};

// Tells its owner when a HID interface is added or removed. Events run on the thread that owns
// the object (the main thread), from its event loop, with the component as sender:
// OnDeviceChange once soon after construction, OnDeviceArrival once when the start timer first
// ticks (whether or not a device is there), then OnDeviceArrival / OnDeviceRemove per interface.
class TuiHIDEvent {
public:
    using NotifyEvent = std::function<void(TuiHIDEvent& sender)>;
    using Reporter = std::function<void(const std::string& message)>;

    static constexpr std::chrono::milliseconds kStartMonitorInterval{1500};
    // While a reconnectable source is down, at most one attempt per this interval.
    static constexpr std::chrono::milliseconds kReconnectInterval{1000};

    struct Options {
        std::chrono::milliseconds startInterval = kStartMonitorInterval;
        std::chrono::milliseconds reconnectInterval = kReconnectInterval;
        // Receives the text of an exception a handler threw; default: the "zor.device.hidevent"
        // logging category.
        Reporter reporter;
    };

    // `source` may be null: then only the initial OnDeviceChange and the start arrival come.
    explicit TuiHIDEvent(std::unique_ptr<IArrivalSource> source);
    TuiHIDEvent(std::unique_ptr<IArrivalSource> source, Options options);
    ~TuiHIDEvent();
    TuiHIDEvent(const TuiHIDEvent&) = delete;
    TuiHIDEvent& operator=(const TuiHIDEvent&) = delete;

    // Unassigned events are skipped.
    void SetOnDeviceArrival(NotifyEvent handler) { onDeviceArrival_ = std::move(handler); }
    void SetOnDeviceRemove(NotifyEvent handler) { onDeviceRemove_ = std::move(handler); }
    void SetOnDeviceChange(NotifyEvent handler) { onDeviceChange_ = std::move(handler); }

    [[nodiscard]] std::chrono::milliseconds StartTimerInterval() const;
    [[nodiscard]] bool StartTimerActive() const;
    // Whether the source's fd is being watched right now.
    [[nodiscard]] bool Watching() const { return notifier_ != nullptr; }

private:
    void Watch();
    void OnReadable();
    void OnReconnectTick();
    void Deliver(const std::vector<ArrivalEvent>& events);
    void Raise(const NotifyEvent& handler);

    std::unique_ptr<IArrivalSource> source_;
    Options options_;
    NotifyEvent onDeviceArrival_;
    NotifyEvent onDeviceRemove_;
    NotifyEvent onDeviceChange_;
    std::unique_ptr<QTimer> changeTimer_;
    std::unique_ptr<QTimer> timerToStartMonitor_;
    std::unique_ptr<QTimer> reconnectTimer_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace zor
