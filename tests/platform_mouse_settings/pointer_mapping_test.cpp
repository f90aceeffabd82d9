// The profile-to-desktop mappings: ends, defaults and what a damaged profile could carry.
#include "platform/mouse_settings/pointer_mapping.h"

#include <gtest/gtest.h>

#include <string>

namespace zor {
namespace {

// Values outside 1..20 take the result of the nearer end: 0 and -5 give the -0.9 of speed 1, and
// 21 gives the 1.0 of speed 20.
TEST(PointerMapping, SpeedEndsAndDefault) {
    struct Case {
        int speed;
        double expected;
    };
    // Within the range the expected value is (speed - 10) / 10, so 9 gives -0.1 and 11 gives 0.1.
    // The scale is lopsided: it starts at -0.9, not -1.0.
    const Case cases[] = {{1, -0.9}, {9, -0.1}, {10, 0.0},  {11, 0.1},
                          {20, 1.0}, {0, -0.9}, {-5, -0.9}, {21, 1.0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(NormalizedPointerSpeed(c.speed), c.expected) << "speed " << c.speed;
    }
}

TEST(PointerMapping, SpeedRisesWithEveryStepAndStaysInRange) {
    // Stops one short of the maximum because the body also looks at speed + 1.
    for (int speed = kMinPointerSpeed; speed < kMaxPointerSpeed; ++speed) {
        EXPECT_LT(NormalizedPointerSpeed(speed), NormalizedPointerSpeed(speed + 1)) << speed;
        EXPECT_GE(NormalizedPointerSpeed(speed), -1.0);
        EXPECT_LE(NormalizedPointerSpeed(speed + 1), 1.0);
    }
}

// The rows of the profile's acceleration steps 0..3, then levels outside 0..2.
TEST(PointerMapping, AccelerationRows) {
    struct Case {
        int threshold1, threshold2, level;
        CorePointerAcceleration core;
        const char* gnome;
    };
    // A level below 0 counts as 0 and one above 2 counts as 2; a threshold of -3 becomes 0. At
    // level 0 the threshold is 0 too.
    const Case cases[] = {
        {0, 0, 0, {1, 1, 0}, "flat"},      {7, 0, 1, {2, 1, 7}, "adaptive"},
        {4, 6, 2, {4, 1, 4}, "adaptive"},  {4, 0, 1, {2, 1, 4}, "adaptive"},
        {4, 6, 3, {4, 1, 4}, "adaptive"},  {7, 0, -1, {1, 1, 0}, "flat"},
        {-3, 0, 1, {2, 1, 0}, "adaptive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threshold1 << "," << c.threshold2 << "," << c.level);
        const CorePointerAcceleration core = CorePointerAccelerationOf(c.threshold1, c.level);
        EXPECT_EQ(core.numerator, c.core.numerator);
        EXPECT_EQ(core.denominator, c.core.denominator);
        EXPECT_EQ(core.threshold, c.core.threshold);
        // Wrapped in a string so that the text is compared, not the pointers.
        EXPECT_EQ(std::string(GnomeAccelProfile(c.level)), c.gnome);
    }
}

TEST(PointerMapping, DoubleClickAndWheelLinesKeepTheirUnitWithinRange) {
    // Pairs of input and expected result: 199 rises to 200, 901 drops to 900, 550 stays.
    const int doubleClick[][2] = {{199, 200}, {200, 200}, {550, 550},
                                  {900, 900}, {901, 900}, {0, 200}};
    for (const auto& [in, out] : doubleClick) EXPECT_EQ(DoubleClickMilliseconds(in), out) << in;
    const int wheel[][2] = {{-1, 1}, {0, 1}, {1, 1}, {3, 3}, {20, 20}};
    for (const auto& [in, out] : wheel) EXPECT_EQ(WheelScrollLinesOf(in), out) << in;
}

}  // namespace
}  // namespace zor
