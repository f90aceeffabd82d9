/*
 * Drives the profile manager through its normal work: switching slots, saving to the store or to
 * files, renaming, and starting again on what was saved. An edit is made in FCurrentProfileInfo,
 * SaveBackToCurrentProfileInfo carries it to the slot in memory, and a separate save call takes it
 * to the store or file. The fixture's store and folder outlive each manager, so destroying one and
 * calling Start again acts as a program restart. Without stored settings a manager starts on slot
 * 2, which many checks build on.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "profile/wide_text.h"
#include "tests/profile/tdm_fixture.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;
using TdmOperations = TdmFixture;

TEST_F(TdmOperations, SwitchingOutOfRangeChangesNothing) {
    auto dm = Start();
    const auto before = Bytes(dm->FCurrentProfileInfo);
    // Slot 5 is the first past the end. There are two groups, so the same round tries group 2, the
    // nearest bad one.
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
    // 500 is the factory rate of slot 2: switching back reloads the slot, and the 250 is gone
    // because it was never copied there.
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
    // Saving back reaches only the slot in memory. The store stays untouched until the next call,
    // which writes all five slots, the unchanged ones too.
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
        // Start writes a full record for each named file that does not exist yet. The second
        // manager below must then read slot 2's file, as its 125 differs from the factory 500.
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

    // Slot 0 is made current so that the 77 can only come from the file, the edit itself having
    // been made in slot 2.
    ASSERT_TRUE(dm->SwitchToProfile(0));
    ASSERT_TRUE(dm->LoadCurrentProfileInfoFromFile(file));
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.LEDConfig.G, 77);
    EXPECT_FALSE(dm->LoadCurrentProfileInfoFromFile((dir.Path() / "none.pfd").string()));

    dm->ChangeCurrentProfileFileNameAndPath(file);
    EXPECT_EQ(dm->uiProfileGame1.FileName(), "mine.pfd");
    EXPECT_EQ(dm->uiProfileGame1.FilePath(), (dir.Path() / "export").string() + "/");
    // Being a reference, this also shows the second rename below. That name has 28 characters and
    // is cut to 21, losing its extension.
    const auto& item = dm->FProfileSettingGroup.ProfileSettingList[0];
    EXPECT_EQ(ReadWideTextUtf8(item.FileName), "mine.pfd");

    const std::string longName = (dir.Path() / "export" / "a-very-long-profile-name.pfd").string();
    dm->ChangeCurrentProfileFileNameAndPath(longName);
    EXPECT_EQ(ReadWideTextUtf8(item.FileName),
              std::string("a-very-long-profile-name.pfd").substr(0, 21));
}

// The store's value name and the group record's name must be the same cut name, or the next
// start looks the profile up under a name it was never saved as.
TEST_F(TdmOperations, LongProfileNameIsFoundAgainAfterARestart) {
    // The limit is 21 UTF-16 units, and a character such as this one takes two, a surrogate pair.
    // After 20 letters only one unit is left, so the whole character is dropped and 20 letters
    // stay; after 19 it fits exactly and only the .pfd is lost.
    const struct {
        const char* what;
        std::string name;
        std::string kept;
    } cases[] = {
        {"ascii", "a-very-long-profile-name.pfd", "a-very-long-profile-n"},
        {"pair across the cut", std::string(20, 'x') + "\xF0\x9F\x98\x80.pfd",
         std::string(20, 'x')},
        {"pair inside", std::string(19, 'x') + "\xF0\x9F\x98\x80.pfd",
         std::string(19, 'x') + "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySettingsStore fresh;
        store = std::move(fresh);
        {
            auto dm = Start();
            dm->ChangeCurrentProfileFileNameAndPath((dir.Path() / c.name).string());
            EXPECT_EQ(dm->uiProfileGame3.FileName(), c.kept);
            EXPECT_EQ(ReadWideTextUtf8(dm->FProfileSettingGroup.ProfileSettingList[2].FileName),
                      c.kept);
            dm->FCurrentProfileInfo.ConfigInfo.ReportRate = 250;
            // Both saves are needed: the first writes the profile under the cut name, the second
            // writes the group record that gives the next start that name. Finding 250 instead of
            // the factory 500 proves that the two match.
            dm->SaveCurrentProfileInfoToRegistry();
            dm->SaveProfileGroupSettingInfoToRegistry();
        }
        auto dm = Start();
        EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.ReportRate, 250);
    }
}

// Sets a file size limit of 0 for as long as it lives: every write fails, for root as well.
class NoFileWrites {
public:
    // SIGXFSZ has to be ignored before the limit drops, since its default action ends the process;
    // once ignored, the write just fails with EFBIG. Both settings hold for the whole process, so
    // output redirected to a regular file is blocked too while this object lives.
    NoFileWrites() : oldHandler_(::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit none = saved_;
        // Only the soft limit is lowered. With the hard limit kept, the destructor can raise it
        // again without privileges.
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoFileWrites() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    // A copy's destructor would lift the limit while the first object still relies on it.
    NoFileWrites(const NoFileWrites&) = delete;
    NoFileWrites& operator=(const NoFileWrites&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int);
};

// A file slot whose folder is empty, missing or unwritable: the programs still start, edits
// reach the file the slot reads, and a save that cannot reach it says so.
TEST_F(TdmOperations, FileSlotFolderFaultsAtStart) {
    const struct {
        const char* what;
        std::string folder;     // stored, relative to the test folder unless empty
        fs::path expectedFile;  // relative to the test folder; empty when nothing can be written
        bool writesFail;
    } cases[] = {
        {"empty path means the profile folder", "", "Documents/QELProfile/slot.pfd", false},
        {"missing folder is created", "missing/deeper", "missing/deeper/slot.pfd", false},
        {"folder is a file", "plain", "", false},
        {"writes fail", "slots", "", true},
    };
    WriteFileBytes(dir.Path() / "plain", {1});
    fs::create_directories(dir.Path() / "slots");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TProfileSettingGroup group{};
        for (int i = 0; i < kProfileCount; ++i) {
            WriteWideTextUtf8(group.ProfileSettingList[i].FileName, "r" + std::to_string(i));
        }
        auto& item = group.ProfileSettingList[2];
        WriteWideTextUtf8(item.FileName, "slot.pfd");
        WriteWideTextUtf8(item.FilePath, c.folder.empty() ? "" : (dir.Path() / c.folder).string());
        item.UseFile = 1;
        PutRecord("ProfileSettingGroup.pfd", group);

        std::unique_ptr<TDM> dm;
        {
            // The guard lives to the end of this block, so the limit is gone before the file is
            // looked at and before the next case writes its own.
            const auto limit = c.writesFail ? std::make_unique<NoFileWrites>() : nullptr;
            EXPECT_NO_THROW(dm = Start());
            if (!dm) continue;
            EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.ButtonCount, 18);  // defaults in memory
            dm->FCurrentProfileInfo.ConfigInfo.ReportRate = 125;
            dm->SaveBackToCurrentProfileInfo();
            bool saved = false;
            // A failing save may return false or throw; both count as telling the caller. What
            // must not happen is a returned true with nothing written.
            try {
                saved = dm->SaveCurrentProfileInfoToFile();
            } catch (const std::system_error&) {
                saved = false;
            }
            EXPECT_EQ(saved, !c.expectedFile.empty());
        }
        if (c.expectedFile.empty()) continue;
        const fs::path file = dir.Path() / c.expectedFile;
        // Reported without ASSERT, so the remaining cases still run.
        if (!fs::exists(file)) {
            ADD_FAILURE() << file << " missing";
            continue;
        }
        EXPECT_EQ(FromBytes<TMouseProfileInfo>(ReadFileBytes(file))->ConfigInfo.ReportRate, 125);
    }
}

TEST_F(TdmOperations, RecordedMacroSurvivesARestart) {
    {
        auto dm = Start();
        TMACROKEYINFO macro{};
        macro.MacroListCount = 2;
        WriteWideTextUtf8(macro.szMacroName, "Recorded");
        // The macro goes straight to the store, and an explicit load is needed to get it back: the
        // new manager shows a count of 0 first and 2 after loading.
        dm->SaveBackRecordMacroInfoToRegistry(macro);
    }
    auto dm = Start();
    EXPECT_EQ(dm->FRecordMacroInfo.MacroListCount, 0);  // not loaded at start
    dm->LoadRecordMacroInfoFromRegistry();
    EXPECT_EQ(dm->FRecordMacroInfo.MacroListCount, 2);
    EXPECT_EQ(ReadWideTextUtf8(dm->FRecordMacroInfo.szMacroName), "Recorded");
}

TEST_F(TdmOperations, ReloadFollowsAnotherProgramsSave) {
    // Both managers share one store, and the first starts before the second saves, so its memory
    // keeps slot 2 until it reloads.
    auto monitor = Start();
    auto configApp = Start();
    ASSERT_TRUE(configApp->SwitchToProfile(4));
    configApp->FCurrentProfileInfo.ConfigInfo.ReportRate = 250;
    configApp->SaveCurrentProfileInfoToRegistry();
    configApp->FProfileSettingGroup.ProfileIndexOfProfileGroup[0] = 4;
    configApp->SaveProfileGroupSettingInfoToRegistry();
    configApp->SaveBackAllProfileSettingInfo();

    // The group record carries the slot names and each group's slot, so it is reloaded ahead of
    // the profiles. After the three calls the monitor has moved from slot 2 to slot 4.
    monitor->LoadProfileGroupSettingInfoFromRegistry();
    monitor->LoadAllProfileInfoFromRegistry();
    ASSERT_TRUE(monitor->LoadCurrentProfileInfoFromRegistry());
    EXPECT_EQ(monitor->FProfileIndex, 4);
    EXPECT_EQ(monitor->FAllProfileSettingInfo.CurrentGame, 4);
    EXPECT_EQ(monitor->FCurrentProfileInfo.ConfigInfo.ReportRate, 250);
}

}  // namespace
}  // namespace zor::test
