#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "profile/wide_text.h"
#include "tests/profile/tdm_fixture.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;
using TdmOperations = TdmFixture;

TEST_F(TdmOperations, SwitchingOutOfRangeChangesNothing) {
    auto dm = Start();
    const auto before = Bytes(dm->FCurrentProfileInfo);
    for (const std::int32_t bad : {5, -1, 1000}) {
        EXPECT_FALSE(dm->SwitchToProfile(bad));
        EXPECT_FALSE(dm->SwitchToProfileGroup(bad == 5 ? 2 : bad));
    }
    EXPECT_EQ(dm->FProfileIndex, 2);
    EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentGame, 2);
    EXPECT_EQ(Bytes(dm->FCurrentProfileInfo), before);
}

TEST_F(TdmOperations, SwitchingLoadsTheSlotAndKeepsUnsavedEditsOut) {
    auto dm = Start();
    dm->FCurrentProfileInfo.ConfigInfo.ReportRate = 250;  // not saved back
    ASSERT_TRUE(dm->SwitchToProfile(0));
    EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentGame, 0);
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.LEDConfig.R, 255);
    ASSERT_TRUE(dm->SwitchToProfile(2));
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.ReportRate, 500);

    ASSERT_TRUE(dm->SwitchToProfileGroup(1));
    EXPECT_EQ(dm->FProfileIndex, 1);
    EXPECT_EQ(dm->FProfileSettingGroup.CurrentProfileGroup, 1);
}

TEST_F(TdmOperations, SaveBackMarksTheSlotAndSavingReachesTheStore) {
    auto dm = Start();
    dm->FCurrentProfileInfo.ConfigInfo.ReportRate = 1000;
    dm->SaveBackToCurrentProfileInfo();
    EXPECT_TRUE(dm->IsProfileChanged(2));
    EXPECT_FALSE(dm->IsProfileChanged(1));
    EXPECT_EQ(store.Find(kDefaultKey, "QELProfile3.pfd"), nullptr);
    dm->SaveBackAllProfileInfoToRegistry();
    for (int n = 1; n <= 5; ++n) {
        const auto* v = store.Find(kDefaultKey, "QELProfile" + std::to_string(n) + ".pfd");
        ASSERT_NE(v, nullptr) << n;
        EXPECT_EQ(v->data.size(), sizeof(TMouseProfileInfo));
    }
    EXPECT_EQ(StoredRecord<TMouseProfileInfo>("QELProfile3.pfd")->ConfigInfo.ReportRate, 1000);
}

TEST_F(TdmOperations, FileSlotIsCreatedWhenMissingAndLoadedWhenPresent) {
    const fs::path folder = dir.Path() / "slots";
    fs::create_directories(folder);
    TProfileSettingGroup group{};
    for (int i = 0; i < kProfileCount; ++i) {
        auto& item = group.ProfileSettingList[i];
        WriteWideTextUtf8(item.FileName, "slot" + std::to_string(i) + ".pfd");
        WriteWideTextUtf8(item.FilePath, folder.string());  // no trailing slash: one is added
        item.UseFile = 1;
    }
    PutRecord("ProfileSettingGroup.pfd", group);
    {
        auto dm = Start();
        for (int i = 0; i < kProfileCount; ++i) {
            const fs::path file = folder / ("slot" + std::to_string(i) + ".pfd");
            ASSERT_TRUE(fs::exists(file)) << i;
            EXPECT_EQ(fs::file_size(file), sizeof(TMouseProfileInfo));
        }
        dm->FCurrentProfileInfo.ConfigInfo.ReportRate = 125;
        dm->SaveBackToCurrentProfileInfo();
        dm->SaveBackAllProfileInfoToFile();
    }
    auto dm = Start();
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.ReportRate, 125);
    EXPECT_EQ(store.Find(kDefaultKey, "slot2.pfd"), nullptr);  // file slots stay out of the store
}

TEST_F(TdmOperations, ProfileFileRoundTripAndRename) {
    auto dm = Start();
    dm->FCurrentProfileInfo.ConfigInfo.LEDConfig.G = 77;
    dm->SaveBackToCurrentProfileInfo();
    const std::string file = (dir.Path() / "export" / "mine.pfd").string();
    ASSERT_TRUE(dm->SaveCurrentProfileInfoToFile(file));
    EXPECT_EQ(fs::file_size(file), sizeof(TMouseProfileInfo));

    ASSERT_TRUE(dm->SwitchToProfile(0));
    ASSERT_TRUE(dm->LoadCurrentProfileInfoFromFile(file));
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.LEDConfig.G, 77);
    EXPECT_FALSE(dm->LoadCurrentProfileInfoFromFile((dir.Path() / "none.pfd").string()));

    dm->ChangeCurrentProfileFileNameAndPath(file);
    EXPECT_EQ(dm->uiProfileGame1.FileName(), "mine.pfd");
    EXPECT_EQ(dm->uiProfileGame1.FilePath(), (dir.Path() / "export").string() + "/");
    const auto& item = dm->FProfileSettingGroup.ProfileSettingList[0];
    EXPECT_EQ(ReadWideTextUtf8(item.FileName), "mine.pfd");

    const std::string longName = (dir.Path() / "export" / "a-very-long-profile-name.pfd").string();
    dm->ChangeCurrentProfileFileNameAndPath(longName);
    EXPECT_EQ(ReadWideTextUtf8(item.FileName),
              std::string("a-very-long-profile-name.pfd").substr(0, 21));
}

TEST_F(TdmOperations, RecordedMacroSurvivesARestart) {
    {
        auto dm = Start();
        TMACROKEYINFO macro{};
        macro.MacroListCount = 2;
        WriteWideTextUtf8(macro.szMacroName, "Recorded");
        dm->SaveBackRecordMacroInfoToRegistry(macro);
    }
    auto dm = Start();
    EXPECT_EQ(dm->FRecordMacroInfo.MacroListCount, 0);  // not loaded at start
    dm->LoadRecordMacroInfoFromRegistry();
    EXPECT_EQ(dm->FRecordMacroInfo.MacroListCount, 2);
    EXPECT_EQ(ReadWideTextUtf8(dm->FRecordMacroInfo.szMacroName), "Recorded");
}

TEST_F(TdmOperations, ReloadFollowsAnotherProgramsSave) {
    auto monitor = Start();
    auto configApp = Start();
    ASSERT_TRUE(configApp->SwitchToProfile(4));
    configApp->FCurrentProfileInfo.ConfigInfo.ReportRate = 250;
    configApp->SaveCurrentProfileInfoToRegistry();
    configApp->FProfileSettingGroup.ProfileIndexOfProfileGroup[0] = 4;
    configApp->SaveProfileGroupSettingInfoToRegistry();
    configApp->SaveBackAllProfileSettingInfo();

    monitor->LoadProfileGroupSettingInfoFromRegistry();
    monitor->LoadAllProfileInfoFromRegistry();
    ASSERT_TRUE(monitor->LoadCurrentProfileInfoFromRegistry());
    EXPECT_EQ(monitor->FProfileIndex, 4);
    EXPECT_EQ(monitor->FAllProfileSettingInfo.CurrentGame, 4);
    EXPECT_EQ(monitor->FCurrentProfileInfo.ConfigInfo.ReportRate, 250);
}

}  // namespace
}  // namespace zor::test
