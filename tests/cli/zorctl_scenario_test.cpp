// A whole profile set up from the shell, carried through a profile file into another slot and
// written into zorsim.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config_core/config_start.h"
#include "device/device_commands.h"
#include "device/device_encoders.h"
#include "macro/macro_steps.h"
#include "tests/cli/stored_profile.h"
#include "tests/cli/zorsim_fixture.h"

namespace zor::test {
namespace {

using ZorctlScenario = ZorsimTest;

// Returns nothing when the range runs past the end of the memory, so comparing it with a non-empty
// block fails instead of reading outside the buffer.
Bytes Slice(const Bytes& memory, std::size_t at, std::size_t size) {
    if (at + size > memory.size()) return {};
    return {memory.begin() + static_cast<std::ptrdiff_t>(at),
            memory.begin() + static_cast<std::ptrdiff_t>(at + size)};
}

// The expected bytes are encoded here from the stored profile and the stored macro list, not taken
// from what zorctl prints, so a wrong write shows even when show looks right.
TEST_F(ZorctlScenario, ProfileSetUpExportedImportedAndAppliedIsInTheMouse) {
    const TempDir dir;
    const std::string file = (dir.Path() / "setup.pfd").string();
    // The order matters: the macro must exist before button 6 can name it, the export must follow
    // every edit of PROFILE1, and the apply comes last. Profile numbers count from 0, so --profile
    // 3 is PROFILE4, while DPI levels and buttons count from 1.
    for (const std::string& command : {
             std::string("set --profile 0 dpi 2 1600"),
             std::string("set --profile 0 color 123456"),
             std::string("set --profile 0 rate 250"),
             std::string("button --profile 0 4 combo_key Ctrl+Shift+Z"),
             std::string("button --profile 0 5 play/pause"),
             std::string("macro create Scenario"),
             std::string("macro add-key Scenario A"),
             std::string("button --profile 0 6 macro Scenario"),
             "export --profile 0 " + file,
             "import --profile 3 " + file,
             std::string("apply --all"),
         }) {
        const RunResult r = RunZorctl(command);
        ASSERT_EQ(r.exitCode, 0) << command << "\n" << r.output;
    }
    const std::string show = RunZorctl("show").output;
    const auto profile4 = show.find("PROFILE4");
    ASSERT_NE(profile4, std::string::npos) << show;
    // Cut down to PROFILE4's own section, because PROFILE1 holds the same settings and would match
    // as well. The colour 123456 is hex: 0x12, 0x34 and 0x56 print as 18, 52 and 86.
    const std::string shown = show.substr(profile4, show.find("PROFILE5", profile4) - profile4);
    for (const char* line :
         {"2: X 1600  Y 1600  on", "Polling rate: 250 Hz", "LED: colour 18, 52, 86",
          "4: COMBO KEY  [Ctrl+Shift+Z]", "5: PLAY/PAUSE", "6: MACRO #3  [<Scenario>"}) {
        EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
    }

    // What the mouse holds for PROFILE4 is that stored profile, and the macro's steps.
    constexpr int kSlot = 3;
    auto sent = StoredProfile(kSlot);
    // Button 6 is element 5 in the stored order, so its macro number is read before the buttons
    // are rearranged for the device.
    const auto index =
        static_cast<std::size_t>(sent->ConfigInfo.ButtonFuncInfo[5].MacroKeyInfo.nMacroIndex);
    ApplyDeviceButtonOrder(*sent);
    sent->ConfigInfo.ButtonCount = kDeviceButtonSlots;
    const ButtonBlock buttons = EncodeButtonBlock(*sent);
    const LedBlock led = EncodeLedBlock(sent->ConfigInfo.LEDConfig);
    const PerformanceBlock performance = EncodePerformanceBlock(*sent);
    const Bytes memory = Memory();
    // The report rate below is read by plain indexing, without Slice's range check, so the size
    // has to be certain first.
    ASSERT_EQ(memory.size(), 65536U);
    const std::size_t page = ProfilePageAddress(kSlot);
    EXPECT_EQ(Slice(memory, page + kOffsetButtonBlock, buttons.size()),
              Bytes(buttons.begin(), buttons.end()));
    EXPECT_EQ(Slice(memory, page + kOffsetLedBlock, led.size()), Bytes(led.begin(), led.end()));
    EXPECT_EQ(Slice(memory, page + kOffsetPerformanceBlock, performance.size()),
              Bytes(performance.begin(), performance.end()));
    // The rate is not part of the profile's page: it is one byte per profile, at the base address
    // plus the slot.
    EXPECT_EQ(memory[kAddrReportRateBase + kSlot], ReportRateCode(*sent));

    const XdgUserFolders folders;
    FileSettingsStore store(folders.SettingsBase());
    const FixedClock clock{std::chrono::system_clock::time_point{}};
    const IniFile config;
    const TDM dm(TDMServices{store, folders, clock, config});
    const OpenedMacroSets opened = OpenMacroSetsForWindow(dm);
    ASSERT_NE(opened.sets, nullptr);
    auto list = std::make_unique<TMACROKEYINFOLIST>();
    opened.sets->CurrentMacroClass().GetMacroKeyInfoList(*list);
    // The number stored in the button must be a valid place in the macro list before it is used as
    // an index; the name then proves that it leads to the right macro.
    ASSERT_LT(index, static_cast<std::size_t>(list->nMacroInfoCount));
    EXPECT_EQ(MacroName(list->MacroInfos[index]), u"Scenario");
    auto table = std::make_unique<DeviceMacroTable>();
    EncodeMacroTable(*list, *table);
    const auto length = static_cast<std::size_t>(table->lengths[index]);
    // With a length of 0 both sides of the next comparison would be empty and it would pass
    // without checking a single step.
    ASSERT_GT(length, 0U);
    EXPECT_EQ(Slice(memory, kAddrMacroBase + kMacroSlotStride * index, length),
              Bytes(table->images[index].begin(), table->images[index].begin() + length));
}

}  // namespace
}  // namespace zor::test
