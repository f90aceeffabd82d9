#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/device_commands.h"
#include "device/device_encoders.h"
#include "device/hid_data_types.h"

namespace zor {

// Results are 0 or the transport's error code. Limits are checked before anything is sent and
// raise DeviceRangeError.

// An 8-byte command header, then the payload. Packing shifts the header one byte up behind the
// report ID, so the payload sits at the same offset in the buffer and on the wire.
struct DeviceCommandBuffer {
    std::array<std::uint8_t, kCommandHeaderSize + kCommandPayloadCapacity> bytes{};

    [[nodiscard]] std::span<std::uint8_t, kCommandHeaderSize> Header() {
        return std::span(bytes).first<kCommandHeaderSize>();
    }
    [[nodiscard]] std::span<const std::uint8_t, kCommandHeaderSize> Header() const {
        return std::span(bytes).first<kCommandHeaderSize>();
    }
    [[nodiscard]] std::span<std::uint8_t, kCommandPayloadCapacity> Payload() {
        return std::span(bytes).subspan<kCommandHeaderSize>();
    }
    [[nodiscard]] std::span<const std::uint8_t, kCommandPayloadCapacity> Payload() const {
        return std::span(bytes).subspan<kCommandHeaderSize>();
    }
};

// Payload bytes announced by an unpacked header (the code's top bit is ignored).
[[nodiscard]] std::size_t CommandPayloadLength(
    std::span<const std::uint8_t, kCommandHeaderSize> header);
// Feature report for a header plus payload of `total` bytes, and that report's length.
[[nodiscard]] std::uint8_t SelectReportId(std::size_t total);
[[nodiscard]] std::size_t ReportSizeOfId(std::uint8_t reportId);
// Header byte 7 is dropped by packing and reads back as 0.
void PackCommandHeader(DeviceCommandBuffer& buffer, std::uint8_t reportId);
void UnpackCommandHeader(DeviceCommandBuffer& buffer);

// Address of a block in profile page p; p outside 0..255 puts it beyond the memory.
[[nodiscard]] int ProfileBlockAddress(int p, int offsetInPage);

[[nodiscard]] std::uint32_t SendDeviceCommand(IFeatureReports& hid, DeviceCommandBuffer& buffer);
// The answer replaces the buffer; its data start at Payload(). An answer that does not repeat
// the code, address and length asked for is kErrorSpoiltAnswer, and the buffer stays packed.
[[nodiscard]] std::uint32_t QueryDeviceCommand(IFeatureReports& hid, DeviceCommandBuffer& buffer);

// Nothing is sent for empty data.
[[nodiscard]] std::uint32_t WriteDeviceMemory(IFeatureReports& hid,
                                              std::span<const std::uint8_t> data, int address);
// `dest` is written only on success.
[[nodiscard]] std::uint32_t ReadDeviceMemory(IFeatureReports& hid, std::span<std::uint8_t> dest,
                                             int address);
[[nodiscard]] std::uint32_t WriteDeviceByte(IFeatureReports& hid, std::uint8_t value, int address);
[[nodiscard]] std::uint32_t ReadDeviceByte(IFeatureReports& hid, std::uint8_t& value, int address);

[[nodiscard]] std::uint32_t WriteButtonBlock(IFeatureReports& hid,
                                             std::span<const std::uint8_t, kButtonBlockSize> block,
                                             int address);
[[nodiscard]] std::uint32_t WriteLedBlock(IFeatureReports& hid,
                                          std::span<const std::uint8_t, kLedBlockSize> block,
                                          int address);
[[nodiscard]] std::uint32_t WritePerformanceBlock(
    IFeatureReports& hid, std::span<const std::uint8_t, kPerformanceBlockSize> block, int address);
[[nodiscard]] std::uint32_t ReadPerformanceBlock(
    IFeatureReports& hid, std::span<std::uint8_t, kPerformanceBlockSize> block, int address);
// `oleDate`: days since 1899-12-30, local time.
[[nodiscard]] std::uint32_t WriteApplyTimestamp(IFeatureReports& hid, double oleDate, int address);
// One write per non-empty image; every image is attempted, the first error is returned.
[[nodiscard]] std::uint32_t WriteMacroTable(IFeatureReports& hid, const DeviceMacroTable& table,
                                            int baseAddress);
// The device's current DPI level of its active profile; `out` is untouched on error.
[[nodiscard]] std::uint32_t ReadCurrentCPIIndex(IFeatureReports& hid, std::int32_t& out);

[[nodiscard]] std::uint32_t SendUpdateCommand(IFeatureReports& hid, std::uint8_t param0,
                                              std::uint8_t param1);
// The first five bytes of the block are sent.
[[nodiscard]] std::uint32_t SendLedPreviewCommand(IFeatureReports& hid,
                                                  std::span<const std::uint8_t, kLedBlockSize> led);
[[nodiscard]] std::uint32_t SendSensorLiftCommand(IFeatureReports& hid, std::uint8_t value);
[[nodiscard]] std::uint32_t SendWriteSessionCommand(IFeatureReports& hid, std::uint8_t flag);

}  // namespace zor
