// Arbitrary bytes read as peer-channel frames, whole and cut into frame-sized pieces as a
// receiver reads its connection. A frame that decodes must encode back to the same bytes, or
// two peers could read one frame differently; and exactly the well-formed frames decode.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/qt/peer_frame.h"

namespace {

// Read straight from the layout, so that a decoder refusing a good frame is caught too.
bool WellFormed(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != zor::kPeerFrameSize) return false;
    const std::uint32_t magic =
        bytes[0] | bytes[1] << 8U | bytes[2] << 16U | static_cast<std::uint32_t>(bytes[3]) << 24U;
    const std::uint8_t kind = bytes[5];
    return magic == zor::kPeerFrameMagic && bytes[4] == zor::kPeerFrameVersion && kind >= 1 &&
           kind <= 4 && bytes[6] == 0 && bytes[7] == 0;
}

void CheckOne(std::span<const std::uint8_t> bytes) {
    const std::optional<zor::PeerFrame> frame = zor::DecodePeerFrame(bytes);
    if (frame.has_value() != WellFormed(bytes)) std::abort();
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
