/*
 * Follows what TDM does when it is constructed: on an empty store, on a store left by an earlier
 * manager, and with different config.ini options. Start builds the manager, and the tests then
 * compare the stored records, the folders on disk and the manager's public state. Settings that
 * steer the start, such as config or failWrites, must be in place before that call.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "profile/wide_text.h"
#include "tests/profile/tdm_fixture.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;

using TdmFirstStart = TdmFixture;

TEST_F(TdmFirstStart, WritesOnlyTheBookkeepingRecords) {
    auto dm = Start();
    const auto names = store.Names(kDefaultKey);
    // The exact list also proves that a first start stores no record for the five profiles
    // themselves.
    EXPECT_EQ(names, (std::vector<std::string>{"ProfileSettingGroup.pfd", "allsettings.pfd"}));
    EXPECT_EQ(store.Find(kDefaultKey, "ProfileSettingGroup.pfd")->data.size(), 30964U);
    EXPECT_EQ(store.Find(kDefaultKey, "allsettings.pfd")->data.size(), 30954U);
}

TEST_F(TdmFirstStart, GroupRecordNamesFiveRegistrySlots) {
    auto dm = Start();
    const auto group = StoredRecord<TProfileSettingGroup>("ProfileSettingGroup.pfd");
    // This text ends in a slash, and the stored MacroPath adds another, so the exact comparison
    // below expects two in a row. The directory check uses a single one.
    const std::string profileFolder = (dir.Path() / "Documents" / "QELProfile").string() + "/";
    EXPECT_EQ(group->CurrentProfileGroup, 0);
    EXPECT_EQ(group->ProfileIndexOfProfileGroup[0], 0);
    EXPECT_EQ(group->ProfileIndexOfProfileGroup[1], 1);
    for (int i = 0; i < kProfileCount; ++i) {
        const TProfileSettingItem& item = group->ProfileSettingList[i];
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(ReadWideTextUtf8(item.FileName), "QELProfile" + n + ".pfd");
        EXPECT_EQ(item.UseFile, 0);
        EXPECT_EQ(item.reserved, 0);
        EXPECT_EQ(ReadWideTextUtf8(item.RegFolder), kDefaultKey);
        EXPECT_EQ(ReadWideTextUtf8(item.FilePath), profileFolder);
        EXPECT_EQ(ReadWideTextUtf8(item.MacroPath), profileFolder + "/QELProfile" + n + "_Macros");
        EXPECT_TRUE(fs::is_directory(profileFolder + "QELProfile" + n + "_Macros")) << n;
        EXPECT_EQ(dm->FProfileGroup[static_cast<std::size_t>(i)]->FileName(),
                  "QELProfile" + n + ".pfd");
    }
    // Entries 0 to 4 hold the profiles; the one after them stays null.
    EXPECT_EQ(dm->FProfileGroup[5], nullptr);
}

TEST_F(TdmFirstStart, OpensOnTheThirdProfile) {
    auto dm = Start();
    const auto all = StoredRecord<TALLGAMESINFO>("allsettings.pfd");
    // The index counts from zero, so 2 is the third profile, whose factory colour is the blue
    // checked below.
    EXPECT_EQ(all->CurrentGame, 2);
    EXPECT_EQ(all->CurrentLanguage, 0);
    EXPECT_EQ(all->Allgameset[0].reserved, 1);
    EXPECT_EQ(dm->FProfileIndex, 2);
    EXPECT_EQ(dm->FProfileGroupIndex, 0);
    const TLEDCONFIG& led = dm->FCurrentProfileInfo.ConfigInfo.LEDConfig;
    EXPECT_EQ((std::array<int, 3>{led.R, led.G, led.B}), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(dm->FUsageAndPage.UsagePage, 0xFFA0);
    EXPECT_EQ(dm->FUsageAndPage.Usage, 1);
    for (int i = 0; i < kProfileCount; ++i) EXPECT_FALSE(dm->IsProfileChanged(i));
}

TEST_F(TdmFirstStart, SecondStartReadsWhatTheFirstStored) {
    {
        // The block destroys the first manager before the second starts, so the values can reach
        // it through the store alone.
        auto dm = Start();
        dm->FProfileIndex = 4;
        dm->SaveBackAllProfileSettingInfo();
        dm->FCurrentProfileInfo.ConfigInfo.ReportRate = 1000;
        // The edit has to be copied into slot 4 first, because SaveProfileInfoToRegistry is given
        // just a slot number and not the working copy.
        dm->SaveBackToProfileInfo(dm->FCurrentProfileInfo, 4);
        ASSERT_TRUE(dm->SaveProfileInfoToRegistry(4));
    }
    auto dm = Start();
    EXPECT_EQ(dm->FProfileIndex, 4);
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.ReportRate, 1000);
}

TEST_F(TdmFirstStart, ConfigIniOptionsNameTheKeyFilesAndFolders) {
    // Key names come in mixed case and one has spaces around its equals sign; the options must be
    // found all the same.
    config = IniFile::Parse(
        "[OPTIONS]\n"
        "ProfileRegFolder = acme\\mouse\n"
        "profileFolder=AcmeProfiles\n"
        "PROFILEPREFIX=Acme\n"
        "profileMacroFolder=Macros\n"
        "[OtherConfig]\nNoLogo=1\n"
        "[HelpFiles]\nEnglish=help_en.pdf\nDeutsch=hilfe.pdf\n");
    auto dm = Start();
    // The configured folder is placed under software, so acme\mouse becomes software\acme\mouse.
    const std::string key = "software\\acme\\mouse";
    EXPECT_EQ(dm->RegistryKeyPath(), key);
    ASSERT_NE(store.Find(key, "allsettings.pfd"), nullptr);
    EXPECT_EQ(dm->uiProfileGame2.FileName(), "Acme2.pfd");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "Documents" / "AcmeProfiles" / "Acme5_Macros"));
    EXPECT_EQ(dm->GetPersonalDocumentMacroDatabasePath(),
              (dir.Path() / "Documents" / "AcmeProfiles" / "Macros" / "MacroSet.MSDB").string());
    EXPECT_EQ(dm->FOtherConfig.Nologo, 1);
    // Comparing vectors makes the order count: the help files must keep their order in the
    // section.
    EXPECT_EQ(dm->FHelpFiles, (std::vector<std::pair<std::string, std::string>>{
                                  {"English", "help_en.pdf"}, {"Deutsch", "hilfe.pdf"}}));
}

TEST_F(TdmFirstStart, ShippedConfigIniKeepsTheBuiltInDefaults) {
    const fs::path shipped = fs::path(ZOR_TEST_DATA_DIR) / ".." / ".." / "assets" / "config.ini";
    // The expected values are the ones an empty config gives too, so the test first makes sure
    // that there is a file to load.
    ASSERT_TRUE(fs::exists(shipped));
    config = IniFile::Load(shipped);
    auto dm = Start();
    EXPECT_EQ(dm->RegistryKeyPath(), kDefaultKey);
    EXPECT_EQ(dm->uiProfileGame1.FileName(), "QELProfile1.pfd");
    EXPECT_EQ(dm->GetPersonalDocumentMacroDatabasePath(),
              (dir.Path() / "Documents" / "QELProfile" / "MacroDB" / "MacroSet.MSDB").string());
}

TEST_F(TdmFirstStart, UnwritableStoreIsReportedToTheCaller) {
    // The constructor writes the bookkeeping records, so a failing store shows up as an exception
    // out of Start.
    store.failWrites = true;
    EXPECT_THROW(Start(), RegistryError);
}

}  // namespace
}  // namespace zor::test
