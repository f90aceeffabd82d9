#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "device/hid_backend.h"
#include "device/stop_event.h"
#include "device/win_error.h"
#include "sim/sim_firmware.h"

namespace zor::test {

// The virtual mouse's firmware as an in-process backend: one vendor collection whose feature
// reports go straight to the firmware. Scripted faults: fail one transfer, or unplug (at once, or
// when a transfer counted from 0 reaches unplugAt; that transfer fails).
class FirmwareBackend final : public IHidBackend {
public:
    sim::Firmware firmware;
    bool plugged = true;
    int transfers = 0;
    int failTransfer = -1;  // this 0-based transfer fails with failCode
    int unplugAt = -1;
    std::uint32_t failCode = kErrorGenFailure;
    std::string path = "firmware";
    std::uint32_t openError = kErrorSuccess;  // non-zero: listed, but Open fails with it

    std::vector<HidInterfaceInfo> Enumerate() override {
        if (!plugged) return {};
        HidInterfaceInfo info;
        info.path = path;
        info.hardwareIds = {"HID\\VID_1D57&PID_FA60&MI_01&Col02", "HID\\VID_1D57&PID_FA60"};
        info.collection.usagePage = 0xFFA0;
        info.collection.usage = 1;
        info.collection.inputReportLength = 8;
        info.collection.featureReportLength = 4096;
        info.collection.usesReportIds = true;
        return {info};
    }

    std::unique_ptr<IHidDevice> Open(const std::string&, std::uint32_t& error) override {
        error = !plugged ? kErrorDeviceNotConnected : openError;
        return error == kErrorSuccess ? std::make_unique<Device>(*this) : nullptr;
    }

private:
    std::uint32_t Fault() {
        const int transfer = transfers++;
        if (transfer == unplugAt) plugged = false;
        if (!plugged) return kErrorDeviceNotConnected;
        return transfer == failTransfer ? failCode : kErrorSuccess;
    }

    class Device final : public IHidDevice {
    public:
        explicit Device(FirmwareBackend& owner) : owner_(owner) {}
        std::uint32_t SetFeature(std::span<const std::uint8_t> report) override {
            if (const std::uint32_t fault = owner_.Fault()) return fault;
            return owner_.firmware.SetFeature(report);
        }
        std::uint32_t GetFeature(std::span<std::uint8_t> report) override {
            if (const std::uint32_t fault = owner_.Fault()) return fault;
            const sim::FeatureAnswer answer = owner_.firmware.GetFeature(report[0], report.size());
            if (answer.result != kErrorSuccess) return answer.result;
            std::copy_n(answer.report.begin(), std::min(report.size(), answer.report.size()),
                        report.begin());
            return kErrorSuccess;
        }
        std::uint32_t WriteOutput(std::span<const std::uint8_t>) override {
            return kErrorGenFailure;
        }
        std::uint32_t ReadInput(std::span<std::uint8_t>, std::size_t&, const StopEvent&) override {
            return kErrorOperationAborted;
        }

    private:
        FirmwareBackend& owner_;
    };
};

}  // namespace zor::test
