#include "device/tui_hid_data.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <string_view>

#include "device/hardware_id_list.h"
#include "device/win_error.h"

namespace zor {

namespace {

constexpr auto kStopGrace = std::chrono::milliseconds(20);
// A read error that is neither a stop nor a vanished device may repeat; a reader that sees
// nothing else this many times in a row gives up instead of spinning.
constexpr int kMaxConsecutiveReadErrors = 16;

bool IsWildcard(const std::string& id) {
    return id.empty() || id == "*";
}

// Whether a report read from the collection's node belongs to the collection.
bool OfCollection(const HidTopCollection& collection, std::uint8_t reportId) {
    const std::vector<std::uint8_t>& ids = collection.inputReportIds;
    return !collection.usesReportIds || ids.empty() ||
           std::find(ids.begin(), ids.end(), reportId) != ids.end();
}

}  // namespace

struct TuiHIDData::Reader {
    std::string deviceId;
    std::string devicePath;
    HidTopCollection collection;
    std::unique_ptr<IHidDevice> device;
    std::thread thread;
    std::atomic<bool> stopped{false};
    std::atomic<bool> finished{false};
    // A report handed to the main thread: the reader waits until it was handled or stopped.
    std::mutex deliveryMutex;
    std::condition_variable deliveryDone;
    bool delivered = false;
};

std::vector<std::string> ReadIncludeHidDeviceList(const IniFile& config) {
    return ReadHardwareIdList(config, "IncludeHIDDeviceList");
}

TuiHIDData::TuiHIDData(IHidBackend& backend, const IniFile& config, IMainThreadInvoker* mainThread)
    : backend_(backend),
      mainThread_(mainThread),
      FHidDeviceList(ReadIncludeHidDeviceList(config)),
      alive_(std::make_shared<TuiHIDData*>(this)) {}

TuiHIDData::~TuiHIDData() {
    alive_.reset();
    std::vector<std::shared_ptr<Reader>> readers;
    {
        const std::lock_guard lock(mutex_);
        readers.swap(readers_);
    }
    for (const auto& r : readers) {
        r->stopped = true;
        const std::lock_guard lock(r->deliveryMutex);
        r->deliveryDone.notify_all();
    }
    ReadStopEvent.Set();
    for (const auto& r : readers) {
        if (r->thread.joinable()) r->thread.join();
    }
}

bool TuiHIDData::MatchesDeviceFilter(const std::vector<std::string>& hardwareIds,
                                     const std::string& deviceId, FilterKind kind) const {
    switch (kind) {
        case FilterKind::Any:
            return true;
        case FilterKind::Transfer:
            if (!IsWildcard(deviceId)) return HardwareIdListed(hardwareIds, deviceId);
            return FHidDeviceList.empty() || AnyHardwareIdListed(hardwareIds, FHidDeviceList);
        case FilterKind::Read:
            if (FHidDeviceList.empty()) return true;
            if (deviceId != "*") return HardwareIdListed(hardwareIds, deviceId);
            return AnyHardwareIdListed(hardwareIds, FHidDeviceList);
    }
    return false;
}

void TuiHIDData::WalkDevices(
    USAGE_AND_PAGE usageAndPage, const std::string& deviceId, FilterKind kind,
    const std::function<void(const HidInterfaceInfo&, IHidDevice&)>& action) {
    std::vector<std::string> denied;
    for (const HidInterfaceInfo& info : backend_.Enumerate()) {
        if (!MatchesDeviceFilter(info.hardwareIds, deviceId, kind)) continue;
        // The usage is known before opening, so devices of other kinds are never opened.
        if (info.collection.usagePage != usageAndPage.UsagePage ||
            info.collection.usage != usageAndPage.Usage) {
            continue;
        }
        std::uint32_t error = kErrorSuccess;
        std::unique_ptr<IHidDevice> device = backend_.Open(info.path, error);
        if (!device) {
            if (error == kErrorAccessDenied) denied.push_back(info.path);
            continue;
        }
        action(info, *device);
    }
    const std::lock_guard lock(mutex_);
    accessDenied_ = std::move(denied);
}

std::vector<std::string> TuiHIDData::AccessDeniedDevices() const {
    const std::lock_guard lock(mutex_);
    return accessDenied_;
}

bool TuiHIDData::IsDeviceExist(const THIDDataParam& request) {
    bool found = false;
    WalkDevices(request.UsageAndPage, request.DeviceID, FilterKind::Transfer,
                [&](const HidInterfaceInfo&, IHidDevice&) { found = true; });
    return found;
}

bool TuiHIDData::HidFindAndWriteDevice(THIDDataParam& request) {
    bool written = false;
    const std::size_t size = request.Data.DATASIZE;
    if (size + 1 > request.Data.raw.size()) return false;
    WalkDevices(request.UsageAndPage, request.DeviceID, FilterKind::Transfer,
                [&](const HidInterfaceInfo& info, IHidDevice& device) {
                    if (info.collection.outputReportLength < size) return;
                    if (device.WriteOutput({request.Data.raw.data(), size + 1}) == kErrorSuccess) {
                        written = true;
                    }
                });
    return written;
}

bool TuiHIDData::HidFindAndWriteDeviceBYHID(THIDDataParam& request) {
    bool written = false;
    const std::size_t size = std::min<std::size_t>(request.Data.DATASIZE, request.Data.raw.size());
    WalkDevices(request.UsageAndPage, request.DeviceID, FilterKind::Any,
                [&](const HidInterfaceInfo& info, IHidDevice& device) {
                    if (info.collection.outputReportLength < size) return;
                    if (device.WriteOutput({request.Data.raw.data(), size}) == kErrorSuccess) {
                        written = true;
                    }
                });
    return written;
}

std::uint32_t TuiHIDData::HidFindAndSetFeatureReport(THIDDataParam& request) {
    std::uint32_t result = kErrorDeviceNotFound;
    const std::size_t size = std::min<std::size_t>(request.Data.DATASIZE, request.Data.raw.size());
    std::uint32_t handle = 0;
    WalkDevices(request.UsageAndPage, request.DeviceID, FilterKind::Transfer,
                [&](const HidInterfaceInfo& info, IHidDevice& device) {
                    if (info.collection.featureReportLength < size) return;
                    request.DeviceHandle = ++handle;
                    result = device.SetFeature({request.Data.raw.data(), size});
                });
    request.DeviceHandle = 0;
    return result;
}

std::uint32_t TuiHIDData::HidFindAndGetFeatureReport(THIDDataParam& request) {
    std::uint32_t result = kErrorDeviceNotFound;
    const std::size_t size = std::min<std::size_t>(request.Data.DATASIZE, request.Data.raw.size());
    WalkDevices(request.UsageAndPage, request.DeviceID, FilterKind::Transfer,
                [&](const HidInterfaceInfo& info, IHidDevice& device) {
                    if (info.collection.featureReportLength < size) return;
                    std::vector<std::uint8_t> buffer(size);
                    if (!buffer.empty()) buffer[0] = request.Data.ReportID();
                    result = device.GetFeature(buffer);
                    if (result == kErrorSuccess) {
                        std::copy(buffer.begin(), buffer.end(), request.Data.raw.begin());
                    }
                });
    return result;
}

void TuiHIDData::HidFindAndReadDevice(USAGE_AND_PAGE usageAndPage, const std::string& hidId) {
    ReapFinishedReaders();
    std::vector<std::string> denied;
    for (const HidInterfaceInfo& info : backend_.Enumerate()) {
        if (!MatchesDeviceFilter(info.hardwareIds, hidId, FilterKind::Read)) continue;
        if (info.collection.usagePage != usageAndPage.UsagePage ||
            info.collection.usage != usageAndPage.Usage) {
            continue;
        }
        std::uint32_t error = kErrorSuccess;
        auto device = backend_.Open(info.path, error);
        if (!device) {
            if (error == kErrorAccessDenied) denied.push_back(info.path);
            continue;
        }
        auto reader = std::make_shared<Reader>();
        reader->deviceId = info.hardwareIds.empty() ? std::string() : info.hardwareIds.front();
        reader->devicePath = info.path;
        reader->collection = info.collection;
        reader->device = std::move(device);
        const std::lock_guard lock(mutex_);
        readers_.push_back(reader);
        reader->thread = std::thread([this, reader] { ReaderLoop(reader); });
    }
    // The devices refused on this start of reading, not on every start so far.
    const std::lock_guard lock(mutex_);
    accessDenied_ = std::move(denied);
}

void TuiHIDData::ReaderLoop(const std::shared_ptr<Reader>& reader) {
    const std::size_t length = reader->collection.inputReportLength;
    // One byte more than the collection declares: a longer report then arrives longer and is
    // not cut into a report of valid length.
    std::vector<std::uint8_t> buffer(length + 1);
    int consecutiveErrors = 0;
    while (length > 0 && !reader->stopped) {
        std::fill(buffer.begin(), buffer.end(), 0);
        std::size_t bytesRead = 0;
        const std::uint32_t result = reader->device->ReadInput(buffer, bytesRead, ReadStopEvent);
        if (reader->stopped || result == kErrorOperationAborted) break;
        if (result == kErrorDeviceNotConnected || result == kErrorInvalidHandle ||
            ++consecutiveErrors > kMaxConsecutiveReadErrors) {
            if (OnDeviceNotConnected) OnDeviceNotConnected(reader->deviceId, reader->devicePath);
            break;
        }
        if (result != kErrorSuccess) continue;
        consecutiveErrors = 0;
        if (bytesRead > 0 && OfCollection(reader->collection, buffer[0])) {
            const auto end =
                buffer.begin() + static_cast<std::ptrdiff_t>(std::min(bytesRead, buffer.size()));
            DeliverInputReport(reader, {buffer.begin(), end});
        }
    }
    reader->device.reset();
    reader->finished = true;
}

void TuiHIDData::DeliverInputReport(const std::shared_ptr<Reader>& reader,
                                    std::vector<std::uint8_t> report) {
    auto handle = [this](const Reader& r, const std::vector<std::uint8_t>& bytes) {
        if (OnData) {
            OnData(r.deviceId, r.devicePath, bytes[0], bytes.data() + 1,
                   static_cast<std::uint16_t>(bytes.size() - 1));
        }
        if (OnParsedData) {
            OnParsedData(r.deviceId, r.devicePath, bytes[0],
                         ParseButtonUsages(r.collection, bytes));
        }
    };
    if (FastOnData || mainThread_ == nullptr) {
        handle(*reader, report);
        return;
    }
    // The reader waits until the main thread has handled the report, as a synchronised call
    // would, but a stop wakes it even while the main thread is busy elsewhere.
    {
        const std::lock_guard lock(reader->deliveryMutex);
        reader->delivered = false;
    }
    std::weak_ptr<TuiHIDData*> alive = alive_;
    mainThread_->Post([alive, reader, handle, bytes = std::move(report)] {
        if (alive.lock() && !reader->stopped) handle(*reader, bytes);
        const std::lock_guard lock(reader->deliveryMutex);
        reader->delivered = true;
        reader->deliveryDone.notify_all();
    });
    std::unique_lock lock(reader->deliveryMutex);
    reader->deliveryDone.wait(lock, [&] { return reader->delivered || reader->stopped.load(); });
}

std::uint32_t TuiHIDData::ParseButtonUsages(const HidTopCollection& collection,
                                            std::span<const std::uint8_t> report) {
    std::size_t possible = 0;
    for (const HidButtonField& field : collection.inputButtons) possible += field.count;
    if (possible == 0) return 0;
    const std::vector<HidUsageAndPage> current = ButtonUsagesOn(collection, report);
    const std::lock_guard lock(mutex_);
    auto absentFrom = [](const std::vector<HidUsageAndPage>& from,
                         const std::vector<HidUsageAndPage>& in) -> std::uint16_t {
        for (const HidUsageAndPage& u : from) {
            if (std::find(in.begin(), in.end(), u) == in.end()) return u.usage;
        }
        return 0;
    };
    const std::uint16_t released = absentFrom(previousUsages_, current);
    const std::uint16_t pressed = absentFrom(current, previousUsages_);
    previousUsages_ = current;
    if (released != 0) return released;
    return static_cast<std::uint32_t>(pressed) << 16;
}

void TuiHIDData::HidStopRead() {
    std::vector<std::shared_ptr<Reader>> readers;
    {
        const std::lock_guard lock(mutex_);
        readers = readers_;
    }
    for (const auto& r : readers) {
        r->stopped = true;
        const std::lock_guard lock(r->deliveryMutex);
        r->deliveryDone.notify_all();
    }
    ReadStopEvent.Set();
    const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
    while (
        std::chrono::steady_clock::now() < deadline &&
        std::any_of(readers.begin(), readers.end(), [](const auto& r) { return !r->finished; })) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ReadStopEvent.Reset();
    ReapFinishedReaders();
}

void TuiHIDData::ReapFinishedReaders() {
    std::vector<std::shared_ptr<Reader>> finished;
    {
        const std::lock_guard lock(mutex_);
        auto split = std::stable_partition(readers_.begin(), readers_.end(),
                                           [](const auto& r) { return !r->finished; });
        finished.assign(split, readers_.end());
        readers_.erase(split, readers_.end());
    }
    for (const auto& r : finished) {
        if (r->thread.joinable()) r->thread.join();
    }
}

int TuiHIDData::RunningReaderCount() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(readers_.begin(), readers_.end(),
                                          [](const auto& r) { return !r->finished; }));
}

}  // namespace zor
