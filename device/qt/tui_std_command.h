#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/driver_info.h"
#include "device/driver_node.h"
#include "device/driver_readers.h"
#include "device/hid_backend.h"
#include "device/qt/tui_hid_event.h"
#include "device/win_error.h"
#include "platform/ini_file.h"

class QTimer;

namespace zor {

// An answer of the driver's read request.
using TDataReceivedEvent = std::function<void(std::span<const std::uint8_t> answer)>;

// What HidInstallDriver found and did.
struct DriverInstallResult {
    std::vector<std::string> devices;     // the present USB HID interfaces the usb list names
    std::uint32_t error = kErrorSuccess;  // kErrorNotSupported when one of them needed a change
};

// The second way to the device: a filter driver's node /dev/<DeviceName> with I/O control
// requests, a reader pair fed by a kept initial request, and the device lists of config.ini.
// Lives on the thread with the event loop; only OnDataReceived runs on the reader threads.
class TuiSTDCommand {
public:
    using NotifyEvent = TuiHIDEvent::NotifyEvent;

    static constexpr std::chrono::milliseconds kRestartInterval{1500};

    struct Options {
        std::filesystem::path sysfsRoot = "/sys";
        std::chrono::milliseconds restartInterval = kRestartInterval;
        // Options of its own arrival watcher; its reporter (default: the "zor.device.stdcommand"
        // logging category) also receives what the handlers throw.
        TuiHIDEvent::Options hidEventOptions{};
    };

    // A null `driverNode` means the kernel's device node (DevDriverNode); a null
    // `arrivalSource` gives only the watcher's start arrival.
    TuiSTDCommand(const IniFile& config, IHidBackend& hidBackend,
                  std::unique_ptr<IDriverNode> driverNode,
                  std::unique_ptr<IArrivalSource> arrivalSource, Options options);
    ~TuiSTDCommand();
    TuiSTDCommand(const TuiSTDCommand&) = delete;
    TuiSTDCommand& operator=(const TuiSTDCommand&) = delete;

    // Events; unassigned ones are skipped. The notify events run with the own watcher as sender.
    void SetOnDeviceArrialEvent(NotifyEvent handler) { FOnDeviceArrial = std::move(handler); }
    void SetOnDeviceRemovalEvent(NotifyEvent handler) { FOnDeviceRemoval = std::move(handler); }
    void SetOnDataReceived(TDataReceivedEvent handler);

    [[nodiscard]] std::uint32_t ReadIOCode() const { return FReadIOCode; }
    void SetReadIOCode(std::uint32_t code) { FReadIOCode = code; }
    [[nodiscard]] std::uint32_t WriteIOCode() const { return FWriteIOCode; }
    void SetWriteIOCode(std::uint32_t code) { FWriteIOCode = code; }
    [[nodiscard]] std::uint32_t DeviceDataInitIOCode() const { return FDeviceDataInitIOCode; }
    void SetDeviceDataInitIOCode(std::uint32_t code) { FDeviceDataInitIOCode = code; }

    [[nodiscard]] const TDriverInfo& DriverInfo() const { return FDriverInfo; }
    [[nodiscard]] const std::string& DevicePath() const { return FDevicePath; }
    [[nodiscard]] const std::vector<std::string>& GetHIDDeviceList() const {
        return FHidDeviceList;
    }
    [[nodiscard]] const std::vector<std::string>& GetUSBDeviceList() const {
        return FUsbDeviceList;
    }

    // One request on the driver's node, `buffer` serving as input and output: 0,
    // kErrorNotReady when the node cannot be opened, else the request's error.
    [[nodiscard]] std::uint32_t DeviceRW(std::span<std::uint8_t> buffer,
                                         std::uint32_t ioControlCode);
    [[nodiscard]] bool IsDeviceExist();
    // A present HID collection has a hardware ID of the hid list / equal to `vidPid`.
    [[nodiscard]] bool IsHIDDeviceExist();
    [[nodiscard]] bool ISHIDDeviceExist(std::string_view vidPid);
    [[nodiscard]] bool HardwareIdsInConfigHidList(const std::vector<std::string>& ids) const;
    [[nodiscard]] bool HardwareIdsInConfigUsbList(const std::vector<std::string>& ids) const;

    // Keeps a copy of the initial request with its code, the read code and the read buffer
    // sizes; an empty request changes nothing.
    void SetDeviceInitData(std::span<const std::uint8_t> initData, std::uint32_t initIoCode,
                           std::uint32_t readIoCode, std::uint32_t inputReportLength,
                           std::uint32_t outputReportLength);
    // As SetDeviceInitData, then sends the kept request once; the DeviceRW result, or
    // kErrorInvalidParameter when no request is kept.
    std::uint32_t SetMonitorData(std::span<const std::uint8_t> initData, std::uint32_t initIoCode,
                                 std::uint32_t readIoCode, std::uint32_t inputReportLength,
                                 std::uint32_t outputReportLength);
    std::uint32_t SetMonitorData();

    // Both do nothing while no initial request is kept. Not from inside OnDataReceived.
    void StartMonitorDevice();
    void StopMonitorDevice();
    [[nodiscard]] bool IsMonitoring() const { return readers_ && readers_->Running(); }

    // No filter driver is loaded on Linux: finds the listed devices and changes nothing.
    [[nodiscard]] DriverInstallResult HidInstallDriver(bool install);

    [[nodiscard]] bool RestartTimerActive() const;

private:
    void MonitorDevice(bool start);
    void DeviceArrival(TuiHIDEvent& sender);
    void DeviceRemoval(TuiHIDEvent& sender);
    void Raise(const NotifyEvent& handler, TuiHIDEvent& sender);
    void RestartTimer();
    void DataReceived(std::span<const std::uint8_t> answer);

    Options options_;
    std::unique_ptr<IDriverNode> node_;
    IHidBackend& hidBackend_;
    TDriverInfo FDriverInfo;
    std::vector<std::string> FHidDeviceList;
    std::vector<std::string> FUsbDeviceList;
    std::string FDevicePath;
    std::uint32_t FReadIOCode = 0;
    std::uint32_t FWriteIOCode = 0;
    std::uint32_t FDeviceDataInitIOCode = 0;
    std::vector<std::uint8_t> FDeviceInitData;
    std::uint32_t FInputReportLength = 0;
    std::uint32_t FOutputReportLength = 0;
    NotifyEvent FOnDeviceArrial;
    NotifyEvent FOnDeviceRemoval;
    std::mutex dataHandlerMutex_;
    TDataReceivedEvent FDataReceivedEvent;
    std::unique_ptr<QTimer> FTimerToStartMonitor;
    std::unique_ptr<TuiHIDEvent> FHIDEvent;
    // Last: the readers end before anything they use goes.
    std::unique_ptr<DriverReaderPair> readers_;
};

}  // namespace zor
