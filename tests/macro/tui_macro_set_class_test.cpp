#include "macro/tui_macro_set_class.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>

#include "macro/default_macro_set.h"
#include "profile/wide_text.h"
#include "tests/macro/macro_test_util.h"
#include "tests/support/golden.h"
#include "tests/support/temp_env.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::u16string>;

class MacroSetDb : public ::testing::Test {
protected:
    std::string DbFile() const { return (dir.Path() / "MacroSet.MSDB").string(); }

    std::unique_ptr<TuiMacroSetDb> StoredImage() const {
        auto db = std::make_unique<TuiMacroSetDb>();
        const auto bytes = ReadFileBytes(DbFile());
        EXPECT_EQ(bytes.size(), sizeof(TuiMacroSetDb));
        std::memcpy(db.get(), bytes.data(), std::min(bytes.size(), sizeof(TuiMacroSetDb)));
        return db;
    }

    void WriteImage(const TuiMacroSetDb& db) const {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&db);
        WriteFileBytes(DbFile(), std::vector<std::uint8_t>(p, p + sizeof db));
    }

    TempDir dir;
};

TEST_F(MacroSetDb, FirstStartCreatesTheDefaultSet) {
    TuiMacroSetClass sets;
    OpenDefaultMacroSet(sets, DbFile());
    EXPECT_EQ(fs::file_size(DbFile()), 582040U);
    EXPECT_EQ(sets.CurrentMacroSetName(), u"DefaultMacroSet");
    EXPECT_EQ(sets.GetMacroListNamesByMacroSetName(u"DefaultMacroSet"),
              (Names{u"Macro1", u"Macro2"}));
    const auto db = StoredImage();
    EXPECT_EQ(db->MacroSetArrayCount, 1);
    EXPECT_EQ(db->MacroSetArrays[0].MacroArrayCount, 2);
    EXPECT_EQ(db->MacroSetArrays[0].MacroArrays[1].nMacroIndex, 1);
    ExpectMatchesGolden(ReadFileBytes(DbFile()), "macro/default_database.hex");
}

TEST_F(MacroSetDb, ShortFileIsReplacedByAFullImage) {
    WriteFileBytes(DbFile(), std::vector<std::uint8_t>(100, 0x5A));
    TuiMacroSetClass sets;
    OpenDefaultMacroSet(sets, DbFile());
    EXPECT_EQ(fs::file_size(DbFile()), 582040U);
    EXPECT_EQ(sets.MacroSetCount(), 1);
    EXPECT_EQ(StoredImage()->MacroSetArrayCount, 1);
}

TEST_F(MacroSetDb, ExistingDatabaseIsReadNotRewritten) {
    {
        TuiMacroSetClass sets;
        OpenDefaultMacroSet(sets, DbFile());
        sets.CurrentMacroClass().SetMacroListIndex(0);
        sets.CurrentMacroClass().CurrentMacroAction()->InsertActionAfter(Step("+Q"), 0);
        sets.SaveBackCurrentMacroClassDataToCurrentMacroList();
        sets.CreateNewMacro(u"Unsaved");  // in memory only
        sets.SaveMacroSetDB();
        sets.CreateNewMacro(u"Never saved");
    }
    const auto before = ReadFileBytes(DbFile());
    TuiMacroSetClass sets;
    OpenDefaultMacroSet(sets, DbFile());
    EXPECT_EQ(ReadFileBytes(DbFile()), before);
    EXPECT_EQ(sets.GetMacroListNamesByMacroSetIndex(0), (Names{u"Macro1", u"Macro2", u"Unsaved"}));
    EXPECT_EQ(Describe(MacroSteps(sets.CurrentMacroKeyInfoList()[0])),
              std::vector<std::string>{"+Q"});
}

