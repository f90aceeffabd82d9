/*
 * Converts a PeerFrame to its fixed wire form and back, both directions sharing one table of
 * offsets. Numbers go through StoreLE and LoadLE, so the host's byte order does not matter.
 * Decoding checks length, magic, version, kind and reserved bytes before it fills a frame, so a
 * caller gets a whole frame or nullopt.
 */
#include "platform/qt/peer_frame.h"

#include "platform/byte_order.h"

namespace zor {

namespace {

constexpr std::size_t kMagicAt = 0;
constexpr std::size_t kVersionAt = 4;
constexpr std::size_t kKindAt = 5;
constexpr std::size_t kReservedAt = 6;
constexpr std::size_t kSequenceAt = 8;
constexpr std::size_t kMessageAt = 12;
constexpr std::size_t kWParamAt = 16;
constexpr std::size_t kLParamAt = 24;
// 24 + 8 = 32: moving the last field without changing kPeerFrameSize to match stops the build.
static_assert(kLParamAt + sizeof(std::int64_t) == kPeerFrameSize);

template <typename T>
void Put(PeerFrameBytes& out, std::size_t at, T value) {
    StoreLE(std::span<std::uint8_t>(out).subspan(at), value);
}

template <typename T>
T Get(std::span<const std::uint8_t> in, std::size_t at) {
    return LoadLE<T>(in.subspan(at));
}

// Holds only while the kinds run without gaps from Send to Answer: 0 and 5 are refused, and a kind
// added after Answer needs a new upper bound here.
bool IsKnownKind(std::uint8_t kind) {
    return kind >= static_cast<std::uint8_t>(PeerFrameKind::Send) &&
           kind <= static_cast<std::uint8_t>(PeerFrameKind::Answer);
}

}  // namespace

PeerFrameBytes EncodePeerFrame(const PeerFrame& frame) {
    PeerFrameBytes out{};
    Put(out, kMagicAt, kPeerFrameMagic);
    out[kVersionAt] = kPeerFrameVersion;
    out[kKindAt] = static_cast<std::uint8_t>(frame.kind);
    Put(out, kReservedAt, std::uint16_t{0});
    Put(out, kSequenceAt, frame.sequence);
    Put(out, kMessageAt, frame.message);
    Put(out, kWParamAt, frame.wParam);
    // The sign survives the casts: -1 travels as eight 0xFF bytes and decodes to -1 again.
    Put(out, kLParamAt, static_cast<std::uint64_t>(frame.lParam));
    return out;
}

std::optional<PeerFrame> DecodePeerFrame(std::span<const std::uint8_t> bytes) {
    // Has to come first, because the reads below use fixed offsets up to byte 31.
    if (bytes.size() != kPeerFrameSize) return std::nullopt;
    if (Get<std::uint32_t>(bytes, kMagicAt) != kPeerFrameMagic) return std::nullopt;
    if (bytes[kVersionAt] != kPeerFrameVersion) return std::nullopt;
    if (!IsKnownKind(bytes[kKindAt])) return std::nullopt;
    if (Get<std::uint16_t>(bytes, kReservedAt) != 0) return std::nullopt;
    PeerFrame frame;
    frame.kind = static_cast<PeerFrameKind>(bytes[kKindAt]);
    frame.sequence = Get<std::uint32_t>(bytes, kSequenceAt);
    frame.message = Get<std::uint32_t>(bytes, kMessageAt);
    frame.wParam = Get<std::uint64_t>(bytes, kWParamAt);
    frame.lParam = static_cast<std::int64_t>(Get<std::uint64_t>(bytes, kLParamAt));
    return frame;
}

}  // namespace zor
