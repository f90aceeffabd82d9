// The real zormon against zorsim on a private session bus, with this process as the desktop's
// notification service: the mouse's profile and DPI switches arrive as one bubble.
#include <gtest/gtest.h>

#include <QMetaType>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/peer_messages.h"
#include "platform/qt/peer_channel.h"
#include "platform/qt/qt_text.h"
#include "profile/shared_names.h"
#include "profile/tdm.h"
#include "tests/device_qt/wait_for.h"
#include "tests/monitor_app/notification_service.h"
#include "tests/monitor_app/zormon_sim_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using Calls = std::vector<test::RecordingNotifications::Call>;

constexpr auto kWait = 8000ms;
// The first opening comes about 3 s after start (1.5 s start arrival + 1.5 s debounce).
constexpr auto kStartWait = 10000ms;
constexpr std::uint16_t kProfile2Level3X = 4000;
constexpr std::uint16_t kProfile1Level3X = 1600;

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = kWait) {
    return test::WaitFor(done, timeout);
}

class ZormonNotices : public test::ZormonSimFixture {
protected:
    void SetUp() override {
        if (!test::PrivateSessionBus::Installed()) GTEST_SKIP() << "no dbus-daemon here";
        bus_ = std::make_unique<test::PrivateSessionBus>();
        ASSERT_TRUE(bus_->Running());
        StoreDpiValue(0, kProfile1Level3X);
        StoreDpiValue(1, kProfile2Level3X);
        ASSERT_TRUE(StartSim(kWait));
    }

    // The monitor on `busAddress` (empty: a session without a bus).
    void StartMonitor(const std::string& busAddress) {
        const test::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", busAddress);
        monitor_ = LaunchMonitor();
        ASSERT_TRUE(MouseOpened(kStartWait)) << "zormon never opened the mouse";
    }

    void StartService() {
        service_ = std::make_unique<test::RecordingNotifications>(bus_->Address());
        ASSERT_TRUE(service_->Serving());
    }

    // The X value of the third DPI level of a stored profile.
    void StoreDpiValue(int slot, std::uint16_t x) {
        auto info = std::make_unique<TMouseProfileInfo>();
        ASSERT_TRUE(Profiles().ReadProfileInfo(*info, slot));
        info->ConfigInfo.CPIState[2].CPIX = x;
        ASSERT_TRUE(Profiles().SaveBackToProfileInfo(*info, slot));
        ASSERT_TRUE(Profiles().SaveProfileInfoToRegistry(slot));
    }