// A database this user may not read is never written over: saving the (empty) sets in memory
// would replace every macro the user had. Run as a user without read access; root gives that up
// in a child of its own.
TEST_F(MacroSetDb, ADatabaseThatCouldNotBeReadIsNeverWrittenOver) {
    {
        TuiMacroSetClass sets;
        OpenDefaultMacroSet(sets, DbFile());
        ASSERT_TRUE(sets.CreateNewMacro(u"Kept"));
        sets.SaveMacroSetDB();
    }
    const auto before = ReadFileBytes(DbFile());
    fs::permissions(DbFile(), fs::perms::owner_write);
    fs::permissions(dir.Path(), fs::perms::all);
    const auto tryToOverwrite = [&] {
        TuiMacroSetClass sets;
        try {
            sets.LoadMacrosetDB(DbFile());
            return 2;  // read after all: nothing shown
        } catch (const std::exception&) {
        }
        if (sets.Loaded()) return 3;
        (void)sets.CreateNewMacroSet(u"DefaultMacroSet");
        try {
            sets.SaveMacroSetDB();
        } catch (const std::runtime_error&) {
            return 0;
        }
        return 1;
    };
    int outcome = -1;
    if (::geteuid() == 0) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            constexpr uid_t kNobody = 65534;
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(4);
            ::_exit(tryToOverwrite());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        outcome = WEXITSTATUS(status);
    } else {
        outcome = tryToOverwrite();
    }
    fs::permissions(DbFile(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(ReadFileBytes(DbFile()), before);
}

TEST_F(MacroSetDb, SetNamesIgnoreAsciiCaseMacroNamesDoNot) {
    TuiMacroSetClass sets;
    OpenDefaultMacroSet(sets, DbFile());
    sets.SwitchToMacroSet(-1);
    sets.SwitchToMacroSet(u"defaultmacroset");
    EXPECT_EQ(sets.CurrentMacroSetIndex(), 0);
    EXPECT_TRUE(sets.CreateNewMacro(u"macro1"));
    EXPECT_FALSE(sets.CreateNewMacro(u"Macro1"));
    EXPECT_FALSE(sets.CreateNewMacroSet(u"DEFAULTMACROSET"));
    EXPECT_EQ(sets.MacroSetCount(), 1);
    EXPECT_FALSE(sets.MacroSetExist(u"DefaultMacroSét"));  // only ASCII letters fold
    EXPECT_FALSE(sets.ReNameMacroSet(u"DefaultMacroSet", u"defaultMACROset"));
    EXPECT_TRUE(sets.ReNameMacroSet(u"defaultMacroSet", u"Mine"));
    EXPECT_EQ(sets.CurrentMacroSetName(), u"Mine");
}

TEST_F(MacroSetDb, DeletingASetSwitchesToThePreviousOne) {
    struct Case {
        int deleted;
        std::u16string current;
        Names left;
    };
    const Case cases[] = {
        {0, u"B", {u"B", u"C"}}, {1, u"A", {u"A", u"C"}}, {2, u"B", {u"A", u"B"}}};
    for (const Case& c : cases) {
        TuiMacroSetClass sets;
        sets.LoadMacrosetDB(DbFile());
        for (const char16_t* name : {u"A", u"B", u"C"}) sets.CreateNewMacroSet(name);
        sets.DeleteMacroSet(c.deleted);
        EXPECT_EQ(sets.CurrentMacroSetName(), c.current) << c.deleted;
        EXPECT_EQ(sets.GetMacroSetListNames(), c.left) << c.deleted;
    }
    TuiMacroSetClass sets;
    sets.LoadMacrosetDB(DbFile());
    sets.CreateNewMacroSet(u"Only");
    sets.DeleteMacroSet(u"ONLY");
    EXPECT_EQ(sets.CurrentMacroSetIndex(), -1);
    EXPECT_TRUE(sets.CurrentMacroSetName().empty());
}

TEST_F(MacroSetDb, SetNamesAreCutToTheirField) {
    TuiMacroSetClass sets;
    sets.LoadMacrosetDB(DbFile());
    const std::u16string longName(40, u'S');
    EXPECT_TRUE(sets.CreateNewMacroSet(longName));
    EXPECT_EQ(sets.CurrentMacroSetName(), longName.substr(0, 30));
    EXPECT_FALSE(sets.CreateNewMacroSet(longName));
    EXPECT_EQ(sets.MacroSetCount(), 1);
}

// The record has one slot more than the editing list holds; an edit must not drop what is in it.
TEST_F(MacroSetDb, EditsKeepEveryMacroOfAFullSet) {
    const auto nameOf = [](int i) {
        return u"m" + std::u16string(1, static_cast<char16_t>(u'A' + i));
    };
    Names all;
    for (int i = 0; i < kMacrosPerSet; ++i) all.push_back(nameOf(i));
    struct Case {
        const char* name;
        std::function<void(TuiMacroSetClass&)> edit;
        Names stored;
        bool lastEditable;  // the 31st macro is in the editing list afterwards
    };
    Names renamed = all;
    renamed[3] = u"Renamed";
    Names deleted = all;
    deleted.erase(deleted.begin() + 5);
    const Case cases[] = {
        {"step edit",
         [](TuiMacroSetClass& s) {
             s.CurrentMacroClass().CurrentMacroAction()->InsertActionAfter(Step("+Q"), 0);
             s.SaveBackCurrentMacroClassDataToCurrentMacroList();
         },
         all, false},
        {"rename", [](TuiMacroSetClass& s) { s.ReNameMacro(u"mD", u"Renamed"); }, renamed, false},
        {"no room for a new one", [](TuiMacroSetClass& s) { s.CreateNewMacro(u"New"); }, all,
         false},
        {"delete makes room", [](TuiMacroSetClass& s) { s.DeleteMacro(u"mF"); }, deleted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto db = std::make_unique<TuiMacroSetDb>();
        db->MacroSetArrayCount = 1;
        WriteWideText(db->MacroSetArrays[0].MacroSetName, kDefaultMacroSetName);
        db->MacroSetArrays[0].MacroArrayCount = kMacrosPerSet;
        for (int i = 0; i < kMacrosPerSet; ++i) {
            db->MacroSetArrays[0].MacroArrays[i] =
                MacroOf({"d" + std::to_string(i + 1)}, nameOf(i));
            db->MacroSetArrays[0].MacroArrays[i].nMacroIndex = static_cast<std::uint16_t>(i);
        }
        WriteImage(*db);
        {
            TuiMacroSetClass sets;
            OpenDefaultMacroSet(sets, DbFile());
            ASSERT_EQ(sets.CurrentMacroClass().MacroListCount(), kMaxMacrosInList);
            c.edit(sets);
            EXPECT_EQ(sets.CurrentMacroClass().MacroExists(nameOf(kMacrosPerSet - 1)),
                      c.lastEditable);
            sets.SaveMacroSetDB();
        }
        TuiMacroSetClass reloaded;
        reloaded.LoadMacrosetDB(DbFile());
        EXPECT_EQ(reloaded.GetMacroListNamesByMacroSetIndex(0), c.stored);
        const auto image = StoredImage();
        const TuiMacroListOfMacroSet& set = image->MacroSetArrays[0];
        const TMACROKEYINFO& last = set.MacroArrays[set.MacroArrayCount - 1];
        EXPECT_EQ(Describe(MacroSteps(last)), std::vector<std::string>{"d31"});
    }
}

// A save writes the count and the sets over the image last read whole: slots past the count keep
// the file's bytes, a short file read later leaves them, and without any whole image they are zero.
TEST_F(MacroSetDb, SaveWritesOverTheImageLastReadWhole) {
    const auto bytesOf = [](const TuiMacroSetDb& db) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&db);
        return std::vector<std::uint8_t>(p, p + sizeof db);
    };
    auto db = std::make_unique<TuiMacroSetDb>();
    std::mt19937 rng(77);
    auto* raw = reinterpret_cast<std::uint8_t*>(db.get());
    for (std::size_t i = 0; i < sizeof *db; ++i) raw[i] = static_cast<std::uint8_t>(rng());
    db->MacroSetArrayCount = 3;
    for (int s = 0; s < 3; ++s) {
        WriteWideText(db->MacroSetArrays[s].MacroSetName,
                      std::u16string(1, static_cast<char16_t>(u'A' + s)));
        db->MacroSetArrays[s].MacroArrayCount = static_cast<std::uint16_t>(s);
    }
    WriteImage(*db);
    auto expected = std::make_unique<TuiMacroSetDb>(*db);
    expected->MacroSetArrayCount = 2;
    expected->MacroSetArrays[0] = db->MacroSetArrays[1];
    expected->MacroSetArrays[1] = db->MacroSetArrays[2];

    TuiMacroSetClass sets;
    sets.LoadMacrosetDB(DbFile());
    sets.DeleteMacroSet(u"A");
    sets.SaveMacroSetDB();
    EXPECT_EQ(ReadFileBytes(DbFile()), bytesOf(*expected));

    const std::string shortFile = (dir.Path() / "short.MSDB").string();
    WriteFileBytes(shortFile, std::vector<std::uint8_t>(100, 0x5A));
    sets.LoadMacrosetDB(shortFile);
    EXPECT_EQ(sets.GetMacroSetListNames(), (Names{u"B", u"C"}));
    sets.SaveMacroSetDB();
    EXPECT_EQ(ReadFileBytes(shortFile), bytesOf(*expected));

    WriteFileBytes(shortFile, std::vector<std::uint8_t>(100, 0x5A));
    TuiMacroSetClass fresh;
    fresh.LoadMacrosetDB(shortFile);
    EXPECT_EQ(fresh.MacroSetCount(), 0);
    fresh.CreateNewMacroSet(u"N");
    fresh.SaveMacroSetDB();
    auto zero = std::make_unique<TuiMacroSetDb>();
    zero->MacroSetArrayCount = 1;
    WriteWideText(zero->MacroSetArrays[0].MacroSetName, u"N");
    EXPECT_EQ(ReadFileBytes(shortFile), bytesOf(*zero));
}

