/*
 * Stands in for HID hardware in memory: a test fills the collections, pushes input reports and
 * unplugs, while the code under test calls Enumerate, Open and the transfer methods. An opened
 * device holds only a reference to the backend and an index into collections, so the backend must
 * outlive it and that vector must keep its order. One mutex guards the state inside these methods.
 * An eventfd beside the input queue lets a waiting reader poll for new input and for its stop
 * event together.
 */
#pragma once

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/hid_backend.h"
#include "device/stop_event.h"
#include "device/win_error.h"

namespace zor::test {

// The input report IDs of the fake's vendor collection.
inline constexpr std::array<std::uint8_t, 2> kVendorInputReports{7, 8};

// One collection of the fake: a sane vendor collection unless a test changes something.
struct FakeCollection {
    HidInterfaceInfo info;
    std::uint32_t openError = kErrorSuccess;       // non-zero: Open fails with it
    // SetFeature and WriteOutput record the report before returning this, so a failed transfer
    // still appears in setFeatures or outputs; GetFeature returns a failure before copying
    // anything.
    std::uint32_t transferResult = kErrorSuccess;  // result of set/get feature and writes
    std::vector<std::uint8_t> featureAnswer;       // what GetFeature copies (report ID first)
    // Recorded traffic.
    std::vector<std::vector<std::uint8_t>> setFeatures;
    std::vector<std::vector<std::uint8_t>> outputs;
    // Counts refused attempts too, since Open raises it before looking at openError.
    int opens = 0;
    // Counts reports delivered, not calls: a ReadInput that ends by stop or unplugging leaves it
    // alone.
    int reads = 0;
};

inline FakeCollection VendorCollection(const std::string& path,
                                       std::vector<std::string> ids = {
                                           "HID\\VID_1D57&PID_FA60&MI_01&Col02",
                                           "HID\\VID_1D57&PID_FA60&MI_01",
                                           "HID\\VID_1D57&PID_FA60"}) {
    FakeCollection c;
    c.info.path = path;
    c.info.hardwareIds = std::move(ids);
    c.info.collection.usagePage = 0xFFA0;
    c.info.collection.usage = 1;
    c.info.collection.inputReportLength = 8;
    c.info.collection.outputReportLength = 16;
    c.info.collection.featureReportLength = 4096;
    c.info.collection.usesReportIds = true;
    c.info.collection.inputReportIds = {kVendorInputReports.begin(), kVendorInputReports.end()};
    return c;
}

// A declarative fake backend: collections, input reports pushed by the test, unplugging.
class FakeHidBackend final : public IHidBackend {
public:
    // Non-blocking, because several readers can wake for one write and the first to read resets
    // the counter; the others must not hang in read.
    FakeHidBackend() : inputFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~FakeHidBackend() override { ::close(inputFd_); }

    // Direct access takes no lock; while another thread uses the backend, Reads gives its count
    // under the mutex.
    std::vector<FakeCollection> collections;

    std::vector<HidInterfaceInfo> Enumerate() override {
        const std::lock_guard lock(mutex_);
        std::vector<HidInterfaceInfo> out;
        if (!plugged_) return out;
        for (const auto& c : collections) out.push_back(c.info);
        return out;
    }

    std::unique_ptr<IHidDevice> Open(const std::string& path, std::uint32_t& error) override {
        const std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < collections.size(); ++i) {
            FakeCollection& c = collections[i];
            if (c.info.path != path) continue;
            ++c.opens;
            if (c.openError != kErrorSuccess) {
                error = c.openError;
                return nullptr;
            }
            error = kErrorSuccess;
            return std::make_unique<Device>(*this, i);
        }
        error = kErrorDeviceNotConnected;
        return nullptr;
    }

    // Queues an input report (report ID first) for every reader.
    void PushInput(std::vector<std::uint8_t> report) {
        {
            const std::lock_guard lock(mutex_);
            input_.push_back(std::move(report));
        }
        Wake();
    }
    void Unplug() {
        {
            const std::lock_guard lock(mutex_);
            plugged_ = false;
        }
        Wake();
    }
    [[nodiscard]] int Reads(std::size_t collection) {
        const std::lock_guard lock(mutex_);
        return collections[collection].reads;
    }
    [[nodiscard]] std::size_t PendingInput() {
        const std::lock_guard lock(mutex_);
        return input_.size();
    }

private:
    void Wake() {
        const std::uint64_t one = 1;
        (void)!::write(inputFd_, &one, sizeof one);
    }

    class Device final : public IHidDevice {
    public:
        Device(FakeHidBackend& owner, std::size_t index) : owner_(owner), index_(index) {}
        std::uint32_t SetFeature(std::span<const std::uint8_t> report) override {
            const std::lock_guard lock(owner_.mutex_);
            auto& c = owner_.collections[index_];
            c.setFeatures.emplace_back(report.begin(), report.end());
            return c.transferResult;
        }
        std::uint32_t GetFeature(std::span<std::uint8_t> report) override {
            const std::lock_guard lock(owner_.mutex_);
            auto& c = owner_.collections[index_];
            if (c.transferResult != kErrorSuccess) return c.transferResult;
            // Copies the shorter of the two sizes: a 3-byte answer into a 64-byte buffer sets
            // bytes 0 to 2 and leaves the other 61 as they were.
            std::copy_n(c.featureAnswer.begin(), std::min(report.size(), c.featureAnswer.size()),
                        report.begin());
            return kErrorSuccess;
        }
        std::uint32_t WriteOutput(std::span<const std::uint8_t> report) override {
            const std::lock_guard lock(owner_.mutex_);
            auto& c = owner_.collections[index_];
            c.outputs.emplace_back(report.begin(), report.end());
            return c.transferResult;
        }
        std::uint32_t ReadInput(std::span<std::uint8_t> buffer, std::size_t& bytesRead,
                                const StopEvent& stop) override {
            for (;;) {
                {
                    const std::lock_guard lock(owner_.mutex_);
                    // Tested before the queue, so reports still queued at Unplug are not
                    // delivered.
                    if (!owner_.plugged_) return kErrorDeviceNotConnected;
                    // A queued report is returned without polling; stop ends only a wait on an
                    // empty queue.
                    if (!owner_.input_.empty()) {
                        const auto report = owner_.input_.front();
                        owner_.input_.pop_front();
                        ++owner_.collections[index_].reads;
                        // A longer report is cut to the buffer, and its rest is lost because the
                        // report has already left the queue.
                        bytesRead = std::min(buffer.size(), report.size());
                        std::copy_n(report.begin(), bytesRead, buffer.begin());
                        return kErrorSuccess;
                    }
                }
                // With one reader, a push between the unlock above and this poll is not lost: the
                // eventfd counter is already non-zero, so poll returns at once.
                pollfd fds[2] = {{owner_.inputFd_, POLLIN, 0}, {stop.Fd(), POLLIN, 0}};
                ::poll(fds, 2, -1);
                if (fds[1].revents & POLLIN) return kErrorOperationAborted;
                // One read resets the counter however many writes it has summed up. Left set, it
                // would make poll return at once each time and the loop would spin on an empty
                // queue.
                std::uint64_t value = 0;
                (void)!::read(owner_.inputFd_, &value, sizeof value);
            }
        }

    private:
        FakeHidBackend& owner_;
        std::size_t index_;
    };

    std::mutex mutex_;
    bool plugged_ = true;
    // Shared by the devices of this backend: ReadInput pops the front, so a report goes to one
    // reader.
    std::deque<std::vector<std::uint8_t>> input_;
    int inputFd_;
};

}  // namespace zor::test
