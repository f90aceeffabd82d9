/*
 * Acts as the mouse's memory and command decoder: a feature report set by the host changes the 64
 * KiB memory or a few status fields. Reading takes two steps, SetFeature storing the request and
 * GetFeature answering it. Press looks up a button's code in the active profile's page and may
 * itself change the memory, through StepDpi for the DPI codes. A change to the memory raises the
 * generation counter, which the server compares to decide on a save. Address ranges given by a
 * caller are checked before the copy.
 */
#include "sim/sim_firmware.h"

#include <algorithm>

#include "device/win_error.h"
#include "platform/byte_order.h"
#include "profile/function_table.h"

namespace zor::sim {

namespace {

// Report byte k + 1 carries header byte k.
constexpr std::size_t kCode = 1;
// Bytes 2 and 3 have two readings: single parameters for the simple commands, or a little-endian
// address for the memory commands, whose length follows in bytes 4 and 5.
constexpr std::size_t kParam0 = 2;
constexpr std::size_t kParam1 = 3;
constexpr std::size_t kAddressLow = 2;
constexpr std::size_t kLengthLow = 4;
constexpr std::size_t kLedPreviewBytes = 5;
constexpr std::size_t kFillerAt = 6;
constexpr int kProfiles = 5;
constexpr int kDpiLevelsMax = 5;
constexpr std::size_t kDpiLevelSize = 8;
// Two header bytes, the level count and the current level, come first, so level 3 starts at 2 + 3
// * 8 = 26 bytes into the block.
constexpr std::size_t kDpiLevelsAt = 2;
constexpr std::size_t kButtonGroupSize = 4;

std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return LoadLE<std::uint16_t>(bytes.subspan(at));
}

// The address is tested first so that the subtraction cannot wrap. Address 0xFFF0 leaves 65536 -
// 65520 = 16 bytes: length 16 passes, 17 does not.
bool InMemory(std::uint32_t address, std::size_t length) {
    return address <= kDeviceMemorySize && length <= kDeviceMemorySize - address;
}

InputReport SwitchReport(std::uint8_t kind, std::uint8_t index) {
    return {kInputReportSwitch, kind, index, 0, 0, 0, 0, 0};
}

}  // namespace

std::size_t FeatureReportLength(std::uint8_t reportId) {
    for (const FeatureReportSize& size : kFeatureReports) {
        if (size.id == reportId) return size.length;
    }
    return 0;
}

Firmware::Firmware() : memory_(kDeviceMemorySize, 0) {}

std::uint32_t Firmware::SetFeature(std::span<const std::uint8_t> report) {
    if (report.empty() || FeatureReportLength(report[0]) != report.size()) return kErrorGenFailure;

    switch (report[kCode]) {
        case kCmdUpdate:
            ++updateCount_;
            lastUpdate_ = {report[kParam0], report[kParam1]};
            break;
        case kCmdWriteMemory: {
            const std::uint16_t address = Le16(report, kAddressLow);
            const std::uint16_t length = Le16(report, kLengthLow);
            if (!InMemory(address, length) || length > report.size() - kReportPayloadOffset) {
                return kErrorGenFailure;
            }
            // An empty write succeeds but leaves the generation alone, so it causes no save.
            if (length == 0) break;
            std::copy_n(report.begin() + kReportPayloadOffset, length, memory_.begin() + address);
            ++generation_;
            break;
        }
        case kCmdReadMemory: {
            const std::uint16_t address = Le16(report, kAddressLow);
            const std::uint16_t length = Le16(report, kLengthLow);
            // Dropped before the check, so a refused request cannot leave an older one to be
            // answered in its place.
            pendingRead_.reset();
            if (!InMemory(address, length)) return kErrorGenFailure;
            pendingRead_ = ReadRequest{address, length};
            break;
        }
        case kCmdLedPreview:
            std::copy_n(report.begin() + kParam0, kLedPreviewBytes, ledPreview_.begin());
            break;
        case kCmdSensorLift:
            sensorLift_ = report[kParam0];
            break;
        case kCmdWriteSession:
            // Another parameter value leaves the session as it is. The flag is only reported;
            // memory writes do not depend on it.
            if (report[kParam0] == kSessionBegin) sessionOpen_ = true;
            if (report[kParam0] == kSessionEnd) sessionOpen_ = false;
            break;
        default:
            // The mouse accepts the report and does nothing with a code it does not know.
            break;
    }
    return kErrorSuccess;
}

