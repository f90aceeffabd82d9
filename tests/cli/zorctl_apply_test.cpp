// zorctl's device commands against the real zorsim, each test in its own HOME and socket.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "device/device_commands.h"
#include "device/device_encoders.h"
#include "platform/folders.h"
#include "platform/peer_messages.h"
#include "platform/settings_lock.h"
#include "tests/cli/listening_monitor.h"
#include "tests/cli/stored_profile.h"
#include "tests/cli/zorsim_fixture.h"

namespace zor::test {
namespace {

using ZorctlApply = ZorsimTest;

TEST_F(ZorctlApply, WritesAllFiveProfilesAsTheMouseExpectsThem) {
    const RunResult r = RunZorctl("apply --restore-defaults");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The whole memory of the virtual mouse. The size is asserted first because the lines below
    // index into it without further checks.
    const Bytes memory = Memory();
    ASSERT_EQ(memory.size(), 65536U);
    for (int p = 0; p < kProfileCount; ++p) {
        auto profile = StoredProfile(p);
        const std::uint32_t page = ProfilePageAddress(p);
        // The stored profile is not encoded as it stands: its buttons are first put into the
        // device's order and the count is set to kDeviceButtonSlots. Both must happen before
        // EncodeButtonBlock, or the expected bytes would differ from those sent. Only the loaded
        // object changes here.
        ApplyDeviceButtonOrder(*profile);
        profile->ConfigInfo.ButtonCount = kDeviceButtonSlots;
        const ButtonBlock buttons = EncodeButtonBlock(*profile);
        const LedBlock led = EncodeLedBlock(profile->ConfigInfo.LEDConfig);
        // The expected bytes come from the encoders, so this checks that each block lands on the
        // right page at the right offset, not the encoding itself.
        EXPECT_EQ(Bytes(memory.begin() + page + kOffsetButtonBlock,
                        memory.begin() + page + kOffsetButtonBlock + kButtonBlockSize),
                  Bytes(buttons.begin(), buttons.end()))
            << p;
        EXPECT_EQ(Bytes(memory.begin() + page + kOffsetLedBlock,
                        memory.begin() + page + kOffsetLedBlock + kLedBlockSize),
                  Bytes(led.begin(), led.end()))
            << p;
        EXPECT_EQ(memory[page + kOffsetPerformanceBlock], 5) << p;
        // The report rate lies outside the profile pages, one byte per profile: profile 3 is at
        // kAddrReportRateBase + 3.
        EXPECT_EQ(memory[kAddrReportRateBase + static_cast<std::uint32_t>(p)], 2) << p;  // 500 Hz
    }
    EXPECT_EQ(memory[kAddrActiveProfile], 2);
    // The exact transfer count catches a repeated or skipped transfer even when the memory ends up
    // right. The parts add up as 2 + 4 + 1 + 8 + 20 + 1 + 1 = 37, so each of the five profiles
    // takes four transfers.
    const std::string dump = Ctl("dump").output;
    EXPECT_EQ(JsonField(dump, "session_open"), "false");
    EXPECT_EQ(JsonField(dump, "last_update"), "[1,0]");
    // session 2, the stamp's read 4, time stamp 1, two reads 8, five profiles 20, active
    // profile 1, update 1
    EXPECT_EQ(JsonField(dump, "transfer_count"), "37");
}

TEST_F(ZorctlApply, WithoutAMouseItSaysSoAndExits2) {
    ASSERT_EQ(Ctl("unplug").exitCode, 0);
    const RunResult r = RunZorctl("apply");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("PLEASE CONNECT YOUR MOUSE DEVICE BEFORE APPLY NEW SETTINGS!"),
              std::string::npos)
        << r.output;
    // The profile is in the store although no mouse was there to take it: a missing mouse does not
    // keep the settings from being saved.
    EXPECT_TRUE(fs::exists(home_.ConfigHome() / "zor" / "registry" / "HKEY_CURRENT_USER" /
                           "software" / "software" / "vivozururi" / "QELProfile3.pfd.REG_BINARY"));
}

// Each fault is told in words, its code in brackets only.
TEST_F(ZorctlApply, FaultsDuringTheApplyAreReported) {
    // Both rows fail once the apply is under way, which exits with 3; a mouse missing from the
    // start exits with 2. The first text stops before the error code, so that code is left open,
    // while the second pins 1167.
    const struct {
        const char* fault;
        const char* says;
    } rows[] = {
        {"fail 1", "the mouse was not fully written: the mouse gave no usable answer (transfer error"},
        {"unplug-after 12",
         "the mouse was not fully written: the mouse was unplugged (transfer error 1167)"},
    };
    for (const auto& row : rows) {
        // Plugs the mouse in again before each fault, so a row does not depend on how the one
        // before it left the mouse.
        ASSERT_EQ(Ctl("plug").exitCode, 0);
        ASSERT_EQ(Ctl(row.fault).exitCode, 0) << row.fault;
        const RunResult r = RunZorctl("apply --all");
        EXPECT_EQ(r.exitCode, 3) << row.fault << "\n" << r.output;
        EXPECT_NE(r.output.find(row.says), std::string::npos) << r.output;
    }
}

// An edit of a profile that is not the current one reaches the mouse, and the current level is
// written as the level radio writes it, not replaced by the mouse's.
TEST_F(ZorctlApply, EditsWithApplyReachTheMouse) {
    struct Row {
        const char* command;
        int slot;
        std::uint16_t offset;
        // Builds the bytes the mouse should hold from the profile as stored after the command.
        // Store and mouse are thus compared with each other, and the checks after the loop pin the
        // stored values themselves.
        std::function<Bytes(const TMouseProfileInfo&)> block;
    };
    // Without --profile the edit goes to index 2, the current profile. Each row compares only the
    // block its command changes.
    const Row rows[] = {
        {"set --profile 0 --apply color 123456", 0, kOffsetLedBlock,
         [](const TMouseProfileInfo& p) {
             const LedBlock led = EncodeLedBlock(p.ConfigInfo.LEDConfig);
             return Bytes(led.begin(), led.end());
         }},
        {"set --apply dpi-level 4", 2, kOffsetPerformanceBlock,
         [](const TMouseProfileInfo& p) {
             const PerformanceBlock block = EncodePerformanceBlock(p);
             return Bytes(block.begin(), block.end());
         }},
        {"button --apply 3 copy", 2, kOffsetButtonBlock,
         [](const TMouseProfileInfo& p) {
             // The profile comes in as const and reordering changes it, so a copy is encoded. It
             // lives on the heap rather than on the stack.
             auto sent = std::make_unique<TMouseProfileInfo>(p);
             ApplyDeviceButtonOrder(*sent);
             sent->ConfigInfo.ButtonCount = kDeviceButtonSlots;
             const ButtonBlock block = EncodeButtonBlock(*sent);
             return Bytes(block.begin(), block.end());
         }},
    };
    for (const Row& row : rows) {
        const RunResult r = RunZorctl(row.command);
        ASSERT_EQ(r.exitCode, 0) << row.command << "\n" << r.output;
        const Bytes expected = row.block(*StoredProfile(row.slot));
        const Bytes memory = Memory();
        ASSERT_EQ(memory.size(), 65536U);
        // For the first row this is the page of profile 0 plus kOffsetLedBlock.
        const std::uint32_t at = ProfilePageAddress(row.slot) + row.offset;
        EXPECT_EQ(Bytes(memory.begin() + at, memory.begin() + at + expected.size()), expected)
            << row.command;
    }
    // If a command changed nothing, store and mouse could still agree, so the values are checked
    // too. Color 123456 ends in 56, the blue byte. Level 4 is stored as index 3 and button 3 as
    // entry 2, because the shell counts both from 1.
    EXPECT_EQ(StoredProfile(0)->ConfigInfo.LEDConfig.B, 0x56);
    EXPECT_EQ(StoredProfile(2)->ConfigInfo.CurrentCPIIndex, 3);
    EXPECT_EQ(StoredProfile(2)->ConfigInfo.ButtonFuncInfo[2].MenuItemId, 802);  // COPY
}

TEST_F(ZorctlApply, SelectProfileWritesTheMouseAndTheProfileId) {
    // Profile numbers count from 0 here, so 7 is out of range and refused. The 3 below is accepted
    // and is shown as PROFILE4.
    EXPECT_EQ(RunZorctl("select-profile 7").exitCode, 2);
    const RunResult r = RunZorctl("select-profile 3");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Bytes memory = Memory();
    ASSERT_EQ(memory.size(), 65536U);
    EXPECT_EQ(memory[kAddrActiveProfile], 3);
    EXPECT_EQ(JsonField(Ctl("dump").output, "last_update"), "[1,3]");
    const fs::path id = home_.ConfigHome() / "zor" / "registry" / "HKEY_CURRENT_USER" / "software" /
                        "software" / "vivozururi" / "ProfileID.REG_DWORD";
    // The stored number takes four bytes, the lowest first: 3 becomes 3, 0, 0, 0.
    EXPECT_EQ(ReadFileBytes(id), (Bytes{3, 0, 0, 0}));
    const RunResult show = RunZorctl("show");
    EXPECT_NE(show.output.find("Current profile: PROFILE4"), std::string::npos);
}

// The monitor takes the settings lock for the selection it is told of: told while zorctl still
// held it, each waited on the other until the message timed out.
TEST_F(ZorctlApply, SelectProfileTellsTheMonitorWithTheSettingsLockLetGo) {
    // Atomic because the handler may run on another thread than the test, which is waiting in
    // RunZorctl.
    std::atomic<int> told{0};
    std::atomic<int> lockFree{0};
    ListeningMonitor monitor([&](const PeerFrame& frame) {
        if (frame.message != MSG_SETTINGS_APPLIED) return;
        ++told;
        try {
            // A timeout of zero makes the handler give up at once if the lock is taken, so it
            // never waits on zorctl. A failed attempt throws and skips the increment, leaving
            // lockFree behind told. The lock is let go at the end of the try block.
            const SettingsLock lock = SettingsLock::Acquire(XdgUserFolders().SettingsBase(),
                                                            std::chrono::milliseconds(0));
            ++lockFree;
        } catch (const SettingsLockError&) {
        }
    });
    ASSERT_TRUE(monitor.Listening());
    const RunResult r = RunZorctl("select-profile 1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Pinned to 1 so that the comparison below cannot pass as 0 == 0 when no message came.
    EXPECT_EQ(told.load(), 1);
    EXPECT_EQ(lockFree.load(), told.load());
    EXPECT_EQ(Memory()[kAddrActiveProfile], 1);
}

}  // namespace
}  // namespace zor::test
