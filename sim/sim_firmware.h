#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device/device_commands.h"

namespace zor::sim {

using InputReport = std::array<std::uint8_t, kInputReportLength>;

struct FeatureAnswer {
    std::uint32_t result = 0;
    std::vector<std::uint8_t> report;  // ID first; empty unless result is 0
};

// The mouse's firmware as far as the host can see it: the configuration memory, the command
// set carried in the vendor collection's feature reports, and the buttons that make the mouse
// send input reports on its own. No I/O; the server feeds it.
class Firmware {
public:
    Firmware();

    // A feature report from the host, report ID first. 0, or 31 when the report ID or length
    // is not one of the vendor collection's feature reports or a memory range is out of bounds.
    [[nodiscard]] std::uint32_t SetFeature(std::span<const std::uint8_t> report);
    // Answers the last read request (its header at bytes 1..7, the memory from byte 8);
    // without one the report carries only its ID.
    [[nodiscard]] FeatureAnswer GetFeature(std::uint8_t reportId, std::size_t length);

    // Device button slot 0..18 of the active profile pressed: the input reports it causes. A slot
    // at or beyond the button block's count, or with a code the firmware leaves to the host,
    // sends nothing.
    [[nodiscard]] std::vector<InputReport> Press(int slot);

    [[nodiscard]] std::span<const std::uint8_t> Memory() const { return memory_; }
    // Replaces the whole memory; false (and nothing changed) unless exactly 64 KiB.
    [[nodiscard]] bool LoadMemory(std::span<const std::uint8_t> image);
    // A direct write that bypasses the command set; false when it would pass the end.
    [[nodiscard]] bool PokeMemory(std::uint32_t address, std::span<const std::uint8_t> data);
    // Changes whenever the memory does, so a saver can tell whether there is anything to save.
    [[nodiscard]] std::uint64_t MemoryGeneration() const { return generation_; }
    // The power goes: what the firmware holds outside its memory (an open write session, a read
    // request waiting for its answer) is gone; the memory stays.
    void PowerLoss();

    // The profile the buttons act on: the byte at 0x0043, held to 0..4.
    [[nodiscard]] int ActiveProfile() const;
    [[nodiscard]] bool SessionOpen() const { return sessionOpen_; }
    [[nodiscard]] std::uint64_t UpdateCount() const { return updateCount_; }
    [[nodiscard]] std::array<std::uint8_t, 2> LastUpdate() const { return lastUpdate_; }
    [[nodiscard]] std::array<std::uint8_t, 5> LedPreview() const { return ledPreview_; }
    [[nodiscard]] std::uint8_t SensorLift() const { return sensorLift_; }

private:
    struct ReadRequest {
        std::uint16_t address;
        std::uint16_t length;
    };

    [[nodiscard]] std::optional<InputReport> StepDpi(int profile, std::uint8_t code);

    std::vector<std::uint8_t> memory_;
    std::uint64_t generation_ = 0;
    std::optional<ReadRequest> pendingRead_;
    bool sessionOpen_ = false;
    std::uint64_t updateCount_ = 0;
    std::array<std::uint8_t, 2> lastUpdate_{};
    std::array<std::uint8_t, 5> ledPreview_{};
    std::uint8_t sensorLift_ = 0;
};

// The defined length of a vendor feature report (ID included), or 0 for any other ID.
[[nodiscard]] std::size_t FeatureReportLength(std::uint8_t reportId);

}  // namespace zor::sim
