/*
 * Turns plug and unplug notices into ArrivalEvents, taken either from a udev monitor or from a
 * watch connection to zorsim. Both sources offer a descriptor to wait on and a ReadEvents that
 * drains what is queued. The udev source is set up once, in its constructor; the zorsim source can
 * lose its connection and gain it again through TryReconnect. CreateArrivalSource chooses between
 * them by the configuration.
 */
#include "device/qt/arrival_sources.h"

#include <libudev.h>

#include <chrono>
#include <cstdint>
#include <utility>

#include "device/hid_backend_factory.h"
#include "device/sim_wire.h"

namespace zor {
namespace {

constexpr const char* kUdevSource = "udev";
constexpr const char* kHidrawSubsystem = "hidraw";
constexpr std::string_view kAddAction = "add";
constexpr std::string_view kRemoveAction = "remove";
constexpr std::string_view kSimPathPrefix = "sim:";
// zorsim answers the watch request at once; this only guards against a stuck peer.
constexpr std::chrono::milliseconds kWatchReplyTimeout{2000};
constexpr std::chrono::milliseconds kNoWait{0};

}  // namespace

// Every libudev function used here, under the library's own names.
#define ZOR_UDEV_FUNCTIONS(X)                          \
    X(udev_new)                                        \
    X(udev_unref)                                      \
    X(udev_monitor_new_from_netlink)                   \
    X(udev_monitor_filter_add_match_subsystem_devtype) \
    X(udev_monitor_enable_receiving)                   \
    X(udev_monitor_get_fd)                             \
    X(udev_monitor_receive_device)                     \
    X(udev_monitor_unref)                              \
    X(udev_device_get_action)                          \
    X(udev_device_get_devnode)                         \
    X(udev_device_get_syspath)                         \
    X(udev_device_unref)

// One pointer per libudev function, typed by decltype from the library's own header, so the types
// follow its declarations. The same macro list declares and resolves the pointers: a function
// added there gets both steps.
struct UdevArrivalSource::Functions {
#define ZOR_UDEV_DECLARE(name) decltype(&::name) name = nullptr;
    ZOR_UDEV_FUNCTIONS(ZOR_UDEV_DECLARE)
#undef ZOR_UDEV_DECLARE

    // Null unless every function is there.
    [[nodiscard]] static std::unique_ptr<const Functions> Resolve(void* library) {
        auto f = std::make_unique<Functions>();
        bool complete = true;
#define ZOR_UDEV_RESOLVE(name)                             \
    f->name = DlSymbol<decltype(&::name)>(library, #name); \
    complete = complete && f->name != nullptr;
        ZOR_UDEV_FUNCTIONS(ZOR_UDEV_RESOLVE)
#undef ZOR_UDEV_RESOLVE
        if (!complete) return nullptr;
        return f;
    }
};
#undef ZOR_UDEV_FUNCTIONS

void UdevArrivalSource::UdevDeleter::operator()(udev* handle) const {
    functions->udev_unref(handle);
}
void UdevArrivalSource::MonitorDeleter::operator()(udev_monitor* handle) const {
    functions->udev_monitor_unref(handle);
}

// Each step needs the one before it. A failure on the way leaves monitor_ null, which Fd and
// ReadEvents take as nothing to watch.
UdevArrivalSource::UdevArrivalSource(const std::string& library) : library_(DlOpen(library)) {
    if (!library_) return;
    functions_ = Functions::Resolve(library_.get());
    if (!functions_) {
        library_.reset();
        return;
    }
    const Functions& f = *functions_;
    // The deleters keep a pointer to the table that functions_ owns, so the table must stay in
    // place as long as a handle lives.
    udev_ = std::unique_ptr<udev, UdevDeleter>(f.udev_new(), UdevDeleter{&f});
    if (!udev_) return;
    monitor_ = std::unique_ptr<udev_monitor, MonitorDeleter>(
        f.udev_monitor_new_from_netlink(udev_.get(), kUdevSource), MonitorDeleter{&f});
    if (!monitor_) return;
    // The filter is installed before receiving is enabled, so that events of other subsystems are
    // not queued. If either call fails the monitor is dropped, and Fd gives -1.
    if (f.udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), kHidrawSubsystem,
                                                          nullptr) < 0 ||
        f.udev_monitor_enable_receiving(monitor_.get()) < 0) {
        monitor_.reset();
    }
}

