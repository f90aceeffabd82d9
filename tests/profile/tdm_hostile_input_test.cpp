// Stored records are outside input: whatever bytes they carry, the manager must stay inside its
// records and arrays and end up on a valid profile slot.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "profile/function_table.h"
#include "profile/wide_text.h"
#include "tests/profile/confined_file_slot.h"
#include "tests/profile/tdm_fixture.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;
using TdmHostileInput = TdmFixture;

// Builds a group record with sound values: five store slots named QELProfile1.pfd to
// QELProfile5.pfd, so index 2 is QELProfile3.pfd. Value initialization leaves UseFile and the
// current group at 0.
TProfileSettingGroup FactoryGroup() {
    TProfileSettingGroup group{};
    for (int i = 0; i < kProfileCount; ++i) {
        WriteWideTextUtf8(group.ProfileSettingList[i].FileName,
                          "QELProfile" + std::to_string(i + 1) + ".pfd");
    }
    // Group 1 points at slot 1, while group 0 keeps slot 0 from the zeroed record. The first test
    // expects the same two numbers as fallbacks for a bad slot.
    group.ProfileIndexOfProfileGroup[1] = 1;
    return group;
}

// Three stored numbers choose the slot: the current group, the slot that group points at, and
// CurrentGame, which wins when it is in range. A bad number falls back by itself and leaves the
// valid ones in force.
TEST_F(TdmHostileInput, IndicesOutOfRangeFallBackToFactoryValues) {
    struct Case {
        const char* what;
        std::int32_t currentGroup;
        std::int32_t slotOfGroup0;
        std::int32_t slotOfGroup1;
        std::uint16_t currentGame;
        std::int32_t expectedGroup;
        std::int32_t expectedSlot;
    };
    // In "group too large", group 7 becomes 0, game 9 is ignored and group 0's own slot 3 is
    // taken. In "slot of group too large", group 1 stands and its slot 99 becomes 1. Game 4 is the
    // last valid slot, 5 the first invalid one.
    const Case cases[] = {
        {"group too large", 7, 3, 4, 9, 0, 3},
        {"group negative", -1, 3, 4, 9, 0, 3},
        {"slot of group negative", 0, -3, 4, 9, 0, 0},
        {"slot of group too large", 1, 2, 99, 77, 1, 1},
        {"all valid, game wins", 1, 2, 3, 4, 1, 4},
        {"game out of range keeps the group's slot", 1, 2, 3, 5, 1, 3},
        {"game far out of range", 0, 1, 3, 0xFFFF, 0, 1},
    };
    for (const Case& c : cases) {
        TProfileSettingGroup group = FactoryGroup();
        group.CurrentProfileGroup = c.currentGroup;
        group.ProfileIndexOfProfileGroup[0] = c.slotOfGroup0;
        group.ProfileIndexOfProfileGroup[1] = c.slotOfGroup1;
        PutRecord("ProfileSettingGroup.pfd", group);
        TALLGAMESINFO all{};
        all.CurrentGame = c.currentGame;
        PutRecord("allsettings.pfd", all);

        auto dm = Start();
        EXPECT_EQ(dm->FProfileGroupIndex, c.expectedGroup) << c.what;
        EXPECT_EQ(dm->FProfileIndex, c.expectedSlot) << c.what;
        // CurrentGame is corrected in memory too, so a stored 0xFFFF does not stay next to slot 1.
        EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentGame, c.expectedSlot) << c.what;
        // The working copy is the slot's profile, so the next apply writes nothing new.
        auto slot = std::make_unique<TMouseProfileInfo>();
        ASSERT_TRUE(dm->ReadProfileInfo(*slot, dm->FProfileIndex)) << c.what;
        EXPECT_EQ(Bytes(dm->FCurrentProfileInfo), Bytes(*slot)) << c.what;
        EXPECT_TRUE(dm->SwitchToProfileGroup(dm->FProfileGroupIndex)) << c.what;
        EXPECT_TRUE(TDM::IsProfileIndexInRange(dm->FProfileIndex)) << c.what;
    }
}

