#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_backend.h"
#include "device/stop_event.h"
#include "device/win_error.h"
#include "sim/sim_firmware.h"

namespace zor::test {

// The virtual mouse's firmware as an in-process backend: one vendor collection whose feature
// reports go straight to the firmware. Scripted faults: fail one transfer, unplug (at once, or
// when a transfer counted from 0 reaches unplugAt; that transfer fails), or a power cut as zorsim's
// power-cut-after makes it.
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
    int setTransfers = 0;  // the write transfers (feature reports set) that reached the firmware

    // The power goes after `drop` more write transfers (drop >= keep), and the memory keeps only
    // what the first `keep` of them left: the mouse is unplugged, no session open.
    void CutPowerAfter(int keep, int drop) {
        keepAt_ = setTransfers + keep;
        dropAt_ = setTransfers + drop;
        kept_.reset();
        CountWrite(0);
    }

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
    void CountWrite(int count) {
        setTransfers += count;
        if (!dropAt_) return;
        if (setTransfers == keepAt_) {
            kept_.emplace(firmware.Memory().begin(), firmware.Memory().end());
        }
        if (setTransfers < *dropAt_) return;
        (void)firmware.LoadMemory(*kept_);
        firmware.PowerLoss();
        plugged = false;
        dropAt_.reset();
    }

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
            const std::uint32_t result = owner_.firmware.SetFeature(report);
            owner_.CountWrite(1);
            return result;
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

    int keepAt_ = 0;
    std::optional<int> dropAt_;
    std::optional<std::vector<std::uint8_t>> kept_;
};

}  // namespace zor::test
