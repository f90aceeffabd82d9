#include "device/sim_wire.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/byte_order.h"
#include "platform/folders.h"

namespace zor::simwire {

namespace {

constexpr std::size_t kEnumerateFixedSize = 1 + 1 + 2 + 2 + 2 + 1;
constexpr std::size_t kInterfaceFixedSize = 1 + 2;
constexpr std::size_t kResultSize = 1 + 4;
constexpr const char* kSocketEnv = "ZOR_SIM_SOCKET";
constexpr const char* kSocketName = "zorsim.sock";

}  // namespace

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.resize(out.size() + sizeof v);
    StoreLE(std::span(out).last(sizeof v), v);
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.resize(out.size() + sizeof v);
    StoreLE(std::span(out).last(sizeof v), v);
}

// Out of range reads give 0 so that a short packet can never read past its end; callers check
// the length first wherever 0 would be taken for a real value.
std::uint16_t GetU16(std::span<const std::uint8_t> in, std::size_t at) {
    if (at > in.size() || in.size() - at < 2) return 0;
    return LoadLE<std::uint16_t>(in.subspan(at));
}

std::uint32_t GetU32(std::span<const std::uint8_t> in, std::size_t at) {
    if (at > in.size() || in.size() - at < 4) return 0;
    return LoadLE<std::uint32_t>(in.subspan(at));
}

std::vector<std::uint8_t> Message(MessageType type, std::span<const std::uint8_t> body) {
    std::vector<std::uint8_t> out;
    out.reserve(1 + body.size());
    out.push_back(type);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> ResultMessage(std::uint32_t result) {
    std::vector<std::uint8_t> out{kResult};
    PutU32(out, result);
    return out;
}

std::optional<std::uint32_t> DecodeResult(std::span<const std::uint8_t> msg) {
    if (msg.size() != kResultSize || msg[0] != kResult) return std::nullopt;
    return GetU32(msg, 1);
}

std::vector<std::uint8_t> GetFeatureRequest(std::uint8_t reportId, std::uint16_t length) {
    std::vector<std::uint8_t> out{kGetFeature, reportId};
    PutU16(out, length);
    return out;
}

std::vector<std::uint8_t> CtlRequest(std::string_view commandLine) {
    // Sized first: GCC 12 at -O3 takes an insert into a one-byte vector for an overrun.
    std::vector<std::uint8_t> out(commandLine.size() + 1);
    out[0] = kCtl;
    std::copy(commandLine.begin(), commandLine.end(), out.begin() + 1);
    return out;
}

std::vector<std::uint8_t> CtlReply(std::uint32_t result, std::string_view text) {
    std::vector<std::uint8_t> out{kCtlReply};
    PutU32(out, result);
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

std::vector<std::uint8_t> EncodeEnumerateReply(const EnumerateReply& reply) {
    std::vector<std::uint8_t> out{kEnumerateReply, static_cast<std::uint8_t>(reply.plugged)};
    PutU16(out, reply.vendorId);
    PutU16(out, reply.productId);
    PutU16(out, reply.revision);
    out.push_back(static_cast<std::uint8_t>(reply.interfaces.size()));
    for (const SimInterface& iface : reply.interfaces) {
        out.push_back(iface.number);
        PutU16(out, static_cast<std::uint16_t>(iface.reportDescriptor.size()));
        out.insert(out.end(), iface.reportDescriptor.begin(), iface.reportDescriptor.end());
    }
    return out;
}

std::optional<EnumerateReply> DecodeEnumerateReply(std::span<const std::uint8_t> msg) {
    if (msg.size() < kEnumerateFixedSize || msg[0] != kEnumerateReply || msg[1] > 1) {
        return std::nullopt;
    }
    EnumerateReply reply;
    reply.plugged = msg[1] == 1;
    reply.vendorId = GetU16(msg, 2);
    reply.productId = GetU16(msg, 4);
    reply.revision = GetU16(msg, 6);
    const std::size_t count = msg[8];
    std::size_t at = kEnumerateFixedSize;
    for (std::size_t i = 0; i < count; ++i) {
        if (msg.size() - at < kInterfaceFixedSize) return std::nullopt;
        SimInterface iface;
        iface.number = msg[at];
        const std::size_t length = GetU16(msg, at + 1);
        at += kInterfaceFixedSize;
        if (msg.size() - at < length) return std::nullopt;
        iface.reportDescriptor.assign(msg.begin() + static_cast<std::ptrdiff_t>(at),
                                      msg.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        reply.interfaces.push_back(std::move(iface));
    }
    // Trailing bytes mean the two sides disagree on the format: better refused than guessed.
    if (at != msg.size()) return std::nullopt;
    return reply;
}

std::string DefaultSocketPath(std::string_view configuredPath) {
    const char* env = std::getenv(kSocketEnv);
    if (env != nullptr && *env != '\0') return env;
    if (!configuredPath.empty()) return std::string(configuredPath);
    return (zor::ZorRuntimeFolder() / kSocketName).string();
}

}  // namespace zor::simwire
