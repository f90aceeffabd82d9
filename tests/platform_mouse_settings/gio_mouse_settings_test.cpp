// The GNOME backend against the installed schema on GSettings' memory backend: values set
// through the backend are read back by an independent GSettings object.
#include "platform/mouse_settings/gio_mouse_settings.h"

#include <gtest/gtest.h>

#include "tests/platform_mouse_settings/desktop_readback.h"

namespace zor {
namespace {

class GioMouseSettingsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(backend_) << "gsettings-desktop-schemas is missing"; }

    test::GnomeMouseKeys keys_;  // defaults first, before the backend writes
    std::unique_ptr<GioMouseSettings> backend_ = GioMouseSettings::Create();
};

TEST_F(GioMouseSettingsTest, PointerSpeedReachesSpeedKey) {
    const std::pair<int, double> cases[] = {{20, 1.0}, {1, -0.9}, {15, 0.5}, {10, 0.0}};
    for (const auto& [speed, expected] : cases) {
        backend_->SetPointerSpeed(speed);
        EXPECT_DOUBLE_EQ(keys_.Speed(), expected) << "speed " << speed;
    }
}

TEST_F(GioMouseSettingsTest, AccelerationSwitchesProfileBetweenFlatAndAdaptive) {
    EXPECT_EQ(keys_.AccelProfile(), "default");
    backend_->SetAcceleration(0, 0, 0);
    EXPECT_EQ(keys_.AccelProfile(), "flat");
    backend_->SetAcceleration(4, 6, 2);
    EXPECT_EQ(keys_.AccelProfile(), "adaptive");
    backend_->SetAcceleration(0, 0, 0);
    EXPECT_EQ(keys_.AccelProfile(), "flat");
}

TEST_F(GioMouseSettingsTest, DoubleClickTimeInMillisecondsClampedToProfileRange) {
    backend_->SetDoubleClickTime(900);
    EXPECT_EQ(keys_.DoubleClick(), 900);
    backend_->SetDoubleClickTime(0);
    EXPECT_EQ(keys_.DoubleClick(), 200);
}

// GSettings aborts the program on an unknown schema; the lookup must come first.
TEST(GioMouseSettings, MissingSchemaMeansNoBackend) {
    EXPECT_EQ(GioMouseSettings::Create("org.zor.test.no-such-schema"), nullptr);
}

}  // namespace
}  // namespace zor
