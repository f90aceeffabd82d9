#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/device_commands.h"
#include "device/hid_data_types.h"
#include "device/win_error.h"

namespace zor::test {

// One feature-report transfer as the transport saw it.
struct RecordedReport {
    bool get = false;
    std::vector<std::uint8_t> bytes;  // set: the report sent; get: the ID then zeros, DATASIZE long
    USAGE_AND_PAGE usage{};
    std::string deviceId;
};

// A write-memory command decoded from a set report.
struct MemoryWrite {
    std::uint8_t reportId = 0;
    int address = 0;
    std::vector<std::uint8_t> data;
};

// A mouse behind IFeatureReports: it keeps 64 KiB of memory, applies write commands to it,
// answers a get with the last header it received and, after a read command, the memory at
// offset 8. Transfers listed in `failures` (by index) return their code and have no effect.
class FakeFeatureReports : public IFeatureReports {
public:
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(kDeviceMemorySize);
    std::vector<RecordedReport> reports;
    std::map<std::size_t, std::uint32_t> failures;
    // When set, answers carry these as header bytes 1..7 instead of the last header received.
    std::optional<std::array<std::uint8_t, 7>> answerHeader;

    std::uint32_t HidFindAndSetFeatureReport(THIDDataParam& request) override {
        const std::size_t index = Record(false, request);
        if (const auto failure = failures.find(index); failure != failures.end())
            return failure->second;
        std::copy_n(request.Data.raw.begin() + 1, lastHeader_.size(), lastHeader_.begin());
        if (lastHeader_[0] == kCmdWriteMemory) {
            const std::size_t length =
                std::min<std::size_t>(Announced(), request.Data.DATASIZE - kReportPayloadOffset);
            const std::size_t address = Address();
            const auto data = request.Data.raw.begin() + kReportPayloadOffset;
            std::copy_n(data, std::min(length, memory.size() - address), memory.begin() + address);
        }
        return kErrorSuccess;
    }

    std::uint32_t HidFindAndGetFeatureReport(THIDDataParam& request) override {
        const std::size_t index = Record(true, request);
        if (const auto failure = failures.find(index); failure != failures.end())
            return failure->second;
        const std::size_t size = request.Data.DATASIZE;
        std::fill_n(request.Data.raw.begin() + 1, size - 1, std::uint8_t{0});
        const auto header = answerHeader.value_or(lastHeader_);
        std::copy_n(header.begin(), std::min(header.size(), size - 1),
                    request.Data.raw.begin() + 1);
        if (lastHeader_[0] == kCmdReadMemory && size > kReportPayloadOffset) {
            const std::size_t address = Address();
            const std::size_t length =
                std::min({static_cast<std::size_t>(Announced()), size - kReportPayloadOffset,
                          memory.size() - address});
            std::copy_n(memory.begin() + address, length,
                        request.Data.raw.begin() + kReportPayloadOffset);
        }
        return kErrorSuccess;
    }

    [[nodiscard]] std::vector<MemoryWrite> Writes() const {
        std::vector<MemoryWrite> writes;
        for (const RecordedReport& r : reports) {
            if (r.get || r.bytes.size() < kReportPayloadOffset || r.bytes[1] != kCmdWriteMemory)
                continue;
            const std::size_t length = std::min<std::size_t>(r.bytes[4] | r.bytes[5] << 8,
                                                             r.bytes.size() - kReportPayloadOffset);
            const auto data = r.bytes.begin() + kReportPayloadOffset;
            writes.push_back({r.bytes[0], r.bytes[2] | r.bytes[3] << 8,
                              std::vector<std::uint8_t>(data, data + static_cast<long>(length))});
        }
        return writes;
    }

    [[nodiscard]] std::vector<std::uint8_t> Memory(std::size_t address, std::size_t length) const {
        return {memory.begin() + static_cast<long>(address),
                memory.begin() + static_cast<long>(address + length)};
    }

private:
    std::size_t Record(bool get, const THIDDataParam& request) {
        const auto begin = request.Data.raw.begin();
        reports.push_back({get,
                           get ? std::vector<std::uint8_t>(request.Data.DATASIZE)
                               : std::vector<std::uint8_t>(begin, begin + request.Data.DATASIZE),
                           request.UsageAndPage, request.DeviceID});
        if (get && !reports.back().bytes.empty()) reports.back().bytes[0] = request.Data.raw[0];
        return reports.size() - 1;
    }
    [[nodiscard]] std::size_t Address() const { return lastHeader_[1] | lastHeader_[2] << 8; }
    [[nodiscard]] std::size_t Announced() const { return lastHeader_[3] | lastHeader_[4] << 8; }

    std::array<std::uint8_t, 7> lastHeader_{};
};

}  // namespace zor::test
