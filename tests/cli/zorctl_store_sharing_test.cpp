// Several zorctl commands, and the mouse, on one store: no edit is lost and every apply leaves
// the mouse holding what is stored.
#include <gtest/gtest.h>

#include <thread>

#include "device/device_commands.h"
#include "device/profile_image.h"
#include "tests/cli/stored_profile.h"
#include "tests/cli/zorsim_fixture.h"

namespace zor::test {
namespace {

using ZorctlSharing = ZorsimTest;

Bytes Slice(const Bytes& memory, std::uint32_t address, std::size_t length) {
    return {memory.begin() + address, memory.begin() + address + length};
}

template <std::size_t N>
Bytes ToBytes(const std::array<std::uint8_t, N>& block) {
    return {block.begin(), block.end()};
}

// Every stored profile is on the mouse as an apply writes it.
void ExpectMouseHoldsTheStore(const Bytes& memory) {
    ASSERT_EQ(memory.size(), 65536U);
    for (int p = 0; p < kProfileCount; ++p) {
        const ProfileDeviceImage image = EncodeProfileImage(*StoredProfile(p));
        const std::uint32_t page = ProfilePageAddress(p);
        EXPECT_EQ(Slice(memory, page + kOffsetButtonBlock, kButtonBlockSize),
                  ToBytes(image.buttons))
            << "PROFILE" << p + 1;
        EXPECT_EQ(Slice(memory, page + kOffsetLedBlock, kLedBlockSize), ToBytes(image.led))
            << "PROFILE" << p + 1;
        EXPECT_EQ(memory[kAddrReportRateBase + static_cast<std::uint32_t>(p)], image.reportRate)
            << "PROFILE" << p + 1;
    }
}

void RunOk(const std::string& args) {
    const RunResult r = RunZorctl(args);
    ASSERT_EQ(r.exitCode, 0) << args << "\n" << r.output;
}

// An edit stored without --apply by one zorctl reaches the mouse with the next plain apply of
// another: what the mouse must receive is stored, not kept in the editing process.
TEST_F(ZorctlSharing, EditsStoredEarlierReachTheMouseWithAPlainApply) {
    RunOk("apply --all");
    for (const char* edit : {"set --profile 0 rate 1000", "set --profile 4 color 00ff00",
                             "button --profile 1 7 DISABLE", "set dpi 1 800"}) {
        SCOPED_TRACE(edit);
        RunOk(edit);
        RunOk("apply");
        ExpectMouseHoldsTheStore(Memory());
    }
}

// A macro deleted or renamed by zorctl moves the others' numbers: every profile's buttons follow
// them by name, on the store and on the mouse.
TEST_F(ZorctlSharing, MacroDeleteRenumbersTheButtonsOfEveryProfile) {
    RunOk("macro create Alpha");
    RunOk("macro create Zeta");
    RunOk("macro add-key Zeta A");
    RunOk("button --profile 1 7 MACRO Zeta");
    RunOk("apply --all");
    const auto indexOfButton7 = [] {
        return StoredProfile(1)->ConfigInfo.ButtonFuncInfo[6].MacroKeyInfo.nMacroIndex;
    };
    const std::uint16_t before = indexOfButton7();
    RunOk("macro delete Alpha");
    EXPECT_EQ(indexOfButton7(), before - 1);
    RunOk("apply");
    const Bytes memory = Memory();
    ExpectMouseHoldsTheStore(memory);
    // Zeta's steps sit in the slot its new number names.
    const auto zeta = StoredProfile(1)->ConfigInfo.ButtonFuncInfo[6].MacroKeyInfo;
    const DeviceMacroStep first = EncodeMacroStep(zeta.MacroList[0]);
    EXPECT_EQ(Slice(memory, kAddrMacroBase + kMacroSlotStride * (before - 1U), first.size()),
              ToBytes(first));
}

// Two edits of one profile at the same moment: both are stored, in every round.
TEST_F(ZorctlSharing, TwoEditorsOfOneProfileAtOnceLoseNoEdit) {
    RunOk("apply");
    for (int round = 0; round < 6; ++round) {
        const int speed = 2 + round;
        const int lines = 1 + round;
        RunResult first;
        RunResult second;
        std::thread other(
            [&] { first = RunZorctl("set --profile 0 pointer-speed " + std::to_string(speed)); });
        second = RunZorctl("set --profile 0 wheel-lines " + std::to_string(lines));
        other.join();
        ASSERT_EQ(first.exitCode, 0) << first.output;
        ASSERT_EQ(second.exitCode, 0) << second.output;
        const auto stored = StoredProfile(0);
        EXPECT_EQ(stored->ConfigInfo.PointerSpeed, speed) << "round " << round;
        EXPECT_EQ(stored->ConfigInfo.VWheelSpeed, lines) << "round " << round;
    }
}

}  // namespace
}  // namespace zor::test