UdevArrivalSource::~UdevArrivalSource() = default;

int UdevArrivalSource::Fd() const {
    return monitor_ ? functions_->udev_monitor_get_fd(monitor_.get()) : -1;
}

std::vector<ArrivalEvent> UdevArrivalSource::ReadEvents() {
    std::vector<ArrivalEvent> events;
    if (!monitor_) return events;
    const Functions& f = *functions_;
    // The monitor's socket does not block: read everything that is queued.
    while (udev_device* device = f.udev_monitor_receive_device(monitor_.get())) {
        const char* action = f.udev_device_get_action(device);
        const char* node = f.udev_device_get_devnode(device);
        const char* syspath = f.udev_device_get_syspath(device);
        // The strings belong to the device and end with the unref below, so the path is copied
        // here. A device without a node is reported by its sysfs path.
        std::string path = node != nullptr ? node : (syspath != nullptr ? syspath : "");
        if (action != nullptr && action == kAddAction) {
            events.push_back({ArrivalKind::Arrival, std::move(path)});
        } else if (action != nullptr && action == kRemoveAction) {
            events.push_back({ArrivalKind::Removal, std::move(path)});
        }
        // The received device is a reference held by this loop. It is released for ignored
        // actions, such as "change", as well.
        f.udev_device_unref(device);
    }
    return events;
}

// A failed first connection is no error: fd_ stays invalid and TryReconnect can try again later.
SimArrivalSource::SimArrivalSource(std::string socketPath) : socketPath_(std::move(socketPath)) {
    (void)Connect();
}

// Connects, asks to watch and waits for the answer. fd_ is set only after a result of 0, so a
// valid fd_ means that the watch was accepted.
bool SimArrivalSource::Connect() {
    UniqueFd fd = ConnectSeqPacket(socketPath_);
    if (!fd.Valid()) return false;
    const std::vector<std::uint8_t> watch = simwire::Message(simwire::kWatch);
    if (!SendPacket(fd.Get(), watch)) return false;
    const auto reply = ReceivePacket(fd.Get(), kWatchReplyTimeout);
    // The first byte tells the kind of message, so an empty packet has to be ruled out before it
    // is read.
    if (!reply || reply->empty() || (*reply)[0] != simwire::kResult) return false;
    const auto result = simwire::DecodeResult(*reply);
    if (!result || *result != 0) return false;
    fd_ = std::move(fd);
    return true;
}

std::vector<ArrivalEvent> SimArrivalSource::ReadEvents() {
    std::vector<ArrivalEvent> events;
    if (!fd_.Valid()) return events;
    const std::string path = std::string(kSimPathPrefix) + socketPath_;
    for (;;) {
        bool closed = false;
        const auto message = ReceivePacket(fd_.Get(), kNoWait, &closed);
        // No message means that nothing is queued or that the peer has closed, and `closed` tells
        // the two apart. Closing resets fd_, so the removal is reported once: the next call
        // returns at the check above.
        if (!message) {
            if (closed) {
                fd_.Reset();
                events.push_back({ArrivalKind::Removal, path});
            }
            return events;
        }
        if (message->empty()) continue;
        if ((*message)[0] == simwire::kPlugged) {
            events.push_back({ArrivalKind::Arrival, path});
        } else if ((*message)[0] == simwire::kUnplugged) {
            events.push_back({ArrivalKind::Removal, path});
        }
    }
}

std::vector<ArrivalEvent> SimArrivalSource::TryReconnect() {
    // An empty result covers both cases without news: the connection still stands, or the new
    // attempt failed.
    if (fd_.Valid() || !Connect()) return {};
    return {{ArrivalKind::Arrival, std::string(kSimPathPrefix) + socketPath_}};
}

std::unique_ptr<IArrivalSource> CreateArrivalSource(const IniFile& config) {
    if (SelectedHidBackend(config) == HidBackendKind::Sim) {
        return std::make_unique<SimArrivalSource>(SimSocketPath(config));
    }
    return std::make_unique<UdevArrivalSource>();
}

}  // namespace zor