FeatureAnswer Firmware::GetFeature(std::uint8_t reportId, std::size_t length) {
    if (FeatureReportLength(reportId) != length || length == 0) return {kErrorGenFailure, {}};
    FeatureAnswer answer{kErrorSuccess, std::vector<std::uint8_t>(length, 0)};
    answer.report[0] = reportId;
    // The request is not used up: repeated gets answer it again, each with the memory as it is at
    // that moment, until a new read request replaces it or PowerLoss clears it.
    if (!pendingRead_) return answer;

    const auto [address, count] = *pendingRead_;
    answer.report[kCode] = kCmdReadMemory;
    StoreLE(std::span(answer.report).subspan(kAddressLow), address);
    StoreLE(std::span(answer.report).subspan(kLengthLow), count);
    std::fill(answer.report.begin() + kFillerAt, answer.report.begin() + kReportPayloadOffset,
              kCommandFiller);
    // A report too short for the request carries what fits.
    const std::size_t fits = std::min<std::size_t>(count, length - kReportPayloadOffset);
    std::copy_n(memory_.begin() + address, fits, answer.report.begin() + kReportPayloadOffset);
    return answer;
}

int Firmware::ActiveProfile() const {
    return std::min<int>(memory_[kAddrActiveProfile], kProfiles - 1);
}

std::vector<InputReport> Firmware::Press(int slot) {
    if (slot < 0 || slot >= kDeviceButtonSlots) return {};
    const int profile = ActiveProfile();
    const std::size_t block = ProfilePageAddress(profile) + kOffsetButtonBlock;
    // The block's first byte is its slot count; the 4-byte groups follow, so slot 2 starts at 1 +
    // 4 * 2 = 9 bytes into the block.
    if (slot >= memory_[block]) return {};
    const std::size_t group = block + 1 + kButtonGroupSize * static_cast<std::size_t>(slot);
    const std::uint8_t code = memory_[group];

    switch (code) {
        case kFnMicMute:
            return {{kInputReportMicMute, memory_[group + 1], memory_[group + 2],
                     memory_[group + 3], 0, 0, 0, 0}};
        case kFnProfileSwitch: {
            const auto next = static_cast<std::uint8_t>((profile + 1) % kProfiles);
            memory_[kAddrActiveProfile] = next;
            ++generation_;
            return {SwitchReport(kSwitchKindProfile, next)};
        }
        case kFnDpiUp:
        case kFnDpiDown:
        case kFnDpiCycle:
            if (auto report = StepDpi(profile, code)) return {*report};
            return {};
        default:
            return {};
    }
}

std::optional<InputReport> Firmware::StepDpi(int profile, std::uint8_t code) {
    const std::size_t block = ProfilePageAddress(profile) + kOffsetPerformanceBlock;
    const int levels = std::min<int>(memory_[block], kDpiLevelsMax);
    const int current = memory_[block + 1];
    const auto enabled = [&](int level) {
        return memory_[block + kDpiLevelsAt + kDpiLevelSize * static_cast<std::size_t>(level)] != 0;
    };
    if (levels == 0) return std::nullopt;

    std::optional<int> next;
    if (code == kFnDpiUp) {
        for (int level = current + 1; level < levels && !next; ++level) {
            if (enabled(level)) next = level;
        }
    } else if (code == kFnDpiDown) {
        // A current level past the end is pulled back first: with 3 levels and current 7 the
        // search starts at level 2.
        for (int level = std::min(current, levels) - 1; level >= 0 && !next; --level) {
            if (enabled(level)) next = level;
        }
    } else {
        // From a level past the end the cycle starts again at level 0.
        const int from = std::min(current, levels - 1);
        // With 4 levels, current 3 and level 0 off, the steps try 0, then 1. The last step comes
        // round to the starting level, so a current level that is the only one on finds itself and
        // nothing changes.
        for (int step = 1; step <= levels && !next; ++step) {
            const int level = (from + step) % levels;
            if (enabled(level)) next = level;
        }
    }
    if (!next || *next == current) return std::nullopt;

    memory_[block + 1] = static_cast<std::uint8_t>(*next);
    ++generation_;
    return SwitchReport(kSwitchKindDpi, static_cast<std::uint8_t>(*next));
}

bool Firmware::LoadMemory(std::span<const std::uint8_t> image) {
    if (image.size() != kDeviceMemorySize) return false;
    std::copy(image.begin(), image.end(), memory_.begin());
    ++generation_;
    return true;
}

void Firmware::PowerLoss() {
    sessionOpen_ = false;
    pendingRead_.reset();
}

bool Firmware::PokeMemory(std::uint32_t address, std::span<const std::uint8_t> data) {
    if (!InMemory(address, data.size())) return false;
    std::copy(data.begin(), data.end(), memory_.begin() + address);
    ++generation_;
    return true;
}

}  // namespace zor::sim
