// The X11 backend against a private Xvfb: the core pointer control read back by another
// client, and the libinput speed property, which Xvfb's devices only have when a test adds it.
#include "platform/mouse_settings/x11_mouse_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "tests/platform_mouse_settings/desktop_readback.h"

// Xlib last: its macros clash with names in other headers.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace zor {
namespace {

using test::PointerControl;

// A client of its own that adds and reads device properties; what it added goes with it, so
// the suite's server is as Xvfb made it for the next case.
class PropertyClient {
public:
    explicit PropertyClient(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}
    ~PropertyClient() {
        if (display_ == nullptr) return;
        for (const auto& [device, property] : added_) XIDeleteProperty(display_, device, property);
        XCloseDisplay(display_);
    }
    PropertyClient(const PropertyClient&) = delete;
    PropertyClient& operator=(const PropertyClient&) = delete;

    // The first slave pointer (Xvfb's XTEST pointer); 0 when there is none.
    [[nodiscard]] int SlavePointer() const {
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
        int id = 0;
        for (int i = 0; i < count && id == 0; ++i) {
            if (devices[i].use == XISlavePointer) id = devices[i].deviceid;
        }
        XIFreeDeviceInfo(devices);
        return id;
    }

    void SetFloat(int device, const char* property, float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        XIChangeProperty(display_, device, Add(device, property), FloatType(), 32, PropModeReplace,
                         reinterpret_cast<unsigned char*>(&bits), 1);
        XSync(display_, False);
    }

    void SetFlag(int device, const char* property) {
        unsigned char on = 1;
        XIChangeProperty(display_, device, Add(device, property), IntegerType(), 8, PropModeReplace,
                         &on, 1);
        XSync(display_, False);
    }

    [[nodiscard]] std::optional<float> GetFloat(int device, const char* property) const {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::optional<float> result;
        if (XIGetProperty(display_, device, XInternAtom(display_, property, False), 0, 1, False,
                          FloatType(), &type, &format, &items, &after, &data) == Success &&
            type == FloatType() && format == 32 && items == 1) {
            float value = 0;
            std::memcpy(&value, data, sizeof value);
            result = value;
        }
        if (data != nullptr) XFree(data);
        return result;
    }

    [[nodiscard]] bool Open() const { return display_ != nullptr; }

private:
    [[nodiscard]] Atom FloatType() const { return XInternAtom(display_, "FLOAT", False); }
    [[nodiscard]] Atom IntegerType() const { return XInternAtom(display_, "INTEGER", False); }
    Atom Add(int device, const char* property) {
        const Atom atom = XInternAtom(display_, property, False);
        added_.emplace_back(device, atom);
        return atom;
    }

    Display* display_;
    std::vector<std::pair<int, Atom>> added_;
};

constexpr const char* kSpeedProperty = "libinput Accel Speed";

class X11MouseSettingsTest : public test::XvfbSuite {
protected:
    void SetUp() override {
        XvfbSuite::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        backend_ = X11MouseSettings::Create(DisplayName());
        ASSERT_TRUE(backend_);
    }

    std::unique_ptr<X11MouseSettings> backend_;
};

TEST_F(X11MouseSettingsTest, AccelerationRowsReachCorePointerControl) {
    struct Case {
        int threshold1, threshold2, level;
        PointerControl expected;
    };
    // Each row differs from the one before, so a write that did not happen shows.
    const Case cases[] = {
        {7, 0, 1, {2, 1, 7}}, {4, 6, 2, {4, 1, 4}}, {0, 0, 0, {1, 1, 0}}, {4, 0, 1, {2, 1, 4}}};
    for (const Case& c : cases) {
        backend_->SetAcceleration(c.threshold1, c.threshold2, c.level);
        const PointerControl seen = test::ReadPointerControl(DisplayName());
        EXPECT_EQ(seen, c.expected)
            << c.threshold1 << "," << c.threshold2 << "," << c.level << " -> " << seen.numerator
            << "/" << seen.denominator << " @" << seen.threshold;
    }
}

TEST_F(X11MouseSettingsTest, SpeedWithoutLibinputDevicesIsSkipped) {
    backend_->SetAcceleration(7, 0, 1);
    backend_->SetPointerSpeed(20);
    EXPECT_EQ(backend_->SpeedDevicesLastSet(), 0);
    EXPECT_EQ(test::ReadPointerControl(DisplayName()), (PointerControl{2, 1, 7}));
}

// Xvfb's slave pointer dressed as a libinput mouse: it gets the speed property at 0.5.
class LibinputMouseTest : public X11MouseSettingsTest {
protected:
    void SetUp() override {
        X11MouseSettingsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        client_ = std::make_unique<PropertyClient>(DisplayName());
        ASSERT_TRUE(client_->Open());
        pointer_ = client_->SlavePointer();
        ASSERT_NE(pointer_, 0);
        client_->SetFloat(pointer_, kSpeedProperty, 0.5F);
    }

    std::unique_ptr<PropertyClient> client_;
    int pointer_ = 0;
};

TEST_F(LibinputMouseTest, SpeedReachesEveryMouseWithTheProperty) {
    const std::pair<int, float> cases[] = {{20, 1.0F}, {1, -0.9F}, {10, 0.0F}};
    for (const auto& [speed, expected] : cases) {
        backend_->SetPointerSpeed(speed);
        EXPECT_EQ(backend_->SpeedDevicesLastSet(), 1);
        EXPECT_EQ(client_->GetFloat(pointer_, kSpeedProperty), expected) << "speed " << speed;
    }
}

TEST_F(LibinputMouseTest, TouchpadKeepsItsSpeed) {
    client_->SetFlag(pointer_, "libinput Tapping Enabled");
    backend_->SetPointerSpeed(20);
    EXPECT_EQ(backend_->SpeedDevicesLastSet(), 0);
    EXPECT_EQ(client_->GetFloat(pointer_, kSpeedProperty), 0.5F);
}

TEST(X11MouseSettings, UnreachableDisplayMeansNoBackend) {
    EXPECT_EQ(X11MouseSettings::Create(":59000"), nullptr);
}

}  // namespace
}  // namespace zor
