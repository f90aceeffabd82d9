#include "device/sim_backend.h"

#include <poll.h>

#include <algorithm>
#include <charconv>
#include <chrono>

#include "device/feature_answer.h"
#include "device/hardware_ids.h"
#include "device/seqpacket.h"
#include "device/sim_wire.h"
#include "device/stop_event.h"
#include "device/win_error.h"

namespace zor {

namespace {

using namespace std::chrono_literals;
// zorsim answers at once, or after its modelled USB time; anything slower means it hangs.
constexpr auto kReplyTimeout = 10s;
constexpr std::string_view kPathPrefix = "zorsim:if";
// A feature reply: its type byte and 32-bit result, then the report.
constexpr std::size_t kFeatureReplyHead = 5;

std::string TwoDigits(std::size_t n) {
    std::string digits = std::to_string(n);
    if (n < 10) digits.insert(digits.begin(), '0');
    return digits;
}

std::string CollectionPath(std::uint8_t interfaceNumber, std::size_t collection) {
    return std::string(kPathPrefix) + TwoDigits(interfaceNumber) + "#col" +
           TwoDigits(collection + 1);
}

// "zorsim:ifNN#colMM" -> NN
std::optional<std::uint8_t> InterfaceOfPath(std::string_view path) {
    if (path.substr(0, kPathPrefix.size()) != kPathPrefix) return std::nullopt;
    path.remove_prefix(kPathPrefix.size());
    unsigned number = 0;
    const auto [end, ec] = std::from_chars(path.data(), path.data() + path.size(), number);
    if (ec != std::errc() || number > 255) return std::nullopt;
    return static_cast<std::uint8_t>(number);
}

// Sends a request and waits for its reply; nullopt when zorsim is gone or silent.
std::optional<std::vector<std::uint8_t>> Exchange(int fd,
                                                  const std::vector<std::uint8_t>& request) {
    if (!SendPacket(fd, request)) return std::nullopt;
    return ReceivePacket(fd, kReplyTimeout);
}

std::uint32_t ResultOf(const std::optional<std::vector<std::uint8_t>>& reply) {
    if (!reply) return kErrorDeviceNotConnected;
    return simwire::DecodeResult(*reply).value_or(kErrorGenFailure);
}

class SimDevice final : public IHidDevice {
public:
    explicit SimDevice(UniqueFd fd) : fd_(std::move(fd)) {}

    std::uint32_t SetFeature(std::span<const std::uint8_t> report) override {
        return ResultOf(Exchange(fd_.Get(), simwire::Message(simwire::kSetFeature, report)));
    }

    std::uint32_t GetFeature(std::span<std::uint8_t> report) override {
        if (report.empty()) return kErrorInvalidParameter;
        const std::uint8_t reportId = report[0];
        const auto reply = Exchange(
            fd_.Get(),
            simwire::GetFeatureRequest(reportId, static_cast<std::uint16_t>(report.size())));
        if (!reply) return kErrorDeviceNotConnected;
        if (reply->size() < kFeatureReplyHead || (*reply)[0] != simwire::kFeatureReply)
            return kErrorGenFailure;
        const std::uint32_t result = simwire::GetU32(*reply, 1);
        if (result != kErrorSuccess) return result;
        const auto answer = std::span(*reply).subspan(kFeatureReplyHead);
        std::copy_n(answer.begin(), std::min(report.size(), answer.size()), report.begin());
        return CheckFeatureAnswer(report, answer.size(), reportId);
    }

    std::uint32_t WriteOutput(std::span<const std::uint8_t> report) override {
        return ResultOf(Exchange(fd_.Get(), simwire::Message(simwire::kWriteOutput, report)));
    }

    std::uint32_t ReadInput(std::span<std::uint8_t> buffer, std::size_t& bytesRead,
                            const StopEvent& stop) override {
        bytesRead = 0;
        if (!subscribed_) {
            const std::uint32_t result =
                ResultOf(Exchange(fd_.Get(), simwire::Message(simwire::kSubscribeInput)));
            if (result != kErrorSuccess) return result;
            subscribed_ = true;
        }
        for (;;) {
            pollfd fds[2] = {{fd_.Get(), POLLIN, 0}, {stop.Fd(), POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return WinErrorFromErrno(errno);
            }
            if (fds[1].revents & POLLIN) return kErrorOperationAborted;
            bool closed = false;
            const auto msg = ReceivePacket(fd_.Get(), 0ms, &closed);
            if (closed) return kErrorDeviceNotConnected;
            if (!msg || msg->empty()) continue;
            if ((*msg)[0] == simwire::kUnplugged) return kErrorDeviceNotConnected;
            if ((*msg)[0] != simwire::kInputReport) continue;
            bytesRead = std::min(buffer.size(), msg->size() - 1);
            std::copy_n(msg->begin() + 1, bytesRead, buffer.begin());
            return kErrorSuccess;
        }
    }

private:
    UniqueFd fd_;
    bool subscribed_ = false;
};

}  // namespace

std::vector<HidInterfaceInfo> SimBackend::Enumerate() {
    std::vector<HidInterfaceInfo> out;
    const UniqueFd fd = ConnectSeqPacket(socketPath_);
    if (!fd.Valid()) return out;
    const auto reply = Exchange(fd.Get(), simwire::Message(simwire::kEnumerate));
    if (!reply) return out;
    const auto devices = simwire::DecodeEnumerateReply(*reply);
    if (!devices || !devices->plugged) return out;
    const bool manyInterfaces = devices->interfaces.size() > 1;
    for (const simwire::SimInterface& iface : devices->interfaces) {
        const auto collections = ParseReportDescriptor(iface.reportDescriptor);
        if (!collections) continue;
        for (std::size_t c = 0; c < collections->size(); ++c) {
            const HidTopCollection& col = (*collections)[c];
            HardwareIdSource source;
            source.vendorId = devices->vendorId;
            source.productId = devices->productId;
            source.revision = devices->revision;
            if (manyInterfaces) source.interfaceNumber = iface.number;
            if (collections->size() > 1) source.collectionIndex = static_cast<unsigned>(c + 1);
            source.usagePage = col.usagePage;
            source.usage = col.usage;
            out.push_back({CollectionPath(iface.number, c), BuildHardwareIds(source), col});
        }
    }
    return out;
}

std::unique_ptr<IHidDevice> SimBackend::Open(const std::string& path, std::uint32_t& error) {
    const auto number = InterfaceOfPath(path);
    if (!number) {
        error = kErrorDeviceNotConnected;
        return nullptr;
    }
    UniqueFd fd = ConnectSeqPacket(socketPath_);
    if (!fd.Valid()) {
        error = kErrorDeviceNotConnected;
        return nullptr;
    }
    const std::uint8_t body[1] = {*number};
    error = ResultOf(Exchange(fd.Get(), simwire::Message(simwire::kOpen, body)));
    if (error != kErrorSuccess) return nullptr;
    return std::make_unique<SimDevice>(std::move(fd));
}

}  // namespace zor
