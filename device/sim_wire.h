#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zor::simwire {

// Messages between the transport's sim backend and zorsim over a local SOCK_SEQPACKET socket:
// one message per packet, byte 0 the message type, integers little-endian. Every request gets
// exactly one reply, except that a connection which subscribed to input reports or to plug
// notices afterwards only receives pushed messages.
enum MessageType : std::uint8_t {
    // client -> zorsim
    kEnumerate = 1,       // (none) -> kEnumerateReply
    kOpen = 2,            // u8 interface number -> kResult; the connection is then that device
    kSetFeature = 3,      // report bytes (ID first) -> kResult
    kGetFeature = 4,      // u8 report ID, u16 length -> kFeatureReply
    kWriteOutput = 5,     // report bytes -> kResult
    kSubscribeInput = 6,  // (none) -> kResult, then kInputReport / kUnplugged pushes
    kCtl = 9,             // UTF-8 command line -> kCtlReply
    kWatch = 10,          // (none) -> kResult, then kPlugged / kUnplugged pushes
    // zorsim -> client
    kResult = 64,          // u32 result code
    kEnumerateReply = 65,  // see EnumerateReply
    kFeatureReply = 66,    // u32 result, then the report bytes (ID first) when 0
    kInputReport = 67,     // report bytes (ID first)
    kUnplugged = 68,       // (none)
    kPlugged = 69,         // (none)
    kCtlReply = 70,        // u32 result (0 ok), then UTF-8 text
};

// Largest packet either side sends or accepts.
inline constexpr std::size_t kMaxMessage = 70000;

// What zorsim presents: one USB device with its HID interfaces.
struct SimInterface {
    std::uint8_t number = 0;
    std::vector<std::uint8_t> reportDescriptor;
};
struct EnumerateReply {
    bool plugged = false;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t revision = 0;
    std::vector<SimInterface> interfaces;
};

// Wire forms: u8 type, u8 plugged, u16 vid, u16 pid, u16 rev, u8 count, then per interface
// u8 number, u16 descriptor length, descriptor bytes.
[[nodiscard]] std::vector<std::uint8_t> EncodeEnumerateReply(const EnumerateReply& reply);
[[nodiscard]] std::optional<EnumerateReply> DecodeEnumerateReply(std::span<const std::uint8_t> msg);

// Small helpers for the other messages.
[[nodiscard]] std::vector<std::uint8_t> Message(MessageType type,
                                                std::span<const std::uint8_t> body = {});
[[nodiscard]] std::vector<std::uint8_t> ResultMessage(std::uint32_t result);
[[nodiscard]] std::optional<std::uint32_t> DecodeResult(std::span<const std::uint8_t> msg);
[[nodiscard]] std::vector<std::uint8_t> GetFeatureRequest(std::uint8_t reportId, std::uint16_t length);
[[nodiscard]] std::vector<std::uint8_t> CtlRequest(std::string_view commandLine);
[[nodiscard]] std::vector<std::uint8_t> CtlReply(std::uint32_t result, std::string_view text);

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v);
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v);
[[nodiscard]] std::uint16_t GetU16(std::span<const std::uint8_t> in, std::size_t at);
[[nodiscard]] std::uint32_t GetU32(std::span<const std::uint8_t> in, std::size_t at);

// The socket zorsim listens on: $ZOR_SIM_SOCKET, else config.ini [Transport] SimSocket, else
// <runtime>/zor/zorsim.sock (runtime = $XDG_RUNTIME_DIR, or a private folder in the temp folder).
[[nodiscard]] std::string DefaultSocketPath(std::string_view configuredPath);

}  // namespace zor::simwire
