#pragma once

#include <memory>
#include <string>

#include "device/qt/tui_hid_event.h"
#include "device/seqpacket.h"
#include "platform/dl_library.h"
#include "platform/ini_file.h"

struct udev;
struct udev_monitor;

namespace zor {

inline constexpr const char* kUdevLibrary = "libudev.so.1";

// Arrivals and removals of hidraw nodes from a udev monitor. libudev is opened here rather than
// linked, so a program that never watches hidraw does not load it. Without the library, or
// without udev (no netlink socket), Fd() is negative and nothing arrives.
class UdevArrivalSource final : public IArrivalSource {
public:
    // `library`: the file handed to the loader.
    explicit UdevArrivalSource(const std::string& library = kUdevLibrary);
    ~UdevArrivalSource() override;
    UdevArrivalSource(const UdevArrivalSource&) = delete;
    UdevArrivalSource& operator=(const UdevArrivalSource&) = delete;

    [[nodiscard]] int Fd() const override;
    [[nodiscard]] std::vector<ArrivalEvent> ReadEvents() override;

private:
    struct Functions;  // what is used of libudev, resolved from the opened library
    struct UdevDeleter {
        const Functions* functions;
        void operator()(udev* handle) const;
    };
    struct MonitorDeleter {
        const Functions* functions;
        void operator()(udev_monitor* handle) const;
    };
    // Declared in this order so that the objects are released before the library is closed.
    DlHandle library_;
    std::unique_ptr<const Functions> functions_;
    std::unique_ptr<udev, UdevDeleter> udev_;
    std::unique_ptr<udev_monitor, MonitorDeleter> monitor_;
};

// zorsim's plug and unplug notices over a watch connection. When zorsim goes away its devices
// are gone (one removal); when it comes back they are there again (one arrival after the
// reconnection, which the owner's usual search confirms or not).
class SimArrivalSource final : public IArrivalSource {
public:
    explicit SimArrivalSource(std::string socketPath);
    [[nodiscard]] int Fd() const override { return fd_.Get(); }
    [[nodiscard]] std::vector<ArrivalEvent> ReadEvents() override;
    [[nodiscard]] bool Reconnectable() const override { return true; }
    [[nodiscard]] std::vector<ArrivalEvent> TryReconnect() override;

private:
    [[nodiscard]] bool Connect();

    std::string socketPath_;
    UniqueFd fd_;
};

// The source for the backend the configuration selects (SelectedHidBackend).
[[nodiscard]] std::unique_ptr<IArrivalSource> CreateArrivalSource(const IniFile& config);

}  // namespace zor
