/*
 * Pins the factory settings that TDM puts into its five profile slots, its test profile and its
 * working copy. Tests start a manager on the fixture's in-memory store, then read slots back
 * through SlotRecord or look at the manager's public records. Fields are checked by value, and
 * whole records by memcmp or golden files. The restore tests rely on the difference between the
 * working copy, FCurrentProfileInfo, and the slot behind it: SaveBackToCurrentProfileInfo moves
 * edits to the slot, and ReadCurrentProfileInfo brings the slot back.
 */
#include "profile/factory_defaults.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "profile/function_table.h"
#include "profile/wide_text.h"
#include "tests/profile/tdm_fixture.h"
#include "tests/support/golden.h"

namespace zor::test {
namespace {

using FactoryDefaults = TdmFixture;

std::unique_ptr<TMouseProfileInfo> SlotRecord(const TDM& dm, int slot) {
    auto info = std::make_unique<TMouseProfileInfo>();
    // EXPECT records a failed read without leaving the function, so callers get a non-null record
    // in either case.
    EXPECT_TRUE(dm.ReadProfileInfo(*info, slot));
    return info;
}

TEST_F(FactoryDefaults, EachGameProfileHasItsColourAndDpiLevel) {
    struct Case {
        int slot;
        std::int32_t cpiIndex;
        std::array<int, 3> rgb;
    };
    const Case cases[] = {{0, 0, {255, 255, 0}},
                          {1, 1, {0, 255, 0}},
                          {2, 2, {0, 0, 255}},
                          {3, 3, {255, 0, 255}},
                          {4, 4, {255, 0, 0}}};
    auto dm = Start();
    for (const Case& c : cases) {
        const auto info = SlotRecord(*dm, c.slot);
        const TMOUSECONFIGINFO& cfg = info->ConfigInfo;
        EXPECT_EQ(cfg.CurrentCPIIndex, c.cpiIndex) << c.slot;
        EXPECT_EQ((std::array<int, 3>{cfg.LEDConfig.R, cfg.LEDConfig.G, cfg.LEDConfig.B}), c.rgb)
            << c.slot;
        // Values every game profile shares.
        EXPECT_EQ(info->ProfileHeader.FFileVersion, 259);
        // The stamp can be compared exactly because the fixture's clock stands still unless a test
        // advances it.
        EXPECT_DOUBLE_EQ(info->ProfileHeader.FProfileUID.DoubleData, kFixedOleDate);
        EXPECT_EQ(cfg.ButtonCount, 18);
        EXPECT_EQ(cfg.ReportRate, 500);
        EXPECT_EQ(cfg.VWheelSpeed, 3);
        EXPECT_EQ(cfg.DoubleClickSpeed, 550);
        EXPECT_EQ(cfg.PointerSpeed, 10);
        EXPECT_EQ(cfg.PointerAcceleration, 0);
        EXPECT_EQ(cfg.CPILevel, 5);
        EXPECT_EQ(cfg.LEDConfig.BRIGHT_LEVEL, 2);
        EXPECT_EQ(cfg.LEDConfig.BREATH_SPEED, 3);
        const int cpi[] = {1000, 2000, 4000, 8200, 16400};
        for (int level = 0; level < 5; ++level) {
            EXPECT_EQ(cfg.CPIState[level].CPIX, cpi[level]);
            EXPECT_EQ(cfg.CPIState[level].CPIY, cpi[level]);
            EXPECT_EQ(cfg.CPIState[level].Enabled, 1);
            // The flag is 1 although both axes hold the same value, so it cannot be derived by
            // comparing CPIX with CPIY.
            EXPECT_EQ(cfg.UseDiffentXY[level], 1);
        }
    }
}

TEST_F(FactoryDefaults, GameProfileButtons) {
    struct Case {
        int button;
        int functionIndex;
        int category;
        int type;
        int menuItemId;
        int vk;
    };
    // The last column holds Windows virtual-key codes: button 6 sends digit 1 (0x31), 14 digit 9,
    // 15 digit 0, and 16 and 17 the keypad plus and minus. Button 18 lies beyond the ButtonCount
    // of 18, yet its entry still carries its own index and type 13.
    const Case cases[] = {
        {0, 0, 1, 1, 1, 0},      {1, 1, 1, 2, 2, 0},      {2, 2, 1, 3, 3, 0},
        {3, 35, 1, 13, 16, 0},   {4, 33, 1, 10, 14, 0},   {5, 34, 1, 9, 15, 0},
        {6, 5, 8, 16, 6, 0x31},  {14, 5, 8, 16, 6, 0x39}, {15, 5, 8, 16, 6, 0x30},
        {16, 5, 8, 16, 6, 0x6B}, {17, 5, 8, 16, 6, 0x6D}, {18, 0, 0, 13, 0, 0},
    };
    auto dm = Start();
    const auto info = SlotRecord(*dm, 0);
    for (const Case& c : cases) {
        const TBUTTONFUNCINFO& e = info->ConfigInfo.ButtonFuncInfo[c.button];
        EXPECT_EQ(e.ButtonIndex, c.button);
        EXPECT_EQ(e.FunctionIndex, c.functionIndex) << c.button;
        EXPECT_EQ(e.FunctionCategory, c.category) << c.button;
        EXPECT_EQ(e.FunctionType, c.type) << c.button;
        EXPECT_EQ(e.MenuItemId, c.menuItemId) << c.button;
        EXPECT_EQ(e.SingleKeyInfo.nKeyValue1, c.vk) << c.button;
        EXPECT_EQ(e.SingleKeyInfo.nKey1Extended, 0);
        EXPECT_TRUE(ReadWideText(e.SingleKeyInfo.SingleKeyText).empty());
    }
}

TEST_F(FactoryDefaults, ProfileFourIsProfileThreeWithItsOwnColourAndLevel) {
    auto dm = Start();
    auto three = SlotRecord(*dm, 2);
    const auto four = SlotRecord(*dm, 3);
    // Colour and level are levelled out first, so the byte comparison fails on a difference
    // anywhere else in the record, the time stamp included.
    three->ConfigInfo.LEDConfig = four->ConfigInfo.LEDConfig;
    three->ConfigInfo.CurrentCPIIndex = four->ConfigInfo.CurrentCPIIndex;
    EXPECT_EQ(std::memcmp(three.get(), four.get(), sizeof(TMouseProfileInfo)), 0);
}

TEST_F(FactoryDefaults, ImagesMatchGoldenFiles) {
    auto dm = Start();
    for (int slot = 0; slot < kProfileCount; ++slot) {
        ExpectMatchesGolden(Bytes(*SlotRecord(*dm, slot)),
                            "factory/profile" + std::to_string(slot + 1) + ".hex");
    }
    // The test profile is filled in the manager's own member rather than in a slot, so it is read
    // from FTestProfileInfo directly.
    dm->InitTestDefaultValue();
    ExpectMatchesGolden(Bytes(dm->FTestProfileInfo), "factory/test_profile.hex");
    ExpectMatchesGolden(store.Find(kDefaultKey, "allsettings.pfd")->data,
                        "factory/allsettings.hex");
}

TEST_F(FactoryDefaults, TestProfileCarriesMicMuteOnButtonsFiveToEighteen) {
    auto dm = Start();
    dm->InitTestDefaultValue();
    const TMouseProfileInfo& t = dm->FTestProfileInfo;
    const TMOUSECONFIGINFO& c = t.ConfigInfo;
    EXPECT_EQ(c.ButtonCount, 19);
    EXPECT_EQ(c.ReportRate, 125);
    EXPECT_EQ(c.CurrentCPIIndex, 0);
    EXPECT_EQ((std::array<int, 5>{c.LEDConfig.R, c.LEDConfig.G, c.LEDConfig.B,
                                  c.LEDConfig.BRIGHT_LEVEL, c.LEDConfig.BREATH_SPEED}),
              (std::array<int, 5>{255, 0, 0, 2, 2}));
    // Types do not follow the button order: buttons 3 and 4 hold types 5 and 4, while their menu
    // ids stay b + 1.
    const int types[] = {1, 2, 3, 5, 4};
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(c.ButtonFuncInfo[b].FunctionIndex, b);
        EXPECT_EQ(c.ButtonFuncInfo[b].FunctionType, types[b]);
        EXPECT_EQ(c.ButtonFuncInfo[b].MenuItemId, b + 1);
    }
    // This profile counts 19 buttons against 18 in the game profiles, so the loop runs through
    // index 18.
    for (int b = 5; b < 19; ++b) {
        const TBUTTONFUNCINFO& e = c.ButtonFuncInfo[b];
        EXPECT_EQ(e.FunctionType, kFnMicMute);
        EXPECT_EQ(e.FunctionCategory, kCatMicMute);
        EXPECT_EQ(e.FunctionIndex, 14);
        EXPECT_EQ(e.MenuItemId, 0);
        // Column 0 of a table row is not part of the stored mask, so the comparison starts at
        // column 1 and covers three bytes. For button 8 these are 00 01 00.
        EXPECT_EQ(0,
                  std::memcmp(e.MicMuteMask, &MicMuteMaskTable[static_cast<std::size_t>(b)][1], 3))
            << b;
    }
    // The default-game record is profile 1.
    EXPECT_EQ(dm->FDefaultProfileInfo.ConfigInfo.LEDConfig.G, 255);
    // Green at 255 fits both slot 0 and slot 1; level 0 settles that it is slot 0.
    EXPECT_EQ(dm->FDefaultProfileInfo.ConfigInfo.CurrentCPIIndex, 0);
}

TEST_F(FactoryDefaults, RestoreKeepsMacroListAndSensorLiftButReplacesButtons) {
    auto dm = Start();
    // cur, and e below, refer to the manager's working copy, so the checks after the restore see
    // the new contents without fetching them again.
    TMouseProfileInfo& cur = dm->FCurrentProfileInfo;
    cur.MacroKeyInfoList.nMacroInfoCount = 2;
    WriteWideTextUtf8(cur.MacroKeyInfoList.MacroInfos[1].szMacroName, "Macro2");
    cur.ConfigInfo.Sensorlift.SensorLift = 3;
    TBUTTONFUNCINFO& e = cur.ConfigInfo.ButtonFuncInfo[7];
    e.FunctionCategory = kCatMacro;
    e.FunctionType = kFnMacro;
    e.MenuItemId = 1102;
    WriteWideTextUtf8(e.MacroName, "Macro2");
    e.MacroKeyInfo.MacroListCount = 4;
    // The edits go to the slot, then the changed mark is cleared. Without that clearing, the last
    // check could pass on a mark left from before the restore.
    dm->SaveBackToCurrentProfileInfo();
    dm->SetProfileChanged(dm->FProfileIndex, false);

    dm->RestoreCurrentProfileInfoToDefault();
    EXPECT_EQ(cur.MacroKeyInfoList.nMacroInfoCount, 2);
    EXPECT_EQ(ReadWideTextUtf8(cur.MacroKeyInfoList.MacroInfos[1].szMacroName), "Macro2");
    EXPECT_EQ(cur.ConfigInfo.Sensorlift.SensorLift, 3);
    EXPECT_EQ(e.FunctionType, kFnSingleKey);
    EXPECT_TRUE(ReadWideText(e.MacroName).empty());
    EXPECT_EQ(e.MacroKeyInfo.MacroListCount, 0);
    EXPECT_TRUE(dm->GetAllProfilesMacroIndexList().empty());
    EXPECT_TRUE(dm->IsProfileChanged(dm->FProfileIndex));
}

TEST_F(FactoryDefaults, RestoringTwiceChangesOnlyTheTimeStamp) {
    auto dm = Start();
    ASSERT_TRUE(dm->RestoreProfileInfoToDefault(0));
    const auto first = SlotRecord(*dm, 0);
    // Moving the clock by 90 seconds shifts the OLE date by 90/86400 of a day, enough to tell the
    // two stamps apart.
    clock.Advance(std::chrono::seconds(90));
    ASSERT_TRUE(dm->RestoreProfileInfoToDefault(0));
    auto second = SlotRecord(*dm, 0);
    EXPECT_NE(first->ProfileHeader.FProfileUID.DoubleData,
              second->ProfileHeader.FProfileUID.DoubleData);
    // With the stamp copied over, a difference in another byte would mean that the restore depends
    // on earlier state.
    second->ProfileHeader.FProfileUID = first->ProfileHeader.FProfileUID;
    EXPECT_EQ(std::memcmp(first.get(), second.get(), sizeof(TMouseProfileInfo)), 0);
}

TEST_F(FactoryDefaults, RestoringTheCurrentSlotByIndexLeavesTheWorkingCopy) {
    auto dm = Start();
    dm->FCurrentProfileInfo.ConfigInfo.ReportRate = 1000;
    dm->SaveBackToCurrentProfileInfo();
    ASSERT_TRUE(dm->RestoreProfileInfoToDefault(dm->FProfileIndex));
    // Restoring by index rewrites the slot but not the working copy, which keeps 1000 until
    // ReadCurrentProfileInfo loads the factory rate of 500.
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.ReportRate, 1000);
    ASSERT_TRUE(dm->ReadCurrentProfileInfo());
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.ReportRate, 500);
    // Slots run from 0 to 4, so 5 is the first index to be refused.
    EXPECT_FALSE(dm->RestoreProfileInfoToDefault(5));
}

