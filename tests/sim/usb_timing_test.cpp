#include "sim/usb_timing.h"

#include <gtest/gtest.h>

namespace zor::sim {
namespace {

// Transaction times used in the reasons below (worst-case bit stuffing, no host delay):
//   full speed: 9107 ns + 83.54 ns per stuffed bit; SETUP (8 bytes, 77 bits) 15.54 us,
//               64-byte DATA (600 bits) 59.23 us, STATUS (3 bits) 9.36 us, SOF (35 bits)
//               2.92 us, so 997.08 us of each 1 ms frame are usable;
//   high speed: 916.52 ns + 2.083 ns per stuffed bit; SETUP 1.077 us, 64-byte DATA 2.166 us,
//               STATUS 0.923 us, SOF (96 bits) 0.200 us: 124.80 us of each 125 us microframe.
TEST(UsbTiming, ControlTransferTakesWholeFrames) {
    const struct {
        UsbTiming timing;
        std::size_t bytes;
        long long us;
        const char* why;
    } cases[] = {
        {UsbTiming::kNone, 4096, 0, "not modelled"},
        {UsbTiming::kFullSpeed, 0, 1000, "SETUP + STATUS = 24.9 us, one frame"},
        {UsbTiming::kFullSpeed, 16, 1000, "15.54 + 21.81 (16-byte DATA) + 9.36 = 46.7 us"},
        {UsbTiming::kFullSpeed, 1024, 1000, "15.54 + 16 x 59.23 + 9.36 = 972.6 <= 997.08"},
        {UsbTiming::kFullSpeed, 1043, 1000,
         "2.92 + 15.54 + 16 x 59.23 + 24.14 (19-byte DATA) + 9.36 = 999.66 <= 1000"},
        {UsbTiming::kFullSpeed, 1044, 2000,
         "2.92 + 15.54 + 16 x 59.23 + 24.90 (20-byte DATA) + 9.36 = 1000.41: STATUS waits"},
        {UsbTiming::kFullSpeed, 2048, 2000, "16 packets a frame (17 x 59.23 > 997.08): 16 + 16"},
        {UsbTiming::kFullSpeed, 4096, 4000, "64 packets, 16 a frame, STATUS fits the 4th"},
        {UsbTiming::kHighSpeed, 16, 125, "a few us in one microframe"},
        {UsbTiming::kHighSpeed, 2048, 125, "1.08 + 32 x 2.17 + 0.92 = 71.3 us"},
        {UsbTiming::kHighSpeed, 3613, 125,
         "0.200 + 1.077 + 56 x 2.166 + 1.485 (29-byte DATA) + 0.923 = 124.999 <= 125"},
        {UsbTiming::kHighSpeed, 3614, 250,
         "0.200 + 1.077 + 56 x 2.166 + 1.506 (30-byte DATA) + 0.923 = 125.020: STATUS waits"},
        {UsbTiming::kHighSpeed, 4096, 250, "(124.80 - 1.08) / 2.17 = 57 packets, then 7 + STATUS"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ControlTransferTime(c.timing, c.bytes).count(), c.us) << c.bytes << ": " << c.why;
    }
}

TEST(UsbTiming, ParsesTheCommandLineNames) {
    EXPECT_EQ(ParseUsbTiming("none"), UsbTiming::kNone);
    EXPECT_EQ(ParseUsbTiming("full-speed"), UsbTiming::kFullSpeed);
    EXPECT_EQ(ParseUsbTiming("high-speed"), UsbTiming::kHighSpeed);
    EXPECT_FALSE(ParseUsbTiming("full"));
    EXPECT_FALSE(ParseUsbTiming(""));
}

}  // namespace
}  // namespace zor::sim
