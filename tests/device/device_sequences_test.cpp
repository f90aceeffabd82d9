#include "device/device_sequences.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "device/device_encoders.h"
#include "device/win_error.h"
#include "profile/function_table.h"
#include "tests/device/fake_feature_reports.h"

namespace zor {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Log = std::vector<std::string>;
using test::FakeFeatureReports;

// Logs each call with the number of transfers made before it; never sleeps.
class RecordingPump : public IMessagePump {
public:
    RecordingPump(const FakeFeatureReports& hid, Log& log) : hid_(hid), log_(log) {}
    void PumpMessages() override { log_.push_back("pump@" + Transfers()); }
    void Sleep(std::chrono::milliseconds d) override {
        log_.push_back("sleep" + std::to_string(d.count()) + "@" + Transfers());
    }
    [[nodiscard]] std::string Transfers() const { return std::to_string(hid_.reports.size()); }

private:
    const FakeFeatureReports& hid_;
    Log& log_;
};

struct Rig {
    FakeFeatureReports hid;
    Log log;
    RecordingPump pump{hid, log};
};

// Entry i is a single key 'A' + i (HID 4 + i), except entry 18, the microphone mute.
std::unique_ptr<TMouseProfileInfo> MarkedProfile() {
    auto profile = std::make_unique<TMouseProfileInfo>();
    TMOUSECONFIGINFO& c = profile->ConfigInfo;
    for (int i = 0; i < 18; ++i) {
        c.ButtonFuncInfo[i].FunctionType = kFnSingleKey;
        c.ButtonFuncInfo[i].SingleKeyInfo.nKeyValue1 = static_cast<std::uint16_t>('A' + i);
    }
    c.ButtonFuncInfo[18].FunctionType = kFnMicMute;
    c.ButtonFuncInfo[18].MicMuteMask[1] = 0x02;
    c.ButtonCount = 7;  // the device always gets all 19
    c.LEDConfig = {255, 0, 0, 3, 1, 4};
    c.CPILevel = 2;
    c.CurrentCPIIndex = 1;
    c.CPIState[0] = {16000, 800, 1, {}};
    return profile;
}

TEST(WriteProfileToDevice, ButtonsLedPerformanceInOrderWithPauses) {
    Rig rig;
    const auto profile = MarkedProfile();
    ASSERT_EQ(WriteProfileToDevice(rig.hid, rig.pump, *profile, 1), kErrorSuccess);

    EXPECT_EQ(rig.log, (Log{"pump@0", "sleep100@0", "pump@1", "pump@2", "pump@3"}));
    const auto writes = rig.hid.Writes();
    ASSERT_EQ(writes.size(), 3U);
    EXPECT_EQ(writes[0].address, 0x0190);
    EXPECT_EQ(writes[0].reportId, 4);
    EXPECT_EQ(writes[1].address, 0x01F1);
    EXPECT_EQ(writes[1].data, (Bytes{0x00, 0xFF, 0xFF, 3, 1, 4}));
    EXPECT_EQ(writes[2].address, 0x014F);
    EXPECT_EQ(writes[2].reportId, 3);

    Bytes buttons = {19};
    for (const int entry : {0, 1, 2, 6, 7, 8, 3, 5, 4}) {
        const Bytes group = {0x10, 0, static_cast<std::uint8_t>(4 + entry), 0};
        buttons.insert(buttons.end(), group.begin(), group.end());
    }
    buttons.insert(buttons.end(), {0x13, 0x00, 0x02, 0x00});  // entry 18 in slot 9
    for (int entry = 9; entry <= 17; ++entry) {
        const Bytes group = {0x10, 0, static_cast<std::uint8_t>(4 + entry), 0};
        buttons.insert(buttons.end(), group.begin(), group.end());
    }
    EXPECT_EQ(rig.hid.Memory(0x0190, 77), buttons);
    EXPECT_EQ(rig.hid.Memory(0x014F, 7), (Bytes{2, 1, 0x01, 0x40, 0x01, 0x10, 0x00}));
}

TEST(WriteProfileToDevice, FailedTransferDoesNotStopTheRest) {
    struct Case {
        std::vector<std::pair<std::size_t, std::uint32_t>> failures;
        std::uint32_t result;
    };
    const Case cases[] = {
        {{{0, kErrorGenFailure}}, kErrorGenFailure},
        {{{2, kErrorDeviceNotConnected}}, kErrorDeviceNotConnected},
        {{{1, kErrorAccessDenied}, {2, kErrorDeviceNotConnected}}, kErrorAccessDenied},
    };
    for (const Case& c : cases) {
        Rig rig;
        for (const auto& [at, code] : c.failures) rig.hid.failures[at] = code;
        EXPECT_EQ(WriteProfileToDevice(rig.hid, rig.pump, *MarkedProfile(), 0), c.result);
        EXPECT_EQ(rig.hid.reports.size(), 3U);
        EXPECT_EQ(rig.log.size(), 5U);
    }
}

TEST(WriteProfileToDevice, RangeErrorSendsNothing) {
    {
        Rig rig;
        auto profile = MarkedProfile();
        profile->ConfigInfo.CPILevel = 300;
        EXPECT_THROW((void)WriteProfileToDevice(rig.hid, rig.pump, *profile, 0), DeviceRangeError);
        EXPECT_TRUE(rig.hid.reports.empty());
    }
    for (const int p : {-1, 256, INT_MAX}) {
        Rig rig;
        EXPECT_THROW((void)WriteProfileToDevice(rig.hid, rig.pump, *MarkedProfile(), p),
                     DeviceRangeError)
            << p;
        EXPECT_TRUE(rig.hid.reports.empty()) << p;
    }
}

TEST(WriteProfilePerformance, OnlyThePerformanceBlock) {
    Rig rig;
    const auto profile = MarkedProfile();
    ASSERT_EQ(WriteProfilePerformance(rig.hid, rig.pump, *profile, 4), kErrorSuccess);
    EXPECT_EQ(rig.log, (Log{"pump@0", "sleep100@0", "pump@1"}));
    const auto writes = rig.hid.Writes();
    ASSERT_EQ(writes.size(), 1U);
    EXPECT_EQ(writes[0].address, 4 * 256 + 0x4F);
    const PerformanceBlock expected = EncodePerformanceBlock(*profile);
    EXPECT_EQ(writes[0].data, Bytes(expected.begin(), expected.end()));
    EXPECT_EQ(rig.hid.reports.size(), 1U) << "no update command follows";
}

TEST(WritePerformanceSettings, WritesThenUpdatesThenTellsTheMonitor) {
    Rig rig;
    PerformanceBlock block{};
    block.fill(0x42);
    const auto notify = [&] { rig.log.push_back("notify@" + rig.pump.Transfers()); };
    ASSERT_EQ(WritePerformanceSettings(rig.hid, rig.pump, block, 2, notify), kErrorSuccess);

    EXPECT_EQ(rig.log, (Log{"pump@1", "sleep100@1", "pump@2", "sleep100@2", "notify@2"}));
    ASSERT_EQ(rig.hid.reports.size(), 2U);
    EXPECT_EQ(rig.hid.Writes().at(0).address, 2 * 256 + 0x4F);
    EXPECT_EQ(rig.hid.Writes().at(0).data, Bytes(42, 0x42));
    EXPECT_EQ(Bytes(rig.hid.reports[1].bytes.begin(), rig.hid.reports[1].bytes.begin() + 4),
              (Bytes{0x02, 0x01, 0x01, 0x00}));
}

TEST(WritePerformanceSettings, FailuresAreReportedAndTheRestStillHappens) {
    for (const std::size_t failAt : {0, 1}) {
        Rig rig;
        rig.hid.failures[failAt] = kErrorDeviceNotConnected;
        PerformanceBlock block{};
        int notified = 0;
        EXPECT_EQ(WritePerformanceSettings(rig.hid, rig.pump, block, 0, [&] { ++notified; }),
                  kErrorDeviceNotConnected)
            << failAt;
        EXPECT_EQ(rig.hid.reports.size(), 2U) << failAt;
        EXPECT_EQ(notified, 1) << failAt;
    }
}

TEST(NotifyDeviceAndMonitor, WorksWithoutAMonitorCallback) {
    Rig rig;
    EXPECT_EQ(NotifyDeviceAndMonitor(rig.hid, rig.pump, {}), kErrorSuccess);
    EXPECT_EQ(rig.log, (Log{"pump@1", "sleep100@1"}));
    ASSERT_EQ(rig.hid.reports.size(), 1U);
    EXPECT_EQ(rig.hid.reports[0].bytes[1], kCmdUpdate);
}

}  // namespace
}  // namespace zor
