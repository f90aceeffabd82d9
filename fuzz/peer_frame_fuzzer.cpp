// Arbitrary bytes read as peer-channel frames, whole and cut into frame-sized pieces as a
// receiver reads its connection. A frame that decodes must encode back to the same bytes, or
// two peers could read one frame differently.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/qt/peer_frame.h"

namespace {

void CheckOne(std::span<const std::uint8_t> bytes) {
    const std::optional<zor::PeerFrame> frame = zor::DecodePeerFrame(bytes);
    if (!frame) return;
    const zor::PeerFrameBytes back = zor::EncodePeerFrame(*frame);
    if (bytes.size() != back.size() || std::memcmp(bytes.data(), back.data(), back.size()) != 0) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> all(data, size);
    CheckOne(all);
    for (std::size_t at = 0; at + zor::kPeerFrameSize <= size; at += zor::kPeerFrameSize) {
        CheckOne(all.subspan(at, zor::kPeerFrameSize));
    }
    return 0;
}