// ButtonCount comes from the record, so the scan must not follow it past the 19 entries of
// ButtonFuncInfo: 1000 gives indices 0 to 18, just as 19 does, while 0 and -5 give an empty list.
TEST_F(TdmHostileInput, MacroScanStopsAtTheEntriesAProfileHas) {
    struct Case {
        std::int32_t buttonCount;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {1000, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {19, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {2, {0, 1}},
        {0, {}},
        {-5, {}}};
    for (const Case& c : cases) {
        auto dm = Start();
        auto info = std::make_unique<TMouseProfileInfo>();
        info->ConfigInfo.ButtonCount = c.buttonCount;
        // Every entry gets its own macro index whatever ButtonCount says, so the list shows how
        // far the scan went: with a count of 2, entries 2 to 18 hold macros too but must not
        // appear.
        for (int b = 0; b < kButtonEntryCount; ++b) {
            info->ConfigInfo.ButtonFuncInfo[b].FunctionCategory = kCatMacro;
            info->ConfigInfo.ButtonFuncInfo[b].MacroKeyInfo.nMacroIndex =
                static_cast<std::uint16_t>(b);
        }
        // All slots receive the same record, so each index must be listed once although every
        // profile uses it.
        for (int slot = 0; slot < kProfileCount; ++slot) dm->SaveBackToProfileInfo(*info, slot);
        EXPECT_EQ(dm->GetAllProfilesMacroIndexList(), c.expected) << c.buttonCount;
    }
}

TEST_F(TdmHostileInput, MacroIndicesAreListedOnceInOrderOfFirstUse) {
    auto dm = Start();
    auto info = std::make_unique<TMouseProfileInfo>();
    info->ConfigInfo.ButtonCount = 18;
    // Buttons 3 and 9 share macro 3, and slot 4 uses it again below, so three uses must yield one
    // list entry.
    for (int b : {3, 9}) {
        info->ConfigInfo.ButtonFuncInfo[b].FunctionCategory = kCatMacro;
        info->ConfigInfo.ButtonFuncInfo[b].MacroKeyInfo.nMacroIndex = 3;
    }
    dm->SaveBackToProfileInfo(*info, 0);
    info->ConfigInfo.ButtonFuncInfo[9].FunctionCategory = kCatPlain;
    dm->SaveBackToProfileInfo(*info, 4);
    EXPECT_EQ(dm->GetAllProfilesMacroIndexList(), (std::vector<std::int32_t>{3}));
}

TEST_F(TdmHostileInput, ShortLongAndMistypedValues) {
    struct Case {
        const char* what;
        std::function<void(MemorySettingsStore&)> arrange;
    };
    const Case cases[] = {
        {"group cut short",
         [](MemorySettingsStore& s) {
             s.Put(kDefaultKey, "ProfileSettingGroup.pfd", std::vector<std::uint8_t>(30, 0xFF));
         }},
        {"group grown",
         [](MemorySettingsStore& s) {
             // A sound record followed by 0xEE filler up to 200000 bytes; copying by the value's
             // length instead of the record's would run past the structure.
             auto bytes = Bytes(FactoryGroup());
             bytes.resize(200000, 0xEE);
             s.Put(kDefaultKey, "ProfileSettingGroup.pfd", bytes);
         }},
        {"all-settings as a number",
         [](MemorySettingsStore& s) {
             s.Put(kDefaultKey, "allsettings.pfd", {2, 0, 0, 0},
                   MemorySettingsStore::RegType::Dword);
         }},
        {"empty values",
         [](MemorySettingsStore& s) {
             s.Put(kDefaultKey, "ProfileSettingGroup.pfd", {});
             s.Put(kDefaultKey, "allsettings.pfd", {});
             s.Put(kDefaultKey, "QELProfile3.pfd", {});
         }},
        {"profile cut short",
         [](MemorySettingsStore& s) {
             // The sound group record makes start look up QELProfile3.pfd, and with no
             // allsettings.pfd stored the start slot is index 2, so the damaged profile is the one
             // wanted as current.
             s.Put(kDefaultKey, "ProfileSettingGroup.pfd", Bytes(FactoryGroup()));
             s.Put(kDefaultKey, "QELProfile3.pfd", std::vector<std::uint8_t>(30, 0x7F));
         }},
        {"profile emptied",
         [](MemorySettingsStore& s) {
             s.Put(kDefaultKey, "ProfileSettingGroup.pfd", Bytes(FactoryGroup()));
             s.Put(kDefaultKey, "QELProfile3.pfd", {});
         }},
        {"profile as a number",
         [](MemorySettingsStore& s) {
             s.Put(kDefaultKey, "ProfileSettingGroup.pfd", Bytes(FactoryGroup()));
             s.Put(kDefaultKey, "QELProfile3.pfd", {1, 0, 0, 0},
                   MemorySettingsStore::RegType::Dword);
         }},
    };
    for (const Case& c : cases) {
        MemorySettingsStore fresh;
        // Moving an empty store over the fixture's one drops the values of the previous case.
        store = std::move(fresh);
        c.arrange(store);
        auto dm = Start();
        EXPECT_TRUE(TDM::IsProfileIndexInRange(dm->FProfileIndex)) << c.what;
        EXPECT_NO_THROW(dm->RestoreAllProfileInfoToDefault()) << c.what;
        // The restore ran just before, so the factory version 259 is expected whatever start made
        // of the record.
        EXPECT_EQ(dm->FCurrentProfileInfo.ProfileHeader.FFileVersion, 259) << c.what;
        EXPECT_NO_THROW(dm->SaveBackAllProfileInfoToRegistry()) << c.what;
    }
}

// A profile of any other size than the record's is unreadable: the slot gets factory values
// and a chosen file is refused, so no zero, truncated or oversized profile is ever taken.
TEST_F(TdmHostileInput, ProfileOfTheWrongSizeIsUnreadable) {
    const fs::path folder = dir.Path() / "slots";
    fs::create_directories(folder);
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{30}, sizeof(TMouseProfileInfo) + 100}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> wrong(size, 0x7F);
        for (const bool fileSlot : {false, true}) {
            MemorySettingsStore fresh;
            store = std::move(fresh);
            TProfileSettingGroup group = FactoryGroup();
            // Index 2 is the slot start selects when no allsettings.pfd is stored, so this record
            // decides what FCurrentProfileInfo holds.
            if (fileSlot) {
                group.ProfileSettingList[2].UseFile = 1;
                WriteWideTextUtf8(group.ProfileSettingList[2].FilePath, folder.string());
                WriteFileBytes(folder / "QELProfile3.pfd", wrong);
            } else {
                store.Put(kDefaultKey, "QELProfile3.pfd", wrong);
            }
            PutRecord("ProfileSettingGroup.pfd", group);
            auto dm = Start();
            EXPECT_EQ(dm->FCurrentProfileInfo.ProfileHeader.FFileVersion, 259) << fileSlot;
            EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.ButtonCount, 18) << fileSlot;
            EXPECT_EQ(dm->uiProfileGame3.StreamData().size(), sizeof(TMouseProfileInfo));
            // Said once, with the record's place, and kept as it is until the profile is saved.
            ASSERT_EQ(dm->FUnreadableRecords.size(), 1U) << fileSlot;
            EXPECT_EQ(dm->FUnreadableRecords[0].what, "PROFILE3");
            EXPECT_NE(DescribeUnreadableRecord(dm->FUnreadableRecords[0])
                          .find("factory values stand in for it"),
                      std::string::npos);
            if (fileSlot) {
                EXPECT_NE(
                    dm->FUnreadableRecords[0].reason.find((folder / "QELProfile3.pfd").string()),
                    std::string::npos)
                    << dm->FUnreadableRecords[0].reason;
                // Factory values stay in memory: the wrong bytes are still in place after start,
                // in the file here and in the store below.
                EXPECT_EQ(ReadFileBytes(folder / "QELProfile3.pfd"), wrong);
            } else {
                EXPECT_EQ(store.Find(kDefaultKey, "QELProfile3.pfd")->data, wrong);
            }
        }

        // This manager starts on the store left by the last round, the file slot, so its working
        // copy holds factory values. Refusing the chosen file must change neither that copy nor
        // the slot's stream.
        auto dm = Start();
        const fs::path chosen = dir.Path() / "chosen.pfd";
        WriteFileBytes(chosen, wrong);
        const auto before = Bytes(dm->FCurrentProfileInfo);
        EXPECT_FALSE(dm->LoadCurrentProfileInfoFromFile(chosen.string()));
        EXPECT_EQ(Bytes(dm->FCurrentProfileInfo), before);
        EXPECT_EQ(dm->uiProfileGame3.StreamData().size(), sizeof(TMouseProfileInfo));
    }
}