TEST_F(FactoryDefaults, RestoreAllMarksEverySlotChanged) {
    auto dm = Start();
    dm->FCurrentProfileInfo.ConfigInfo.ReportRate = 250;
    dm->SaveBackToCurrentProfileInfo();
    dm->RestoreAllProfileInfoToDefault();
    // Unlike the restore by index, this one refreshes the working copy too, with no read in
    // between.
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.ReportRate, 500);
    for (int i = 0; i < kProfileCount; ++i) EXPECT_TRUE(dm->IsProfileChanged(i));
}

TEST_F(FactoryDefaults, WorkingCopyDefaultsForDpiAndLight) {
    auto dm = Start();
    TMOUSECONFIGINFO& c = dm->FCurrentProfileInfo.ConfigInfo;
    // Level 4 gets odd values beforehand to show what the reset writes: CPIX falls from 123 to 0,
    // while the flag keeps its 1. These defaults are not the factory profile's, which has five
    // enabled levels.
    c.CPIState[4].CPIX = 123;
    c.UseDiffentXY[4] = 1;
    dm->RestoreToDefaultCPISetting();
    EXPECT_EQ(c.CurrentCPIIndex, 1);
    EXPECT_EQ(c.CPIState[3].CPIX, 8200);
    EXPECT_EQ(c.CPIState[3].Enabled, 1);
    EXPECT_EQ(c.CPIState[4].CPIX, 0);
    EXPECT_EQ(c.CPIState[4].Enabled, 0);
    EXPECT_EQ(c.UseDiffentXY[0], 0);
    EXPECT_EQ(c.UseDiffentXY[4], 1);  // level 4's link box is not touched

    // The rate here is 125, not the 500 of a game profile, and the breath speed is 3 where the
    // test profile has 2.
    dm->RestoreToDefaultLightAndReportAdvancedSetting();
    EXPECT_EQ(c.ReportRate, 125);
    EXPECT_EQ((std::array<int, 5>{c.LEDConfig.R, c.LEDConfig.G, c.LEDConfig.B,
                                  c.LEDConfig.BRIGHT_LEVEL, c.LEDConfig.BREATH_SPEED}),
              (std::array<int, 5>{255, 0, 0, 2, 3}));
}

}  // namespace
}  // namespace zor::test
