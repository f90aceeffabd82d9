#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "device/hid_report_descriptor.h"

namespace zor {

class StopEvent;

// One top-level collection of a HID device, as the transport sees it (one "interface").
struct HidInterfaceInfo {
    std::string path;                      // opens this collection; unique per collection
    std::vector<std::string> hardwareIds;  // Windows forms, most specific first
    HidTopCollection collection;           // usage, report lengths, button usages
};

// An opened collection. All reports start with their report ID (0 when the device has none).
// Results are Windows-style codes (device/win_error.h).
class IHidDevice {
public:
    virtual ~IHidDevice() = default;
    [[nodiscard]] virtual std::uint32_t SetFeature(std::span<const std::uint8_t> report) = 0;
    // report[0] names the report ID on entry; the answer fills the span. One that does not fill
    // it, or is of another report, is kErrorSpoiltAnswer.
    [[nodiscard]] virtual std::uint32_t GetFeature(std::span<std::uint8_t> report) = 0;
    [[nodiscard]] virtual std::uint32_t WriteOutput(std::span<const std::uint8_t> report) = 0;
    // Waits for one input report, without waking while idle, until it arrives, `stop` is set
    // (kErrorOperationAborted) or the device goes away (kErrorDeviceNotConnected).
    [[nodiscard]] virtual std::uint32_t ReadInput(std::span<std::uint8_t> buffer,
                                                  std::size_t& bytesRead, const StopEvent& stop) = 0;
};

// A source of HID devices: the kernel's hidraw nodes or the virtual mouse.
class IHidBackend {
public:
    virtual ~IHidBackend() = default;
    // Every top-level collection of every present device.
    [[nodiscard]] virtual std::vector<HidInterfaceInfo> Enumerate() = 0;
    // nullptr and a code (kErrorAccessDenied when permission is missing) when it cannot be opened.
    [[nodiscard]] virtual std::unique_ptr<IHidDevice> Open(const std::string& path,
                                                           std::uint32_t& error) = 0;
};

}  // namespace zor
