#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/hid_backend.h"
#include "device/hid_data_types.h"
#include "platform/main_thread_invoker.h"
#include "device/stop_event.h"
#include "platform/ini_file.h"

namespace zor {

// The component through which the programs reach the mouse: finds HID collections by usage
// page and usage and by hardware ID, and sets and gets feature reports, writes output reports,
// tests presence and keeps reading input reports on reader threads. Every operation enumerates
// anew, opens the matching collections, does its work and closes them; only readers keep a
// device open.
class TuiHIDData final : public IFeatureReports {
public:
    using TuiHIDDataReceived =
        std::function<void(const std::string& deviceId, const std::string& devicePath,
                           std::uint8_t reportId, const std::uint8_t* data, std::uint16_t size)>;
    using TuiHIDParsedDataReceived =
        std::function<void(const std::string& deviceId, const std::string& devicePath,
                           std::uint8_t reportId, std::uint32_t buttonData)>;
    using TuiHIDDeviceNotConnected =
        std::function<void(const std::string& deviceId, const std::string& devicePath)>;

    // `config` supplies the include list; `mainThread` receives reports while FastOnData is
    // false (may be null when the program never reads).
    TuiHIDData(IHidBackend& backend, const IniFile& config, IMainThreadInvoker* mainThread);
    ~TuiHIDData() override;
    TuiHIDData(const TuiHIDData&) = delete;
    TuiHIDData& operator=(const TuiHIDData&) = delete;

    void HidFindAndReadDevice(USAGE_AND_PAGE usageAndPage, const std::string& hidId);
    [[nodiscard]] bool HidFindAndWriteDevice(THIDDataParam& request);
    [[nodiscard]] bool HidFindAndWriteDeviceBYHID(THIDDataParam& request);
    [[nodiscard]] std::uint32_t HidFindAndGetFeatureReport(THIDDataParam& request) override;
    [[nodiscard]] std::uint32_t HidFindAndSetFeatureReport(THIDDataParam& request) override;
    // Ends all readers: every reader sees the stop at once; readers busy handing a report to
    // the main thread end as soon as that returns.
    void HidStopRead();
    [[nodiscard]] bool IsDeviceExist(const THIDDataParam& request);
    [[nodiscard]] const std::vector<std::string>& GetHIDDeviceList() const {
        return FHidDeviceList;
    }
    void SetUsageAndPage(USAGE_AND_PAGE usageAndPage) { FUsageAndPage = usageAndPage; }
    [[nodiscard]] USAGE_AND_PAGE GetUsageAndPage() const { return FUsageAndPage; }

    // Matching collections of the last operation that exist but could not be opened because
    // permission was missing (their paths), so callers can tell the user.
    [[nodiscard]] std::vector<std::string> AccessDeniedDevices() const;
    // Readers currently running (tests and diagnostics).
    [[nodiscard]] int RunningReaderCount() const;

    std::string DeviceID;
    bool FastOnData = false;
    TuiHIDDataReceived OnData;
    TuiHIDParsedDataReceived OnParsedData;
    TuiHIDDeviceNotConnected OnDeviceNotConnected;

    // How a device's hardware IDs are matched, per kind of operation.
    enum class FilterKind { Transfer, Read, Any };
    [[nodiscard]] bool MatchesDeviceFilter(const std::vector<std::string>& hardwareIds,
                                           const std::string& deviceId, FilterKind kind) const;

private:
    struct Reader;
    // Runs `action` on every collection that passes the filter and has the usage.
    void WalkDevices(USAGE_AND_PAGE usageAndPage, const std::string& deviceId, FilterKind kind,
                     const std::function<void(const HidInterfaceInfo&, IHidDevice&)>& action);
    void ReaderLoop(const std::shared_ptr<Reader>& reader);
    void DeliverInputReport(const std::shared_ptr<Reader>& reader,
                            std::vector<std::uint8_t> report);
    [[nodiscard]] std::uint32_t ParseButtonUsages(const HidTopCollection& collection,
                                                  std::span<const std::uint8_t> report);
    void ReapFinishedReaders();

    IHidBackend& backend_;
    IMainThreadInvoker* mainThread_;
    USAGE_AND_PAGE FUsageAndPage{};
    std::vector<std::string> FHidDeviceList;
    StopEvent ReadStopEvent;

    mutable std::mutex mutex_;  // guards the members below
    std::vector<std::shared_ptr<Reader>> readers_;
    std::vector<std::string> accessDenied_;
    std::vector<HidUsageAndPage> previousUsages_;
    // Handed to queued deliveries so that none runs after this object is gone.
    std::shared_ptr<TuiHIDData*> alive_;
};

// Reads "IncludeHIDDeviceList" id1..id101 from config.ini, stopping at the first missing or
// empty key.
[[nodiscard]] std::vector<std::string> ReadIncludeHidDeviceList(const IniFile& config);

}  // namespace zor