TEST_F(MacroSetDb, HostileCountsStayInsideTheRecords) {
    auto db = std::make_unique<TuiMacroSetDb>();
    db->MacroSetArrayCount = 60000;
    for (TuiMacroListOfMacroSet& set : db->MacroSetArrays) {
        std::fill(std::begin(set.MacroSetName), std::end(set.MacroSetName), u'N');  // no terminator
        set.MacroArrayCount = 999;
        for (TMACROKEYINFO& m : set.MacroArrays) {
            m.MacroListCount = 0x7FFFFFFF;
            std::fill(std::begin(m.szMacroName), std::end(m.szMacroName), u'M');
        }
    }
    WriteImage(*db);
    TuiMacroSetClass sets;
    OpenDefaultMacroSet(sets, DbFile());
    // 21 sets fill the file: the default set cannot be added, and nothing breaks.
    EXPECT_EQ(sets.MacroSetCount(), kMaxMacroSets);
    EXPECT_EQ(sets.GetMacroListNamesByMacroSetIndex(3).size(),
              static_cast<std::size_t>(kMacrosPerSet));
    EXPECT_EQ(sets.GetMacroSetListNames()[0], std::u16string(30, u'N'));
    sets.SwitchToMacroSet(2);
    EXPECT_EQ(sets.CurrentMacroClass().MacroListCount(), kMaxMacrosInList);
    TuiActionsClass* editor = sets.CurrentMacroClass().CurrentMacroAction();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->MacroListCount(), kMaxMacroSteps);
    editor->CheckErrors();
    sets.SaveBackCurrentMacroClassDataToCurrentMacroList();
    sets.SaveMacroSetDB();
    EXPECT_EQ(fs::file_size(DbFile()), 582040U);
    EXPECT_EQ(StoredImage()->MacroSetArrayCount, kMaxMacroSets);
}

