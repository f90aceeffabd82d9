#pragma once

#include <sys/ioctl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace zor {

// The driver's device node could not be opened.
inline constexpr std::uint32_t kErrorNotReady = 21;
// What this system cannot do on Linux (installing a filter driver).
inline constexpr std::uint32_t kErrorNotSupported = 50;

// One I/O control request on an open driver node. Results are Windows-style codes
// (device/win_error.h).
class IDriverHandle {
public:
    virtual ~IDriverHandle() = default;
    // Sends `input` with the request `code` and waits for the answer, which fills the start of
    // `output` (`bytesReturned` bytes). `input` and `output` may be the same bytes.
    [[nodiscard]] virtual std::uint32_t Transfer(std::uint32_t code,
                                                 std::span<const std::uint8_t> input,
                                                 std::span<std::uint8_t> output,
                                                 std::size_t& bytesReturned) = 0;
    // From any thread: the pending request and every later one end with kErrorOperationAborted.
    virtual void Cancel() = 0;
};

// Where the driver's device node is opened.
class IDriverNode {
public:
    virtual ~IDriverNode() = default;
    // nullptr and a code when the node cannot be opened.
    [[nodiscard]] virtual std::unique_ptr<IDriverHandle> Open(const std::string& path,
                                                              std::uint32_t& error) = 0;
};

// The request record the node's ioctl carries; the driver fills bytesReturned.
struct DriverTransferRequest {
    std::uint32_t code;
    std::uint32_t inputLength;
    std::uint32_t outputLength;
    std::uint32_t bytesReturned;
    std::uint64_t input;   // address of the input bytes
    std::uint64_t output;  // address of the output bytes
};
static_assert(sizeof(DriverTransferRequest) == 32);

// The one ioctl request of the driver node; the driver's own code travels in the record.
inline constexpr unsigned long kDriverTransferIoctl = _IOWR('Z', 0x01, DriverTransferRequest);

// The kernel's device node, opened non-blocking: a request the driver cannot answer yet
// (EAGAIN) waits in poll() for the node or a cancel, never in a sleep.
class DevDriverNode final : public IDriverNode {
public:
    [[nodiscard]] std::unique_ptr<IDriverHandle> Open(const std::string& path,
                                                      std::uint32_t& error) override;
};

}  // namespace zor
