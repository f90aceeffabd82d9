/*
 * Fixes the byte layout of the messages between the simulator and its clients, and where its
 * socket is looked for. Each message starts with a type byte, and integers go low byte first. The
 * decoders must take a message whole: one cut short, too long or of another type gives no value.
 */
#include "device/sim_wire.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/support/temp_env.h"

namespace zor::simwire {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SimWire, EnumerateReplyWireFormAndRoundTrip) {
    EnumerateReply reply;
    reply.plugged = true;
    reply.vendorId = 0x1D57;
    reply.productId = 0xFA60;
    reply.revision = 0x0100;
    reply.interfaces = {{0, {}}, {1, {0xAA, 0xBB}}};
    // After the type come the plugged flag, three 16-bit values and the interface count; each
    // interface is its number, a 16-bit descriptor length and the descriptor bytes.
    const Bytes expected = {65, 1,    0x57, 0x1D, 0x60, 0xFA, 0x00, 0x01, 2,
                            0,  0x00, 0x00, 1,    0x02, 0x00, 0xAA, 0xBB};
    const Bytes wire = EncodeEnumerateReply(reply);
    ASSERT_EQ(wire, expected);

    const auto decoded = DecodeEnumerateReply(wire);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->plugged);
    EXPECT_EQ(decoded->vendorId, 0x1D57);
    EXPECT_EQ(decoded->productId, 0xFA60);
    EXPECT_EQ(decoded->revision, 0x0100);
    ASSERT_EQ(decoded->interfaces.size(), 2u);
    EXPECT_EQ(decoded->interfaces[1].number, 1);
    EXPECT_EQ(decoded->interfaces[1].reportDescriptor, (Bytes{0xAA, 0xBB}));
}

TEST(SimWire, DecodeRefusesBrokenEnumerateReplies) {
    EnumerateReply reply;
    reply.interfaces = {{1, {0xAA, 0xBB, 0xCC}}};
    const Bytes good = EncodeEnumerateReply(reply);
    ASSERT_TRUE(DecodeEnumerateReply(good));

    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_FALSE(DecodeEnumerateReply(std::span(good).first(n))) << "cut to " << n;
    }
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes wrongType = good;
    wrongType[0] = kResult;
    Bytes badFlag = good;
    badFlag[1] = 2;
    Bytes lengthPastEnd = good;
    // Byte 10 is the low half of the descriptor length, after nine bytes of fixed fields and the
    // interface number: 4 claims one byte more than the 3 present.
    lengthPastEnd[10] = 4;
    for (const Bytes& bad : {trailing, wrongType, badFlag, lengthPastEnd}) {
        EXPECT_FALSE(DecodeEnumerateReply(bad));
    }
}

TEST(SimWire, SmallMessagesAndIntegers) {
    // 1167 is 0x048F, sent as 8F 04 00 00.
    EXPECT_EQ(ResultMessage(1167), (Bytes{64, 0x8F, 0x04, 0, 0}));
    EXPECT_EQ(GetFeatureRequest(6, 4096), (Bytes{4, 6, 0x00, 0x10}));
    EXPECT_EQ(CtlRequest("dump"), (Bytes{9, 'd', 'u', 'm', 'p'}));
    EXPECT_EQ(CtlReply(87, "x"), (Bytes{70, 87, 0, 0, 0, 'x'}));
    EXPECT_EQ(Message(kInputReport, Bytes{8, 1}), (Bytes{67, 8, 1}));

    EXPECT_EQ(DecodeResult(ResultMessage(0x12345678)), 0x12345678u);
    EXPECT_FALSE(DecodeResult(Bytes{64, 0, 0, 0}));
    EXPECT_FALSE(DecodeResult(Bytes{64, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(DecodeResult(Bytes{66, 0, 0, 0, 0}));

    const Bytes in = {0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_EQ(GetU16(in, 3), 0x0504);
    EXPECT_EQ(GetU32(in, 1), 0x05040302u);
    // Reads past the end give 0 instead of touching memory beyond the packet.
    EXPECT_EQ(GetU16(in, 4), 0);
    // Four bytes from index 2 would need index 5, one past the last, so the answer is 0 and not a
    // partial value.
    EXPECT_EQ(GetU32(in, 2), 0u);
    EXPECT_EQ(GetU32(in, 99), 0u);
}

TEST(SimWire, SocketPathPrecedence) {
    const test::TempHome home;
    const std::filesystem::path runtimeSocket = home.RuntimeDir() / "zor" / "zorsim.sock";
    {
        const test::ScopedEnv env("ZOR_SIM_SOCKET", "/tmp/env.sock");
        EXPECT_EQ(DefaultSocketPath("/tmp/configured.sock"), "/tmp/env.sock");
    }
    // The inner scope has ended the first override by now; an empty variable counts as not set.
    const test::ScopedEnv unset("ZOR_SIM_SOCKET", "");
    EXPECT_EQ(DefaultSocketPath("/tmp/configured.sock"), "/tmp/configured.sock");
    EXPECT_EQ(DefaultSocketPath(""), runtimeSocket.string());

    struct stat info {};
    ASSERT_EQ(::stat(runtimeSocket.parent_path().c_str(), &info), 0);
    // The socket's folder must exist after the call and be closed to everyone but the owner.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace zor::simwire