    // Plays `report` and waits for the notice it brings.
    ::testing::AssertionResult PlayAndExpect(const std::string& report, const QString& summary) {
        const std::size_t before = service_->Calls().size();
        Ctl(report);
        if (!WaitFor([&] { return service_->Calls().size() > before; })) {
            return ::testing::AssertionFailure() << "no notice for " << report;
        }
        if (service_->Calls().back().summary != summary) {
            return ::testing::AssertionFailure()
                   << "notice '" << service_->Calls().back().summary.toStdString() << "' for "
                   << report;
        }
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<test::PrivateSessionBus> bus_;
    std::unique_ptr<test::RecordingNotifications> service_;
};

TEST_F(ZormonNotices, SwitchesOnTheMouseUpdateOneLowUrgencyBubble) {
    StartService();
    StartMonitor(bus_->Address());
    ASSERT_TRUE(PlayAndExpect("report 08 01 01 00 00 00 00 00", "PROFILE2"));
    const Calls& calls = service_->Calls();
    EXPECT_EQ(calls[0].appName, "GAMING MOUSE MONITOR");
    EXPECT_EQ(calls[0].replacesId, 0U);
    EXPECT_GT(calls[0].expireTimeout, 0);
    const QVariant urgency = calls[0].hints.value(QStringLiteral("urgency"));
    EXPECT_EQ(urgency.metaType().id(), QMetaType::UChar);
    EXPECT_EQ(urgency.value<uchar>(), 0);

    // The level's value comes from the profile now on the mouse, not the one zormon loaded.
    EXPECT_TRUE(PlayAndExpect("report 08 02 02 00 00 00 00 00",
                              QStringLiteral("DPI 3 \u00b7 %1").arg(kProfile2Level3X)));
    EXPECT_EQ(calls[1].replacesId, calls[0].answeredId);

    Profiles().FAllProfileSettingInfo.CurrentLanguage = 1;
    Profiles().SaveBackAllProfileSettingInfo();
    ASSERT_TRUE(
        SendPeerMessage(ToQString(kMonitorWindowClass), MSG_LANGUAGE_CHANGED, 0, 0).has_value());
    EXPECT_TRUE(PlayAndExpect("report 08 01 00 00 00 00 00 00", QString::fromUtf8("配置1")));
    EXPECT_TRUE(PlayAndExpect("report 08 02 02 00 00 00 00 00",
                              QStringLiteral("DPI 3 \u00b7 %1").arg(kProfile1Level3X)));
    for (const auto& call : calls) EXPECT_EQ(call.body, "") << call.summary.toStdString();
    EXPECT_EQ(calls.back().replacesId, calls[0].answeredId);
}

TEST_F(ZormonNotices, AKindTurnedOffIsNotShownTheOtherStill) {
    constexpr std::uint16_t kProfile4Level3X = 3200;
    StoreDpiValue(3, kProfile4Level3X);
    StartService();
    StartMonitor(bus_->Address());
    const test::FinishedProgram off =
        test::RunToEnd({ZOR_BIN_DIR "/zorctl", "notices", "dpi", "off"});
    ASSERT_EQ(off.exitCode, 0) << off.output;
    // A DPI notice would arrive before the profile one that follows it.
    Ctl("report 08 02 01 00 00 00 00 00");
    ASSERT_TRUE(PlayAndExpect("report 08 01 03 00 00 00 00 00", "PROFILE4"));
    EXPECT_EQ(service_->Calls().size(), 1U);

    const test::FinishedProgram on =
        test::RunToEnd({ZOR_BIN_DIR "/zorctl", "notices", "dpi", "on"});
    ASSERT_EQ(on.exitCode, 0) << on.output;
    EXPECT_TRUE(PlayAndExpect("report 08 02 02 00 00 00 00 00",
                              QStringLiteral("DPI 3 \u00b7 %1").arg(kProfile4Level3X)));
}

// Without a service, or without a bus at all, the monitor goes on handling the mouse; a
// service that comes later gets the next notice as a new bubble.
TEST_F(ZormonNotices, WithoutAServiceTheMouseIsStillHandled) {
    for (const bool withBus : {true, false}) {
        SCOPED_TRACE(withBus ? "a bus without the service" : "no bus");
        StartMonitor(withBus ? bus_->Address() : std::string());
        // A profile switch last: once it is stored, every report before it has been handled.
        for (const char* profile : {"01", "02", "03"}) {
            Ctl("report 08 02 01 00 00 00 00 00");
            Ctl(std::string("report 08 01 ") + profile + " 00 00 00 00 00");
        }
        ASSERT_TRUE(WaitFor([&] { return StoredProfileId() == 3U; }));
        EXPECT_TRUE(monitor_->Alive());
        if (withBus) {
            StartService();
            // The burst's newest notices may still be on their way when the service appears and
            // reach it first: the next switch's notice comes all the same, and comes last.
            Ctl("report 08 01 04 00 00 00 00 00");
            const auto profile5 = [&] {
                for (const auto& call : service_->Calls()) {
                    if (call.summary == QStringLiteral("PROFILE5")) return true;
                }
                return false;
            };
            ASSERT_TRUE(WaitFor(profile5));
            const auto& calls = service_->Calls();
            EXPECT_EQ(calls.back().summary, QStringLiteral("PROFILE5"));
            EXPECT_EQ(calls[0].replacesId, 0U) << "a new bubble";
            service_.reset();
        }
        EXPECT_EQ(monitor_->Stop(), 0);
        monitor_.reset();
        ASSERT_TRUE(WaitFor([&] { return Dump("input_readers") == 0; }));
    }
}

}  // namespace
}  // namespace zor
