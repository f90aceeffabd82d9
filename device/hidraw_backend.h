#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/hid_backend.h"
#include "device/seqpacket.h"  // UniqueFd

namespace zor {

// The kernel's hidraw nodes: enumerated through sysfs, opened below `devRoot`. A node with
// several top-level collections is listed once per collection as "<node>#colNN".
class HidrawBackend final : public IHidBackend {
public:
    explicit HidrawBackend(std::filesystem::path sysfsRoot = "/sys",
                           std::filesystem::path devRoot = "/dev");

    [[nodiscard]] std::vector<HidInterfaceInfo> Enumerate() override;
    [[nodiscard]] std::unique_ptr<IHidDevice> Open(const std::string& path,
                                                   std::uint32_t& error) override;

private:
    std::filesystem::path sysfsRoot_;
    std::filesystem::path devRoot_;
};

// ioctl(2) as a device calls it for feature reports: the kernel's, or a test's in its place.
using HidrawIoctl = std::function<int(int fd, unsigned long request, void* data)>;

// A device over an open hidraw node (tests pass any readable fd). `reportIdsOnWire`: the
// device prefixes its reports with their ID; otherwise reads gain a leading 0 so callers
// always see the ID first. An empty `ioctl` is the kernel's.
[[nodiscard]] std::unique_ptr<IHidDevice> MakeHidrawDevice(UniqueFd fd, bool reportIdsOnWire,
                                                           HidrawIoctl ioctl = {});

// The node a collection's path opens ("<node>#colNN" → "<node>"), for telling the user; any
// other path as it is.
[[nodiscard]] std::string HidrawNodeOf(const std::string& path);

}  // namespace zor
