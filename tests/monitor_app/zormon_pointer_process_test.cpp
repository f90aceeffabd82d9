// The real zormon puts the current profile's acceleration back into the X server when the mouse
// is plugged in again. Xvfb has no libinput device, so the core pointer control is what shows it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/file_settings_store.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "profile/tdm.h"
#include "sim/sim_server.h"
#include "tests/device_qt/wait_for.h"
#include "tests/support/child_process.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"

// Xlib last: its macros clash with names in other headers.
#include <X11/Xlib.h>

namespace zor {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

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

class ZormonPointerProcess : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        xvfb_ = test::Xvfb::Start(error);
        if (!xvfb_) GTEST_SKIP() << (error.empty() ? "Xvfb is not installed" : error);
        display_.emplace("DISPLAY", xvfb_->Name());
        x_.reset(XOpenDisplay(xvfb_->Name().c_str()));
        ASSERT_NE(x_, nullptr);
        ASSERT_NE(Control(), kProfileControl);

        TDM dm(TDMServices{store_, folders_, clock_, config_});
        dm.FCurrentProfileInfo.ConfigInfo.PointerAcceleration = kProfileStep;
        dm.SaveBackToCurrentProfileInfo();
        dm.SaveCurrentProfileInfoToRegistry();

        sim_ = std::make_unique<test::ChildProcess>(
            std::vector<std::string>{ZOR_BIN_DIR "/zorsim", "--socket", socket_});
        ASSERT_TRUE(test::WaitFor([&] { return fs::exists(socket_); }, kWait));
        monitor_ =
            std::make_unique<test::ChildProcess>(std::vector<std::string>{ZOR_BIN_DIR "/zormon"});
    }

    [[nodiscard]] PointerControl Control() const {
        PointerControl c{-1, -1, -1};
        XGetPointerControl(x_.get(), &c.numerator, &c.denominator, &c.threshold);
        return c;
    }

    [[nodiscard]] bool ControlBecomes(const PointerControl& expected) const {
        return test::WaitFor([&] { return Control() == expected; }, kWait);
    }

    std::string Ctl(const std::string& line) {
        const auto outcomes = sim::SendCtl(socket_, std::vector<std::string>{line});
        return outcomes.empty() || !outcomes[0].delivered ? std::string() : outcomes[0].text;
    }

    long Dump(const std::string& field) {
        const std::string text = Ctl("dump");
        std::smatch match;
        if (!std::regex_search(text, match, std::regex("\"" + field + "\": (\\d+)"))) return -1;
        return std::stol(match[1]);
    }

    test::TempHome home_;
    test::ScopedEnv platform_{"QT_QPA_PLATFORM", "offscreen"};
    test::ScopedEnv backend_{"ZOR_HID_BACKEND", "sim"};
    std::string socket_ = (home_.RuntimeDir() / "zorsim.sock").string();
    test::ScopedEnv simSocket_{"ZOR_SIM_SOCKET", socket_};
    XdgUserFolders folders_;
    FileSettingsStore store_{folders_.SettingsBase()};
    test::FixedClock clock_{std::chrono::system_clock::time_point{}};
    IniFile config_ = IniFile::Load(fs::path(ZOR_BIN_DIR) / "config.ini");
    std::unique_ptr<test::Xvfb> xvfb_;
    std::optional<test::ScopedEnv> display_;
    std::unique_ptr<Display, CloseDisplay> x_;
    std::unique_ptr<test::ChildProcess> sim_;
    std::unique_ptr<test::ChildProcess> monitor_;
};

TEST_F(ZormonPointerProcess, StartAndAReplugPutTheProfilesAccelerationBack) {
    ASSERT_TRUE(ControlBecomes(kProfileControl)) << "at start: " << Control();
    ASSERT_TRUE(test::WaitFor([&] { return Dump("input_readers") == 1; }, kWait));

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
