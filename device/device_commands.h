#pragma once

#include <cstddef>
#include <cstdint>

namespace zor {

// Command codes: byte 0 of a command header.
enum DeviceCommand : std::uint8_t {
    kCmdUpdate = 1,        // params: 1, new profile index (or 0)
    kCmdWriteMemory = 2,   // address LE16, length LE16, 0xFA x3, then the data
    kCmdReadMemory = 3,    // address LE16, length LE16, 0xFA x3; the answer carries the data
    kCmdLedPreview = 4,    // five LED bytes (R, G, B complemented, brightness, breathing)
    kCmdSensorLift = 5,    // value
    kCmdWriteSession = 6,  // 0 = begin, 1 = end
};
inline constexpr std::uint8_t kCommandFiller = 0xFA;
inline constexpr std::uint8_t kSessionBegin = 0;
inline constexpr std::uint8_t kSessionEnd = 1;
inline constexpr std::size_t kCommandHeaderSize = 8;
inline constexpr std::size_t kCommandPayloadCapacity = 2048;
// Offset of a command's payload inside its feature report (report ID + header bytes 0..6).
inline constexpr std::size_t kReportPayloadOffset = 8;

// Feature reports of the vendor collection: ID and length (report ID included).
struct FeatureReportSize {
    std::uint8_t id;
    std::uint16_t length;
};
inline constexpr FeatureReportSize kFeatureReports[] = {
    {2, 16}, {3, 64}, {4, 1024}, {5, 2048}, {6, 4096}};

// Input reports the mouse sends on its own: report ID and 7 data bytes.
inline constexpr std::uint8_t kInputReportMicMute = 7;
inline constexpr std::uint8_t kInputReportSwitch = 8;
inline constexpr std::uint8_t kSwitchKindProfile = 1;
inline constexpr std::uint8_t kSwitchKindDpi = 2;
inline constexpr std::size_t kInputReportLength = 8;

// The mouse's memory map.
inline constexpr std::uint32_t kDeviceMemorySize = 0x10000;
inline constexpr std::uint16_t kAddrApplyTimestamp = 0x0010;
inline constexpr std::uint16_t kAddrActiveProfile = 0x0043;
inline constexpr std::uint16_t kAddrReportRateBase = 0x0048;  // + profile
inline constexpr std::uint16_t kProfilePageSize = 256;
inline constexpr std::uint16_t kOffsetPerformanceBlock = 0x4F;
inline constexpr std::uint16_t kOffsetButtonBlock = 0x90;
inline constexpr std::uint16_t kOffsetLedBlock = 0xF1;
inline constexpr std::uint16_t kAddrMacroBase = 0x0500;
inline constexpr std::uint16_t kMacroSlotStride = 200;
inline constexpr std::size_t kPerformanceBlockSize = 42;
inline constexpr std::size_t kButtonBlockSize = 77;
inline constexpr std::size_t kLedBlockSize = 6;
inline constexpr std::size_t kMacroImageSize = 180;
inline constexpr int kMacroSlots = 30;
inline constexpr int kMaxDeviceMacroSteps = 60;
inline constexpr int kDeviceButtonSlots = 19;

// Limits and units of the encodings.
inline constexpr std::size_t kMaxReadLength =
    kCommandPayloadCapacity - kReportPayloadOffset;  // its answer report must fit the buffer
inline constexpr std::uint8_t kUpdateParam = 1;      // first parameter byte of every update
inline constexpr int kCpiStep = 50;                  // device DPI values count in steps of 50
inline constexpr int kDelayUnitMs = 10;              // macro delays count in 10 ms units
inline constexpr int kStepStateBit = 128;            // added to a step code for a press
// Button codes the system never assigns; they carry the low byte of a reserved entry word.
inline constexpr std::int32_t kFnReserved11 = 11;
inline constexpr std::int32_t kFnReserved12 = 12;
inline constexpr std::size_t kReservedWordEntryOffset = 1232;

[[nodiscard]] constexpr std::uint16_t ProfilePageAddress(int profile) {
    return static_cast<std::uint16_t>(profile * kProfilePageSize);
}

}  // namespace zor
