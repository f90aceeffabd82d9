#include "device/qt/tui_std_command.h"

#include <QLoggingCategory>
#include <QTimer>
#include <exception>
#include <utility>

#include "device/hardware_id_list.h"
#include "device/usb_hid_devices.h"
#include "device/win_error.h"

namespace zor {
namespace {

Q_LOGGING_CATEGORY(lcStdCommand, "zor.device.stdcommand")

void DefaultReporter(const std::string& message) {
    qCWarning(lcStdCommand, "exception in a driver channel handler: %s", message.c_str());
}

TuiHIDEvent::Options WithReporter(TuiHIDEvent::Options options) {
    if (!options.reporter) options.reporter = DefaultReporter;
    return options;
}

}  // namespace

TuiSTDCommand::TuiSTDCommand(const IniFile& config, IHidBackend& hidBackend,
                             std::unique_ptr<IDriverNode> driverNode,
                             std::unique_ptr<IArrivalSource> arrivalSource, Options options)
    : options_(std::move(options)),
      node_(driverNode ? std::move(driverNode) : std::make_unique<DevDriverNode>()),
      hidBackend_(hidBackend),
      FDriverInfo(ReadDriverInfo(config)),
      FHidDeviceList(ReadHardwareIdList(config, "devicelist")),
      FUsbDeviceList(ReadHardwareIdList(config, "usbdevicelist")),
      FDevicePath("/dev/" + FDriverInfo.DeviceName),
      FTimerToStartMonitor(std::make_unique<QTimer>()) {
    options_.hidEventOptions = WithReporter(std::move(options_.hidEventOptions));

    FTimerToStartMonitor->setTimerType(Qt::PreciseTimer);
    FTimerToStartMonitor->setSingleShot(true);
    FTimerToStartMonitor->setInterval(options_.restartInterval);
    QObject::connect(FTimerToStartMonitor.get(), &QTimer::timeout, FTimerToStartMonitor.get(),
                     [this] {
                         try {
                             StartMonitorDevice();
                         } catch (const std::exception& e) {
                             options_.hidEventOptions.reporter(e.what());
                         }
                     });

    FHIDEvent = std::make_unique<TuiHIDEvent>(std::move(arrivalSource), options_.hidEventOptions);
    FHIDEvent->SetOnDeviceArrival([this](TuiHIDEvent& sender) { DeviceArrival(sender); });
    FHIDEvent->SetOnDeviceRemove([this](TuiHIDEvent& sender) { DeviceRemoval(sender); });
}

TuiSTDCommand::~TuiSTDCommand() {
    readers_.reset();
}

void TuiSTDCommand::SetOnDataReceived(TDataReceivedEvent handler) {
    const std::lock_guard lock(dataHandlerMutex_);
    FDataReceivedEvent = std::move(handler);
}

void TuiSTDCommand::DataReceived(std::span<const std::uint8_t> answer) {
    TDataReceivedEvent handler;
    {
        const std::lock_guard lock(dataHandlerMutex_);
        handler = FDataReceivedEvent;
    }
    if (handler) handler(answer);
}

std::uint32_t TuiSTDCommand::DeviceRW(std::span<std::uint8_t> buffer, std::uint32_t ioControlCode) {
    std::uint32_t error = kErrorSuccess;
    const std::unique_ptr<IDriverHandle> handle = node_->Open(FDevicePath, error);
    if (!handle) return kErrorNotReady;
    std::size_t bytesReturned = 0;
    return handle->Transfer(ioControlCode, buffer, buffer, bytesReturned);
}

bool TuiSTDCommand::IsDeviceExist() {
    std::uint32_t error = kErrorSuccess;
    return node_->Open(FDevicePath, error) != nullptr;
}

bool TuiSTDCommand::IsHIDDeviceExist() {
    for (const HidInterfaceInfo& info : hidBackend_.Enumerate()) {
        if (AnyHardwareIdListed(FHidDeviceList, info.hardwareIds)) return true;
    }
    return false;
}

bool TuiSTDCommand::ISHIDDeviceExist(std::string_view vidPid) {
    for (const HidInterfaceInfo& info : hidBackend_.Enumerate()) {
        if (HardwareIdListed(info.hardwareIds, vidPid)) return true;
    }
    return false;
}

bool TuiSTDCommand::HardwareIdsInConfigHidList(const std::vector<std::string>& ids) const {
    return AnyHardwareIdListed(FHidDeviceList, ids);
}

bool TuiSTDCommand::HardwareIdsInConfigUsbList(const std::vector<std::string>& ids) const {
    return AnyHardwareIdListed(FUsbDeviceList, ids);
}

void TuiSTDCommand::SetDeviceInitData(std::span<const std::uint8_t> initData,
                                      std::uint32_t initIoCode, std::uint32_t readIoCode,
                                      std::uint32_t inputReportLength,
                                      std::uint32_t outputReportLength) {
    if (initData.empty()) return;
    FDeviceInitData.assign(initData.begin(), initData.end());
    FDeviceDataInitIOCode = initIoCode;
    FReadIOCode = readIoCode;
    FInputReportLength = inputReportLength;
    FOutputReportLength = outputReportLength;
}

std::uint32_t TuiSTDCommand::SetMonitorData(std::span<const std::uint8_t> initData,
                                            std::uint32_t initIoCode, std::uint32_t readIoCode,
                                            std::uint32_t inputReportLength,
                                            std::uint32_t outputReportLength) {
    SetDeviceInitData(initData, initIoCode, readIoCode, inputReportLength, outputReportLength);
    return SetMonitorData();
}

std::uint32_t TuiSTDCommand::SetMonitorData() {
    if (FDeviceInitData.empty()) return kErrorInvalidParameter;
    // The answer lands in a copy: the kept request stays what the caller gave.
    std::vector<std::uint8_t> request = FDeviceInitData;
    return DeviceRW(request, FDeviceDataInitIOCode);
}

void TuiSTDCommand::StartMonitorDevice() {
    MonitorDevice(true);
}

void TuiSTDCommand::StopMonitorDevice() {
    MonitorDevice(false);
}

void TuiSTDCommand::MonitorDevice(bool start) {
    if (FDeviceInitData.empty()) return;
    readers_.reset();
    if (!start) return;
    std::uint32_t error = kErrorSuccess;
    std::unique_ptr<IDriverHandle> handle = node_->Open(FDevicePath, error);
    if (!handle) return;
    (void)SetMonitorData();
    readers_ = std::make_unique<DriverReaderPair>(
        std::move(handle),
        DriverReaderPair::ReadRequest{FReadIOCode, FInputReportLength, FOutputReportLength},
        [this](std::span<const std::uint8_t> answer) { DataReceived(answer); },
        options_.hidEventOptions.reporter);
}

DriverInstallResult TuiSTDCommand::HidInstallDriver(bool install) {
    DriverInstallResult result;
    for (const UsbHidDevice& device : EnumerateUsbHidDevices(options_.sysfsRoot)) {
        if (!AnyHardwareIdListed(FUsbDeviceList, device.hardwareIds)) continue;
        result.devices.push_back(device.name);
        // No filter is ever installed here, so only an installation would change anything.
        if (install) result.error = kErrorNotSupported;
    }
    return result;
}

bool TuiSTDCommand::RestartTimerActive() const {
    return FTimerToStartMonitor->isActive();
}

void TuiSTDCommand::DeviceArrival(TuiHIDEvent& sender) {
    Raise(FOnDeviceArrial, sender);
    RestartTimer();
}

void TuiSTDCommand::DeviceRemoval(TuiHIDEvent& sender) {
    Raise(FOnDeviceRemoval, sender);
    readers_.reset();
    RestartTimer();
}

void TuiSTDCommand::Raise(const NotifyEvent& handler, TuiHIDEvent& sender) {
    if (!handler) return;
    try {
        handler(sender);
    } catch (const std::exception& e) {
        options_.hidEventOptions.reporter(e.what());
    } catch (...) {
        options_.hidEventOptions.reporter("unknown exception");
    }
}

void TuiSTDCommand::RestartTimer() {
    FTimerToStartMonitor->stop();
    FTimerToStartMonitor->start();
}

}  // namespace zor
