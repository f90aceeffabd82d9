// The real zormon puts the current profile's acceleration back into the X server when the mouse
// is plugged in again. Xvfb has no libinput device, so the core pointer control is what shows it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "profile/tdm.h"
#include "tests/device_qt/wait_for.h"
#include "tests/monitor_app/zormon_sim_fixture.h"
#include "tests/support/xvfb.h"

// Xlib last: its macros clash with names in other headers.
#include <X11/Xlib.h>

namespace zor {
namespace {

using namespace std::chrono_literals;

// The first hand-over follows the start; an arrival settles 1.5 s after the last plug-in.
constexpr auto kWait = 15000ms;
// Acceleration step 2 is the row (4, 6, 2): four times from 4 on. Xvfb starts at 2/1 from 4.
constexpr std::uint16_t kProfileStep = 2;

struct PointerControl {
    int numerator;
    int denominator;
    int threshold;
    bool operator==(const PointerControl&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PointerControl& c) {
    return out << c.numerator << "/" << c.denominator << " from " << c.threshold;
}

constexpr PointerControl kProfileControl{4, 1, 4};
constexpr PointerControl kChangedBehindItsBack{3, 1, 9};

struct CloseDisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

class ZormonPointerProcess : public test::ZormonSimFixture {
protected:
    void SetUp() override {
        std::string error;
        xvfb_ = test::Xvfb::Start(error);
        if (!xvfb_) GTEST_SKIP() << (error.empty() ? "Xvfb is not installed" : error);
        AddEnvironment("DISPLAY", xvfb_->Name());
        x_.reset(XOpenDisplay(xvfb_->Name().c_str()));
        ASSERT_NE(x_, nullptr);
        ASSERT_NE(Control(), kProfileControl);

        TDM& dm = Profiles();
        dm.FCurrentProfileInfo.ConfigInfo.PointerAcceleration = kProfileStep;
        dm.SaveBackToCurrentProfileInfo();
        dm.SaveCurrentProfileInfoToRegistry();

        ASSERT_TRUE(StartSim(kWait));
        monitor_ = LaunchMonitor();
    }

    [[nodiscard]] PointerControl Control() const {
        PointerControl c{-1, -1, -1};
        XGetPointerControl(x_.get(), &c.numerator, &c.denominator, &c.threshold);
        return c;
    }

    [[nodiscard]] bool ControlBecomes(const PointerControl& expected) const {
        return test::WaitFor([&] { return Control() == expected; }, kWait);
    }

    std::unique_ptr<test::Xvfb> xvfb_;
    std::unique_ptr<Display, CloseDisplay> x_;
};

TEST_F(ZormonPointerProcess, StartAndAReplugPutTheProfilesAccelerationBack) {
    ASSERT_TRUE(ControlBecomes(kProfileControl)) << "at start: " << Control();
    ASSERT_TRUE(MouseOpened(kWait));

    // Another client, or a new session's defaults, changes it behind the monitor's back.
    XChangePointerControl(x_.get(), True, True, kChangedBehindItsBack.numerator,
                          kChangedBehindItsBack.denominator, kChangedBehindItsBack.threshold);
    XSync(x_.get(), False);
    ASSERT_EQ(Control(), kChangedBehindItsBack);

    Ctl("unplug");
    Ctl("plug");
    EXPECT_TRUE(ControlBecomes(kProfileControl)) << "after the replug: " << Control();
    EXPECT_EQ(monitor_->Stop(), 0);
}

}  // namespace
}  // namespace zor
