#include "device/hidraw_backend.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>

#include "device/feature_answer.h"
#include "device/hardware_ids.h"
#include "device/stop_event.h"
#include "device/win_error.h"

namespace zor {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kBusUsb = 0x03;
constexpr std::string_view kNodePrefix = "hidraw";
constexpr std::string_view kCollectionSuffix = "#col";
// The length field of a hidraw feature ioctl number is 14 bits wide.
constexpr std::size_t kMaxIoctlLength = (1U << 14) - 1;
// The parser refuses anything longer; one byte more tells a too-long file apart.
constexpr std::size_t kMaxDescriptorRead = 4097;
constexpr std::size_t kMaxAttributeRead = 65536;

[[nodiscard]] std::optional<std::string> ReadSmallFile(const fs::path& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(limit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(limit));
    if (in.bad()) return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

[[nodiscard]] std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

[[nodiscard]] std::optional<std::uint32_t> ParseNumber(std::string_view text, int base) {
    text = Trim(text);
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

[[nodiscard]] std::optional<std::uint32_t> ReadNumber(const fs::path& path, int base) {
    const auto text = ReadSmallFile(path, kMaxAttributeRead);
    if (!text) return std::nullopt;
    return ParseNumber(*text, base);
}

struct HidId {
    std::uint32_t bus = 0;
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
};

// HID_ID=bbbb:vvvvvvvv:pppppppp from the HID device's uevent.
[[nodiscard]] std::optional<HidId> ReadHidId(const fs::path& uevent) {
    const auto text = ReadSmallFile(uevent, kMaxAttributeRead);
    if (!text) return std::nullopt;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        rest = eol == std::string_view::npos ? std::string_view{} : rest.substr(eol + 1);
        constexpr std::string_view kKey = "HID_ID=";
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        const auto c1 = line.find(':');
        const auto c2 = c1 == std::string_view::npos ? c1 : line.find(':', c1 + 1);
        if (c2 == std::string_view::npos) return std::nullopt;
        const auto bus = ParseNumber(line.substr(0, c1), 16);
        const auto vendor = ParseNumber(line.substr(c1 + 1, c2 - c1 - 1), 16);
        const auto product = ParseNumber(line.substr(c2 + 1), 16);
        if (!bus || !vendor || !product) return std::nullopt;
        return HidId{*bus, static_cast<std::uint16_t>(*vendor),
                     static_cast<std::uint16_t>(*product)};
    }
    return std::nullopt;
}

[[nodiscard]] std::optional<std::vector<HidTopCollection>> ParseDescriptorFile(
    const fs::path& path) {
    const auto bytes = ReadSmallFile(path, kMaxDescriptorRead);
    if (!bytes) return std::nullopt;
    return ParseReportDescriptor(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

// The number N of a "hidrawN" name.
[[nodiscard]] std::optional<std::uint32_t> NodeNumber(std::string_view name) {
    if (!name.starts_with(kNodePrefix)) return std::nullopt;
    return ParseNumber(name.substr(kNodePrefix.size()), 10);
}

[[nodiscard]] std::string CollectionSuffix(std::size_t index) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%02zu", index);
    return std::string(kCollectionSuffix) + std::string(text, static_cast<std::size_t>(n));
}

struct NodePath {
    std::string node;
    std::optional<std::uint32_t> collection;  // 1-based
};

// Splits "<node>#colNN"; nullopt for a malformed suffix.
[[nodiscard]] std::optional<NodePath> SplitPath(const std::string& path) {
    const auto slash = path.rfind('/');
    const auto hash = path.find('#', slash == std::string::npos ? 0 : slash);
    if (hash == std::string::npos) return NodePath{path, std::nullopt};
    const std::string_view suffix = std::string_view(path).substr(hash);
    if (!suffix.starts_with(kCollectionSuffix)) return std::nullopt;
    const std::string_view digits = suffix.substr(kCollectionSuffix.size());
    const auto index =
        digits.size() >= 2 && digits.find_first_not_of("0123456789") == std::string_view::npos
            ? ParseNumber(digits, 10)
            : std::nullopt;
    if (!index || *index == 0) return std::nullopt;
    return NodePath{path.substr(0, hash), index};
}

// The descriptor of an open node from the kernel.
[[nodiscard]] std::optional<std::vector<HidTopCollection>> DescriptorFromNode(int fd) {
    int size = 0;
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size < 0 || size > HID_MAX_DESCRIPTOR_SIZE) {
        return std::nullopt;
    }
    auto descriptor = std::make_unique<hidraw_report_descriptor>();
    descriptor->size = static_cast<std::uint32_t>(size);
    if (::ioctl(fd, HIDIOCGRDESC, descriptor.get()) < 0) return std::nullopt;
    return ParseReportDescriptor(
        std::span<const std::uint8_t>(descriptor->value, static_cast<std::size_t>(size)));
}

class HidrawDevice final : public IHidDevice {
public:
    HidrawDevice(UniqueFd fd, bool reportIdsOnWire, HidrawIoctl ioctl)
        : fd_(std::move(fd)), reportIdsOnWire_(reportIdsOnWire), ioctl_(std::move(ioctl)) {}

    std::uint32_t SetFeature(std::span<const std::uint8_t> report) override {
        if (report.empty() || report.size() > kMaxIoctlLength) return kErrorInvalidParameter;
        // The kernel only reads a report that is set.
        return Ioctl(HIDIOCSFEATURE(report.size()), const_cast<std::uint8_t*>(report.data()));
    }

    // The node puts the report ID first, so an answer of another report shows in byte 0.
    std::uint32_t GetFeature(std::span<std::uint8_t> report) override {
        if (report.empty() || report.size() > kMaxIoctlLength) return kErrorInvalidParameter;
        const std::uint8_t reportId = report[0];
        int got = 0;
        if (const std::uint32_t error = Ioctl(HIDIOCGFEATURE(report.size()), report.data(), &got))
            return error;
        return CheckFeatureAnswer(report, static_cast<std::size_t>(got), reportId);
    }

    // hidraw takes the report ID first on writes even for devices without IDs (0 then).
    std::uint32_t WriteOutput(std::span<const std::uint8_t> report) override {
        if (report.empty()) return kErrorInvalidParameter;
        for (;;) {
            const ssize_t n = ::write(fd_.Get(), report.data(), report.size());
            if (n >= 0) {
                return static_cast<std::size_t>(n) == report.size() ? kErrorSuccess
                                                                    : kErrorGenFailure;
            }
            if (errno != EINTR) return WinErrorFromErrno(errno);
        }
    }

    std::uint32_t ReadInput(std::span<std::uint8_t> buffer, std::size_t& bytesRead,
                            const StopEvent& stop) override {
        bytesRead = 0;
        // Without IDs on the wire the data goes after a 0 we put in front.
        const std::size_t skip = reportIdsOnWire_ ? 0 : 1;
        if (buffer.size() <= skip) return kErrorInvalidParameter;
        const std::span<std::uint8_t> target = buffer.subspan(skip);
        for (;;) {
            pollfd fds[2] = {{fd_.Get(), POLLIN, 0}, {stop.Fd(), POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return WinErrorFromErrno(errno);
            }
            if ((fds[1].revents & POLLIN) != 0) return kErrorOperationAborted;
            if ((fds[0].revents & POLLNVAL) != 0) return kErrorInvalidHandle;
            const bool gone = (fds[0].revents & (POLLHUP | POLLERR)) != 0;
            // A report queued before the device went away is still delivered.
            if ((fds[0].revents & POLLIN) == 0) {
                if (gone) return kErrorDeviceNotConnected;
                continue;
            }
            const ssize_t n = ::read(fd_.Get(), target.data(), target.size());
            if (n > 0) {
                if (skip != 0) buffer[0] = 0;
                bytesRead = static_cast<std::size_t>(n) + skip;
                return kErrorSuccess;
            }
            if (n == 0 || gone) return kErrorDeviceNotConnected;
            if (errno == EINTR || errno == EAGAIN) continue;
            return WinErrorFromErrno(errno);
        }
    }

private:
    std::uint32_t Ioctl(unsigned long request, void* data, int* result = nullptr) {
        for (;;) {
            const int n =
                ioctl_ ? ioctl_(fd_.Get(), request, data) : ::ioctl(fd_.Get(), request, data);
            if (n >= 0) {
                if (result != nullptr) *result = n;
                return kErrorSuccess;
            }
            if (errno != EINTR) return WinErrorFromErrno(errno);
        }
    }

    UniqueFd fd_;
    bool reportIdsOnWire_;
    HidrawIoctl ioctl_;
};

}  // namespace

std::unique_ptr<IHidDevice> MakeHidrawDevice(UniqueFd fd, bool reportIdsOnWire, HidrawIoctl ioctl) {
    return std::make_unique<HidrawDevice>(std::move(fd), reportIdsOnWire, std::move(ioctl));
}

HidrawBackend::HidrawBackend(fs::path sysfsRoot, fs::path devRoot)
    : sysfsRoot_(std::move(sysfsRoot)), devRoot_(std::move(devRoot)) {}

std::vector<HidInterfaceInfo> HidrawBackend::Enumerate() {
    const fs::path classDir = sysfsRoot_ / "class" / "hidraw";
    std::vector<std::pair<std::uint32_t, std::string>> nodes;
    std::error_code ec;
    for (auto it = fs::directory_iterator(classDir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (const auto number = NodeNumber(name)) nodes.emplace_back(*number, std::move(name));
    }
    std::sort(nodes.begin(), nodes.end());

    std::vector<HidInterfaceInfo> result;
    for (const auto& [number, name] : nodes) {
        const fs::path hidDir = fs::canonical(classDir / name / "device", ec);
        if (ec) continue;
        const auto id = ReadHidId(hidDir / "uevent");
        const auto collections = ParseDescriptorFile(hidDir / "report_descriptor");
        if (!id || !collections) continue;

        HardwareIdSource source;
        source.vendorId = id->vendor;
        source.productId = id->product;
        if (id->bus == kBusUsb) {
            // hid device → USB interface → USB device.
            const fs::path usbInterface = hidDir.parent_path();
            if (const auto interfaceNumber = ReadNumber(usbInterface / "bInterfaceNumber", 16)) {
                const fs::path usbDevice = usbInterface.parent_path();
                // Windows names the interface only on composite devices.
                const auto interfaces = ReadNumber(usbDevice / "bNumInterfaces", 10);
                if (interfaces && *interfaces > 1) {
                    source.interfaceNumber = static_cast<std::uint8_t>(*interfaceNumber);
                }
                if (const auto revision = ReadNumber(usbDevice / "bcdDevice", 16)) {
                    source.revision = static_cast<std::uint16_t>(*revision);
                }
            }
        }

        const std::string nodePath = (devRoot_ / name).string();
        for (std::size_t i = 0; i < collections->size(); ++i) {
            const HidTopCollection& collection = (*collections)[i];
            HidInterfaceInfo info;
            info.path = nodePath;
            if (collections->size() > 1) {
                info.path += CollectionSuffix(i + 1);
                source.collectionIndex = static_cast<unsigned>(i + 1);
            }
            source.usagePage = collection.usagePage;
            source.usage = collection.usage;
            info.hardwareIds = BuildHardwareIds(source);
            info.collection = collection;
            result.push_back(std::move(info));
        }
    }
    return result;
}

std::string HidrawNodeOf(const std::string& path) {
    const auto split = SplitPath(path);
    return split ? split->node : path;
}

std::unique_ptr<IHidDevice> HidrawBackend::Open(const std::string& path, std::uint32_t& error) {
    const auto split = SplitPath(path);
    if (!split) {
        error = kErrorInvalidParameter;
        return nullptr;
    }
    UniqueFd fd(::open(split->node.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid()) {
        error = WinErrorFromErrno(errno);
        return nullptr;
    }
    auto collections = DescriptorFromNode(fd.Get());
    if (!collections) {
        const std::string name = fs::path(split->node).filename().string();
        collections = ParseDescriptorFile(sysfsRoot_ / "class" / "hidraw" / name / "device" /
                                          "report_descriptor");
    }
    // An unknown descriptor leaves reports as they come.
    bool reportIdsOnWire = true;
    if (collections) {
        if (split->collection && *split->collection > collections->size()) {
            error = kErrorDeviceNotConnected;
            return nullptr;
        }
        // The HID rule: one report ID anywhere puts an ID in front of every report.
        reportIdsOnWire = std::any_of(collections->begin(), collections->end(),
                                      [](const HidTopCollection& c) { return c.usesReportIds; });
    }
    error = kErrorSuccess;
    return MakeHidrawDevice(std::move(fd), reportIdsOnWire);
}

}  // namespace zor