TEST_F(MacroSetDb, RandomImagesNeverBreakLoading) {
    std::mt19937 rng(4242);
    for (int round = 0; round < 5; ++round) {
        std::vector<std::uint8_t> bytes(sizeof(TuiMacroSetDb) + rng() % 100);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        WriteFileBytes(DbFile(), bytes);
        TuiMacroSetClass sets;
        OpenDefaultMacroSet(sets, DbFile());
        for (int s = 0; s < sets.MacroSetCount(); ++s) {
            sets.SwitchToMacroSet(s);
            if (TuiActionsClass* editor = sets.CurrentMacroClass().CurrentMacroAction()) {
                editor->RemoveErrors();
            }
        }
        EXPECT_LE(sets.MacroSetCount(), kMaxMacroSets);
    }
}

TEST_F(MacroSetDb, UnwritableLocationIsReported) {
    TuiMacroSetClass sets;
    EXPECT_THROW(sets.LoadMacrosetDB((dir.Path() / "missing" / "MacroSet.MSDB").string()),
                 std::system_error);
    fs::create_directories(dir.Path() / "folder.MSDB");
    EXPECT_THROW(sets.LoadMacrosetDB((dir.Path() / "folder.MSDB").string()), std::system_error);
}

}  // namespace
}  // namespace zor::test