TEST_F(TdmHostileInput, MistypedBookkeepingValueIsReplacedByDefaults) {
    // As a little-endian number these bytes read 4. Slot 2 at the end therefore shows that
    // defaults were used, not the content of the mistyped value.
    store.Put(kDefaultKey, "allsettings.pfd", {4, 0, 0, 0}, MemorySettingsStore::RegType::Dword);
    auto dm = Start();
    const auto* value = store.Find(kDefaultKey, "allsettings.pfd");
    ASSERT_NE(value, nullptr);
    // Start itself rewrites the value with the binary type and the full record size, so the next
    // start does not meet the wrong type again.
    EXPECT_EQ(value->type, MemorySettingsStore::RegType::Binary);
    EXPECT_EQ(value->data.size(), sizeof(TALLGAMESINFO));
    EXPECT_EQ(dm->FProfileIndex, 2);
}

TEST_F(TdmHostileInput, NamesWithoutTerminatorStayInsideTheirField) {
    TProfileSettingGroup group = FactoryGroup();
    for (auto& item : group.ProfileSettingList) {
        // Filling the arrays to their last element leaves no terminator, so reading has to stop at
        // the field's length. FileName then gives exactly kProfileFileNameChars letters instead of
        // running on into whatever follows.
        std::fill(std::begin(item.FileName), std::end(item.FileName), u'N');
        std::fill(std::begin(item.FilePath), std::end(item.FilePath), u'P');
    }
    PutRecord("ProfileSettingGroup.pfd", group);
    auto dm = Start();
    EXPECT_EQ(dm->uiProfileGame1.FileName(), std::string(kProfileFileNameChars, 'N'));
    EXPECT_EQ(dm->uiProfileGame1.FilePath(), "");  // no such folder: not taken
}

