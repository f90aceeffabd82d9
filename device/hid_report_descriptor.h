#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zor {

// A range of button usages reported as one-bit fields or as an array in an input report.
struct HidButtonField {
    std::uint8_t reportId = 0;
    std::uint32_t bitOffset = 0;  // from the first data byte after the report ID (if any)
    std::uint16_t bitSize = 1;
    std::uint16_t count = 0;
    std::uint16_t usagePage = 0;
    std::uint16_t usageMin = 0;
    std::uint16_t usageMax = 0;
    bool isArray = false;  // each field holds a usage index instead of an on/off bit
    std::int32_t logicalMin = 0;
};

// One top-level application collection, with report lengths as the Windows HID stack reports
// them: the longest report of each kind + 1 byte for the report ID (0 when there is none).
struct HidTopCollection {
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    std::uint16_t inputReportLength = 0;
    std::uint16_t outputReportLength = 0;
    std::uint16_t featureReportLength = 0;
    bool usesReportIds = false;
    // The IDs of the collection's input reports, in the order met. A node carries the reports
    // of all its collections, so a reader keeps only these.
    std::vector<std::uint8_t> inputReportIds;
    std::vector<HidButtonField> inputButtons;
};

// Parses a report descriptor. Outside input: malformed or oversized descriptors give nullopt.
[[nodiscard]] std::optional<std::vector<HidTopCollection>> ParseReportDescriptor(
    std::span<const std::uint8_t> descriptor);

// The button usages that are on in an input report of the collection (report ID first).
struct HidUsageAndPage {
    std::uint16_t usage;
    std::uint16_t usagePage;
    friend bool operator==(const HidUsageAndPage&, const HidUsageAndPage&) = default;
};
[[nodiscard]] std::vector<HidUsageAndPage> ButtonUsagesOn(const HidTopCollection& collection,
                                                          std::span<const std::uint8_t> report);

}  // namespace zor
