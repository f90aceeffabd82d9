// A report descriptor from a device, then an input report read against each of its collections.
// Input: two bytes (little-endian) give the descriptor length, the descriptor follows and the
// rest is the report; a length past the end makes all of it the descriptor.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "device/hid_report_descriptor.h"

namespace {

// A usage is only ever reported from a field that declares it.
bool Declared(const zor::HidTopCollection& collection, const zor::HidUsageAndPage& usage) {
    for (const zor::HidButtonField& field : collection.inputButtons) {
        if (field.usagePage == usage.usagePage && usage.usage >= field.usageMin &&
            usage.usage <= field.usageMax) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    std::span<const std::uint8_t> descriptor = input;
    std::span<const std::uint8_t> report;
    if (size >= 2) {
        const std::size_t length = data[0] | (std::size_t{data[1]} << 8);
        descriptor = input.subspan(2);
        if (length < descriptor.size()) {
            report = descriptor.subspan(length);
            descriptor = descriptor.first(length);
        }
    }
    const auto collections = zor::ParseReportDescriptor(descriptor);
    if (!collections) return 0;
    for (const zor::HidTopCollection& collection : *collections) {
        const std::vector<zor::HidUsageAndPage> on = zor::ButtonUsagesOn(collection, report);
        for (const zor::HidUsageAndPage& usage : on) {
            if (!Declared(collection, usage)) std::abort();
        }
        // A node carries the reports of every collection; another one's report turns nothing on.
        if (!on.empty() && collection.usesReportIds &&
            std::find(collection.inputReportIds.begin(), collection.inputReportIds.end(),
                      report[0]) == collection.inputReportIds.end()) {
            std::abort();
        }
    }
    return 0;
}