TEST_F(TdmHostileInput, UnknownUseFileValueGivesFactoryValuesNotAZeroRecord) {
    TProfileSettingGroup group = FactoryGroup();
    // The other tests use 0 for a store slot and 1 for a file slot; 7 is neither. The slot must
    // still be filled, since a zeroed record would have version 0 and no buttons.
    group.ProfileSettingList[2].UseFile = 7;
    PutRecord("ProfileSettingGroup.pfd", group);
    auto dm = Start();
    EXPECT_NE(dm->FCurrentProfileInfo.ProfileHeader.FFileVersion, 0);
    EXPECT_NE(dm->FCurrentProfileInfo.ConfigInfo.ButtonCount, 0);
}

TEST_F(TdmHostileInput, RandomBytesInEveryValue) {
    // A fixed seed makes each run draw the same bytes, so a round that fails can be repeated.
    std::mt19937 rng(20261214);
    auto randomBytes = [&](std::size_t n) {
        std::vector<std::uint8_t> v(n);
        for (auto& b : v) b = static_cast<std::uint8_t>(rng());
        return v;
    };
    for (int round = 0; round < 20; ++round) {
        MemorySettingsStore fresh;
        store = std::move(fresh);
        auto group = FromBytes<TProfileSettingGroup>(randomBytes(sizeof(TProfileSettingGroup)));
        for (auto& item : group->ProfileSettingList) {
            // A random UseFile is seldom exactly 1, so about half of the slots are set to it to
            // bring file slots into play.
            if (rng() % 2) item.UseFile = 1;
            // Random characters could spell a path anywhere, so each slot goes through
            // ConfineFileSlot with the test folder before a manager reads or writes files by it.
            ConfineFileSlot(item, dir.Path(), static_cast<unsigned>(rng()));
        }
        PutRecord("ProfileSettingGroup.pfd", *group);
        store.Put(kDefaultKey, "allsettings.pfd", randomBytes(sizeof(TALLGAMESINFO)));
        for (int i = 0; i < kProfileCount; ++i) {
            // The name is read back from the finished record, so the value lies under the name the
            // manager will look up.
            const std::string name = ReadWideTextUtf8(group->ProfileSettingList[i].FileName);
            // About half of the values have the exact record size, which passes the size check and
            // lets random contents through. The others are 0 to 4999 bytes long.
            store.Put(kDefaultKey, name,
                      randomBytes(rng() % 2 ? sizeof(TMouseProfileInfo) : rng() % 5000));
        }
        auto dm = Start();
        ASSERT_TRUE(TDM::IsProfileIndexInRange(dm->FProfileIndex)) << round;
        ASSERT_TRUE(TDM::IsProfileGroupIndexInRange(dm->FProfileGroupIndex)) << round;
        (void)dm->GetAllProfilesMacroIndexList();
        EXPECT_TRUE(dm->SwitchToProfileGroup(1));
        EXPECT_TRUE(dm->RestoreProfileGroupToDefault(0));
        dm->RestoreCurrentProfileInfoToDefault();
        EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.ButtonCount, 18);
    }
}

}  // namespace
}  // namespace zor::test
