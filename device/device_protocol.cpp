#include "device/device_protocol.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "device/win_error.h"
#include "profile/shared_types.h"

namespace zor {
namespace {

constexpr std::size_t kBufferSize = kCommandHeaderSize + kCommandPayloadCapacity;
// Requests of a query and every header-only command travel in the smallest report.
constexpr FeatureReportSize kSmallReport = kFeatureReports[0];
constexpr std::size_t kFillerFrom = 5;  // header bytes 5..7 of memory commands
// Report bytes 1..5 of an answer repeat the code, address and length it answers.
constexpr std::size_t kEchoFrom = 1;
constexpr std::size_t kEchoLength = 5;

void CheckMemoryRange(int address, std::size_t length) {
    if (address < 0 || static_cast<std::size_t>(address) >= kDeviceMemorySize ||
        static_cast<std::size_t>(address) + length > kDeviceMemorySize)
        throw DeviceRangeError("device address outside 0..65535");
}

[[nodiscard]] DeviceCommandBuffer MemoryCommand(std::uint8_t code, int address,
                                                std::size_t length) {
    DeviceCommandBuffer buffer;
    const auto header = buffer.Header();
    header[0] = code;
    StoreLE16(header.subspan<1, 2>(), static_cast<std::uint16_t>(address));
    StoreLE16(header.subspan<3, 2>(), static_cast<std::uint16_t>(length));
    std::fill(header.begin() + kFillerFrom, header.end(), kCommandFiller);
    return buffer;
}

// THIDDataParam is 64 KiB: far too big for the stack.
[[nodiscard]] std::unique_ptr<THIDDataParam> NewRequest(std::size_t reportSize) {
    auto request = std::make_unique<THIDDataParam>();
    request->UsageAndPage = VENDOR_USAGE_AND_PAGE;
    request->Data.DATASIZE = static_cast<std::uint32_t>(reportSize);
    return request;
}

[[nodiscard]] std::uint32_t SendHeaderOnly(IFeatureReports& hid, std::uint8_t code,
                                           std::span<const std::uint8_t> params) {
    DeviceCommandBuffer buffer;
    buffer.bytes[0] = code;
    std::ranges::copy(params, buffer.bytes.begin() + 1);
    return SendDeviceCommand(hid, buffer);
}

}  // namespace

std::size_t CommandPayloadLength(std::span<const std::uint8_t, kCommandHeaderSize> header) {
    switch (header[0] & 0x7F) {
        case kCmdWriteMemory:
        case kCmdReadMemory:
            return LoadLE16(header.subspan<3, 2>());
        case 0:
            return header[2];
        default:
            return 0;
    }
}

std::uint8_t SelectReportId(std::size_t total) {
    for (const FeatureReportSize& report : kFeatureReports) {
        if (total <= report.length) return report.id;
    }
    return kSmallReport.id;
}

std::size_t ReportSizeOfId(std::uint8_t reportId) {
    for (const FeatureReportSize& report : kFeatureReports) {
        if (report.id == reportId) return report.length;
    }
    return kSmallReport.length;
}

void PackCommandHeader(DeviceCommandBuffer& buffer, std::uint8_t reportId) {
    const auto header = buffer.Header();
    std::shift_right(header.begin(), header.end(), 1);
    header[0] = reportId;
}

void UnpackCommandHeader(DeviceCommandBuffer& buffer) {
    const auto header = buffer.Header();
    std::shift_left(header.begin(), header.end(), 1);
    header[kCommandHeaderSize - 1] = 0;
}

int ProfileBlockAddress(int p, int offsetInPage) {
    constexpr int kPages = static_cast<int>(kDeviceMemorySize / kProfilePageSize);
    if (p < 0 || p >= kPages) throw DeviceRangeError("profile page outside the device memory");
    return p * kProfilePageSize + offsetInPage;
}

std::uint32_t SendDeviceCommand(IFeatureReports& hid, DeviceCommandBuffer& buffer) {
    const std::size_t payload = CommandPayloadLength(buffer.Header());
    if (payload > kCommandPayloadCapacity) throw DeviceRangeError("payload beyond the buffer");
    const std::size_t total = payload + kCommandHeaderSize;
    const std::uint8_t reportId = SelectReportId(total);
    const std::size_t reportSize = ReportSizeOfId(reportId);
    PackCommandHeader(buffer, reportId);
    auto request = NewRequest(reportSize);
    std::copy_n(buffer.bytes.begin(), std::min(total, reportSize), request->Data.raw.begin());
    return hid.HidFindAndSetFeatureReport(*request);
}

std::uint32_t QueryDeviceCommand(IFeatureReports& hid, DeviceCommandBuffer& buffer) {
    std::array<std::uint8_t, kCommandHeaderSize> header{};
    std::ranges::copy(buffer.Header(), header.begin());
    const std::uint8_t answerId = SelectReportId(CommandPayloadLength(header) + kCommandHeaderSize);
    const std::size_t answerSize = ReportSizeOfId(answerId);
    if (answerSize > kBufferSize) throw DeviceRangeError("answer report beyond the buffer");

    PackCommandHeader(buffer, kSmallReport.id);
    {
        auto request = NewRequest(kSmallReport.length);
        std::copy_n(buffer.bytes.begin(), kCommandHeaderSize, request->Data.raw.begin());
        if (const std::uint32_t result = hid.HidFindAndSetFeatureReport(*request)) return result;
    }

    std::ranges::copy(header, buffer.bytes.begin());
    PackCommandHeader(buffer, answerId);
    auto request = NewRequest(answerSize);
    request->Data.ReportID() = answerId;
    if (const std::uint32_t result = hid.HidFindAndGetFeatureReport(*request)) return result;
    // An answer to another request, or to none, holds someone else's bytes.
    const auto echo = std::span(request->Data.raw).subspan(kEchoFrom, kEchoLength);
    if (!std::ranges::equal(echo, std::span(buffer.bytes).subspan(kEchoFrom, kEchoLength)))
        return kErrorSpoiltAnswer;
    std::copy_n(request->Data.raw.begin(), answerSize, buffer.bytes.begin());
    UnpackCommandHeader(buffer);
    return kErrorSuccess;
}

std::uint32_t WriteDeviceMemory(IFeatureReports& hid, std::span<const std::uint8_t> data,
                                int address) {
    if (data.size() > kCommandPayloadCapacity) throw DeviceRangeError("write beyond the buffer");
    CheckMemoryRange(address, data.size());
    if (data.empty()) return kErrorSuccess;
    DeviceCommandBuffer buffer = MemoryCommand(kCmdWriteMemory, address, data.size());
    std::ranges::copy(data, buffer.Payload().begin());
    return SendDeviceCommand(hid, buffer);
}

std::uint32_t ReadDeviceMemory(IFeatureReports& hid, std::span<std::uint8_t> dest, int address) {
    if (dest.size() > kMaxReadLength) throw DeviceRangeError("read beyond the buffer");
    CheckMemoryRange(address, dest.size());
    DeviceCommandBuffer buffer = MemoryCommand(kCmdReadMemory, address, dest.size());
    if (const std::uint32_t result = QueryDeviceCommand(hid, buffer)) return result;
    // The second request repeats the header the device answered with.
    if (const std::uint32_t result = QueryDeviceCommand(hid, buffer)) return result;
    std::copy_n(buffer.Payload().begin(), dest.size(), dest.begin());
    return kErrorSuccess;
}

std::uint32_t WriteDeviceByte(IFeatureReports& hid, std::uint8_t value, int address) {
    return WriteDeviceMemory(hid, std::span(&value, 1), address);
}

std::uint32_t ReadDeviceByte(IFeatureReports& hid, std::uint8_t& value, int address) {
    return ReadDeviceMemory(hid, std::span(&value, 1), address);
}

std::uint32_t WriteButtonBlock(IFeatureReports& hid,
                               std::span<const std::uint8_t, kButtonBlockSize> block, int address) {
    return WriteDeviceMemory(hid, block, address);
}

std::uint32_t WriteLedBlock(IFeatureReports& hid,
                            std::span<const std::uint8_t, kLedBlockSize> block, int address) {
    return WriteDeviceMemory(hid, block, address);
}

std::uint32_t WritePerformanceBlock(IFeatureReports& hid,
                                    std::span<const std::uint8_t, kPerformanceBlockSize> block,
                                    int address) {
    return WriteDeviceMemory(hid, block, address);
}

std::uint32_t ReadPerformanceBlock(IFeatureReports& hid,
                                   std::span<std::uint8_t, kPerformanceBlockSize> block,
                                   int address) {
    return ReadDeviceMemory(hid, block, address);
}

std::uint32_t WriteApplyTimestamp(IFeatureReports& hid, double oleDate, int address) {
    std::array<std::uint8_t, sizeof(double)> bytes{};
    StoreLE64(bytes, std::bit_cast<std::uint64_t>(oleDate));
    return WriteDeviceMemory(hid, bytes, address);
}

std::uint32_t WriteMacroTable(IFeatureReports& hid, const DeviceMacroTable& table,
                              int baseAddress) {
    const auto slotAddress = [&](std::size_t i) {
        return baseAddress + kMacroSlotStride * static_cast<int>(i);
    };
    CheckMemoryRange(baseAddress, 0);
    for (std::size_t i = 0; i < table.lengths.size(); ++i) {
        const std::int32_t length = table.lengths[i];
        if (length < 0 || static_cast<std::size_t>(length) > kMacroImageSize)
            throw DeviceRangeError("macro image length outside 0..180");
        if (length > 0) CheckMemoryRange(slotAddress(i), static_cast<std::size_t>(length));
    }
    std::uint32_t first = kErrorSuccess;
    for (std::size_t i = 0; i < table.lengths.size(); ++i) {
        const auto length = static_cast<std::size_t>(table.lengths[i]);
        if (length == 0) continue;
        const std::uint32_t result =
            WriteDeviceMemory(hid, std::span(table.images[i]).first(length), slotAddress(i));
        if (first == kErrorSuccess) first = result;
    }
    return first;
}

std::uint32_t ReadCurrentCPIIndex(IFeatureReports& hid, std::int32_t& out) {
    std::uint8_t profile = 0;
    if (const std::uint32_t result = ReadDeviceByte(hid, profile, kAddrActiveProfile))
        return result;
    PerformanceBlock block{};
    const int address = ProfileBlockAddress(profile, kOffsetPerformanceBlock);
    if (const std::uint32_t result = ReadPerformanceBlock(hid, block, address)) return result;
    out = block[1];
    return kErrorSuccess;
}

std::uint32_t SendUpdateCommand(IFeatureReports& hid, std::uint8_t param0, std::uint8_t param1) {
    const std::uint8_t params[] = {param0, param1};
    return SendHeaderOnly(hid, kCmdUpdate, params);
}

std::uint32_t SendLedPreviewCommand(IFeatureReports& hid,
                                    std::span<const std::uint8_t, kLedBlockSize> led) {
    return SendHeaderOnly(hid, kCmdLedPreview, led.first<5>());
}

std::uint32_t SendSensorLiftCommand(IFeatureReports& hid, std::uint8_t value) {
    return SendHeaderOnly(hid, kCmdSensorLift, std::span(&value, 1));
}

std::uint32_t SendWriteSessionCommand(IFeatureReports& hid, std::uint8_t flag) {
    return SendHeaderOnly(hid, kCmdWriteSession, std::span(&flag, 1));
}

}  // namespace zor
