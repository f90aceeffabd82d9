/*
 * Exercises the codec that turns a PeerFrame into a fixed 32-byte array and back. Frames go
 * through EncodePeerFrame and DecodePeerFrame for equality, and one is compared with a literal
 * byte image. A good frame is then damaged or resized, and the decoder must answer with an empty
 * optional.
 */
#include "platform/qt/peer_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace zor {
namespace {

TEST(PeerFrame, RoundTripsEveryKindAndExtremeValue) {
    const PeerFrame frames[] = {
        {PeerFrameKind::Send, 1, 0x1B7B, 1, 3},
        {PeerFrameKind::Post, 0, 0x1D64, 0, 0},
        {PeerFrameKind::Activate, 0xFFFFFFFF, 0, 0, 1},
        {PeerFrameKind::Answer, 42, 0xFFFFFFFF, std::numeric_limits<std::uint64_t>::max(),
         std::numeric_limits<std::int64_t>::min()},
        {PeerFrameKind::Send, 7, 0x1B80, 0x8000000000000000, -1},
    };
    for (const PeerFrame& frame : frames) {
        const std::optional<PeerFrame> back = DecodePeerFrame(EncodePeerFrame(frame));
        ASSERT_TRUE(back.has_value()) << frame.sequence;
        EXPECT_EQ(*back, frame) << frame.sequence;
    }
}

TEST(PeerFrame, WireLayoutIsLittleEndianAtFixedOffsets) {
    // Distinct bytes make a swapped order or shifted offset visible: 0x04030201 must leave as 01
    // 02 03 04 from offset 8, and -2 as FE followed by seven FF bytes.
    const PeerFrame frame{PeerFrameKind::Post, 0x04030201, 0x1B82, 0x0807060504030201,
                          -2};  // 0xFFFFFFFFFFFFFFFE
    const PeerFrameBytes expected = {
        'Z',  'O',  'R',  'P',  1,    2,    0,    0,     // magic, version, kind, reserved
        0x01, 0x02, 0x03, 0x04, 0x82, 0x1B, 0x00, 0x00,  // sequence, message
        0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // wParam
        0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // lParam
    };
    EXPECT_EQ(EncodePeerFrame(frame), expected);
}

TEST(PeerFrame, RejectsAnythingButOneWellFormedFrame) {
    const PeerFrameBytes good = EncodePeerFrame({PeerFrameKind::Send, 5, 0x1B7D, 2, 0});
    ASSERT_TRUE(DecodePeerFrame(good).has_value());
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    // Each case overwrites one byte of a good frame, so that field alone causes the refusal.
    const Case corruptions[] = {
        {"magic", 0, 'z'},          {"magic last byte", 3, 'Q'},
        {"version 0", 4, 0},        {"version 2", 4, 2},
        {"kind 0", 5, 0},           {"kind 5", 5, 5},
        {"kind 255", 5, 0xFF},      {"reserved low", 6, 1},
        {"reserved high", 7, 0x80},
    };
    for (const Case& c : corruptions) {
        PeerFrameBytes bytes = good;
        bytes[c.at] = c.value;
        EXPECT_FALSE(DecodePeerFrame(bytes).has_value()) << c.what;
    }
    const std::vector<std::uint8_t> whole(good.begin(), good.end());
    // 31 and 33 sit one byte either side of the frame size. The longer one is a good frame plus a
    // zero, so checking a minimum length would not be enough.
    for (const std::size_t size : {std::size_t{0}, std::size_t{31}, std::size_t{33}}) {
        std::vector<std::uint8_t> resized = whole;
        resized.resize(size, 0);
        EXPECT_FALSE(DecodePeerFrame(resized).has_value()) << size;
    }
}

}  // namespace
}  // namespace zor
