#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zor {

// One request or answer on the peer channel. Every frame has the same 32 bytes, little-endian:
//   0  u32 magic "ZORP"     4  u8 version (1)   5  u8 kind   6  u16 reserved (0)
//   8  u32 sequence        12  u32 message number
//  16  u64 wParam          24  i64 lParam (an answer carries the handler's result here)
enum class PeerFrameKind : std::uint8_t { Send = 1, Post = 2, Activate = 3, Answer = 4 };

struct PeerFrame {
    PeerFrameKind kind = PeerFrameKind::Send;
    std::uint32_t sequence = 0;
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;

    friend bool operator==(const PeerFrame&, const PeerFrame&) = default;
};

inline constexpr std::uint32_t kPeerFrameMagic = 0x50524F5A;  // "ZORP" on the wire
inline constexpr std::uint8_t kPeerFrameVersion = 1;
inline constexpr std::size_t kPeerFrameSize = 32;

using PeerFrameBytes = std::array<std::uint8_t, kPeerFrameSize>;

[[nodiscard]] PeerFrameBytes EncodePeerFrame(const PeerFrame& frame);

// nullopt unless `bytes` is exactly one frame with our magic and version, a known kind and
// zero reserved bytes; anything else came from a stranger or a broken peer.
[[nodiscard]] std::optional<PeerFrame> DecodePeerFrame(std::span<const std::uint8_t> bytes);

}  // namespace zor
