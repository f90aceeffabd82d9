/*
 * Checks TuiProfile by itself: a byte stream in memory that is exchanged with one registry value
 * or one file. Bytes enter through Write or a load and leave through Read, ReadRecord or a save,
 * with handlers run before and after each load and save. Failure has two forms that the tests keep
 * apart: false for an unusable target, an absent source or a wrong size, and an exception for a
 * mistyped value or a write to its own file that cannot be done.
 */
#include "profile/tui_profile.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/memory_settings_store.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using test::MemorySettingsStore;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kKey = "software\\x";

class TuiProfileTest : public ::testing::Test {
protected:
    // A registry target needs all three of these settings; without one of them, loads and saves
    // there return false. The folder is left unset, so tests that use the profile's own file call
    // SetFilePath first.
    TuiProfileTest() {
        profile.SetRootKey(RegRoot::CurrentUser);
        profile.SetKeyPath(kKey);
        profile.SetFileName("v.pfd");
    }
    // Members are built in this order and destroyed in reverse, so the store is ready before the
    // profile constructed on it and outlives it.
    MemorySettingsStore store;
    TuiProfile profile{store};
    TempDir dir;
};

TEST_F(TuiProfileTest, WriteOverwritesFromTheStartAndNeverShrinks) {
    profile.Write(Bytes(140072, 0xAA));
    // Bytes 0 to 99 become 0x11 and the size stays 140072. A caller that wants a shorter stream
    // has to use SetSize.
    profile.Write(Bytes(100, 0x11));
    ASSERT_EQ(profile.StreamData().size(), 140072U);
    EXPECT_EQ(profile.Size(), 140072);
    EXPECT_EQ(profile.StreamData()[99], 0x11);
    EXPECT_EQ(profile.StreamData()[100], 0xAA);
}

TEST_F(TuiProfileTest, WriteZerosIsWriteOfAZeroBuffer) {
    // The starting sizes give an empty, a shorter, an equal and a longer stream for 5 zeros: from
    // 3 bytes the result is 5 long, and from 8 the last three bytes stay 0xAA.
    for (const std::size_t before : {0, 3, 5, 8}) {
        SCOPED_TRACE(before);
        TuiProfile written(store);
        written.Write(Bytes(before, 0xAA));
        profile.Write(Bytes(before, 0xAA));
        EXPECT_EQ(profile.WriteZeros(5), written.Write(Bytes(5, 0)));
        EXPECT_EQ(profile.StreamData(), written.StreamData());
        EXPECT_EQ(profile.Size(), written.Size());
        // Writing cannot shrink the stream, so it is emptied here to match the new, empty one of
        // the next round.
        profile.SetSize(0);
    }
}

TEST_F(TuiProfileTest, ReadFromShorterStreamLeavesTheTail) {
    profile.Write(Bytes{1, 2, 3});
    Bytes buffer(6, 9);
    EXPECT_EQ(profile.Read(buffer), 3U);
    EXPECT_EQ(buffer, (Bytes{1, 2, 3, 9, 9, 9}));
}

// One record buffer reused across streams must not show what the previous one held.
TEST_F(TuiProfileTest, ReadRecordZeroFillsWhatTheStreamLacks) {
    profile.Write(Bytes{1, 2});
    std::array<std::uint8_t, 4> record{9, 9, 9, 9};
    // The return value counts the bytes taken from the stream, here 2, not the four that were
    // filled.
    EXPECT_EQ(profile.ReadRecord(record), 2U);
    EXPECT_EQ(record, (std::array<std::uint8_t, 4>{1, 2, 0, 0}));
}

// With a record size set, a value or file of any other size is not loaded and the stream
// stays as it was.
TEST_F(TuiProfileTest, LoadsTakeOnlyTheRecordSize) {
    profile.SetRecordSize(4);
    profile.SetFilePath(dir.Path().string());
    const Bytes kept{5, 6, 7, 8};
    for (const std::size_t size : {0, 3, 5, 4}) {
        SCOPED_TRACE(size);
        const Bytes stored(size, 0x7F);
        store.Put(kKey, "v.pfd", stored);
        WriteFileBytes(dir.Path() / "v.pfd", stored);
        const bool right = size == 4;
        for (const bool fromFile : {false, true}) {
            // Four bytes are enough to reset the stream in each round: a refused load leaves these
            // four in place, and an accepted one brings exactly four.
            profile.Write(kept);
            EXPECT_EQ(fromFile ? profile.LoadStreamFromFile() : profile.LoadStreamFromRegistry(),
                      right);
            EXPECT_EQ(profile.StreamData(), right ? stored : kept);
        }
    }
}

TEST_F(TuiProfileTest, SizeSetterResizes) {
    profile.Write(Bytes(10, 1));
    profile.SetSize(4);
    EXPECT_EQ(profile.StreamData(), Bytes(4, 1));
    EXPECT_EQ(profile.Size(), 4);
}

TEST_F(TuiProfileTest, RegistryRoundTripIsByteExact) {
    const Bytes image{0, 1, 2, 0xFF, 0};
    profile.Write(image);
    ASSERT_TRUE(profile.SaveStreamToRegistry());
    EXPECT_EQ(store.Find(kKey, "v.pfd")->data, image);

    TuiProfile other(store);
    other.SetRootKey(RegRoot::CurrentUser);
    other.SetKeyPath(kKey);
    other.SetFileName("v.pfd");
    // Loading replaces the stream where Write would only overlay it: 140072 bytes become 5. No
    // record size is set here, so the length is not checked.
    other.Write(Bytes(140072, 0));
    ASSERT_TRUE(other.LoadStreamFromRegistry());
    EXPECT_EQ(other.StreamData(), image);  // a short value gives a short stream
}

TEST_F(TuiProfileTest, MissingValueLeavesTheStreamUnchanged) {
    profile.Write(Bytes(8, 7));
    EXPECT_FALSE(profile.LoadStreamFromRegistry());
    EXPECT_EQ(profile.StreamData(), Bytes(8, 7));
}

TEST_F(TuiProfileTest, UnusableRegistryTargetFailsBothWays) {
    struct Case {
        const char* what;
        std::function<void(TuiProfile&)> spoil;
    };
    const Case cases[] = {
        {"no root", [](TuiProfile& p) { p.SetRootKey(RegRoot::None); }},
        {"no key path", [](TuiProfile& p) { p.SetKeyPath(""); }},
        {"no value name", [](TuiProfile& p) { p.SetFileName(""); }},
    };
    // With a value stored, the load would succeed if the spoiled setting did not stop it. The
    // write count of 0 at the end shows that no save got as far as the store.
    store.Put(kKey, "v.pfd", Bytes{1});
    for (const Case& c : cases) {
        TuiProfile p(store);
        p.SetRootKey(RegRoot::CurrentUser);
        p.SetKeyPath(kKey);
        p.SetFileName("v.pfd");
        c.spoil(p);
        EXPECT_FALSE(p.LoadStreamFromRegistry()) << c.what;
        EXPECT_FALSE(p.SaveStreamToRegistry()) << c.what;
    }
    EXPECT_EQ(store.writeCount, 0);
}

TEST_F(TuiProfileTest, ValueOfAnotherTypeReachesTheCallerAsAnError) {
    store.Put(kKey, "v.pfd", Bytes{1, 0, 0, 0}, MemorySettingsStore::RegType::Dword);
    // An absent value gives false, but a value of another type throws, so a caller has to be ready
    // for both.
    EXPECT_THROW((void)profile.LoadStreamFromRegistry(), RegistryError);
}

TEST_F(TuiProfileTest, BeforeHandlersCancelAndAfterHandlersSeeTheStream) {
    const std::string file = (dir.Path() / "f.pfd").string();
    WriteFileBytes(file, Bytes{5});
    store.Put(kKey, "v.pfd", Bytes{6});
    profile.SetFilePath(dir.Path().string());
    profile.SetFileName("v.pfd");
    WriteFileBytes(dir.Path() / "v.pfd", Bytes{7});

    struct Case {
        const char* what;
        // Pointers to members let one loop set the handlers of each operation. The two ways to
        // load a file share one pair, and so do the two ways to save one.
        TuiProfile::TuiProfileEvent TuiProfile::*before;
        TuiProfile::TuiProfileEvent2 TuiProfile::*after;
        std::function<bool(TuiProfile&)> run;
    };
    const Case cases[] = {
        {"load registry", &TuiProfile::OnBeforeLoadFromRegistry,
         &TuiProfile::OnAfterLoadFromRegistry,
         [](TuiProfile& p) { return p.LoadStreamFromRegistry(); }},
        {"save registry", &TuiProfile::OnBeforeSaveToRegistry, &TuiProfile::OnAfterSaveToRegistry,
         [](TuiProfile& p) { return p.SaveStreamToRegistry(); }},
        {"load file", &TuiProfile::OnBeforeLoadFromFile, &TuiProfile::OnAfterLoadFromFile,
         [](TuiProfile& p) { return p.LoadStreamFromFile(); }},
        {"load file by path", &TuiProfile::OnBeforeLoadFromFile, &TuiProfile::OnAfterLoadFromFile,
         [&](TuiProfile& p) { return p.LoadStreamFromFile(file); }},
        {"save file", &TuiProfile::OnBeforeSaveToFile, &TuiProfile::OnAfterSaveToFile,
         [](TuiProfile& p) { return p.SaveStreamToFile(); }},
        {"save file by path", &TuiProfile::OnBeforeSaveToFile, &TuiProfile::OnAfterSaveToFile,
         [&](TuiProfile& p) { return p.SaveStreamToFile(file); }},
    };
    for (const Case& c : cases) {
        int afterCalls = 0;
        profile.*c.after = [&](const TuiProfile::Stream&) { ++afterCalls; };
        // Setting go to false cancels: the call returns false and the after handler does not run.
        // In the second run go arrives as true and is left alone, so the operation goes ahead and
        // the after handler runs once.
        profile.*c.before = [](TuiProfile::Stream&, bool& go) { go = false; };
        EXPECT_FALSE(c.run(profile)) << c.what;
        EXPECT_EQ(afterCalls, 0) << c.what;
        profile.*c.before = [](TuiProfile::Stream&, bool& go) { EXPECT_TRUE(go); };
        EXPECT_TRUE(c.run(profile)) << c.what;
        EXPECT_EQ(afterCalls, 1) << c.what;
        // The after handler captures this round's afterCalls by reference, so it must be removed
        // before that variable goes out of scope.
        profile.*c.before = nullptr;
        profile.*c.after = nullptr;
    }
}

TEST_F(TuiProfileTest, FilePathIsTakenOnlyForExistingFolders) {
    profile.SetFilePath(dir.Path().string());
    EXPECT_EQ(profile.FilePath(), dir.Path().string() + "/");
    // A folder that does not exist is ignored, and the one set before stays in force with the
    // slash the setter added.
    profile.SetFilePath((dir.Path() / "missing").string());
    EXPECT_EQ(profile.FilePath(), dir.Path().string() + "/");
}

TEST_F(TuiProfileTest, FileRoundTripIsByteExact) {
    const Bytes image{9, 0, 8, 0, 0};
    profile.Write(image);
    profile.SetFilePath(dir.Path().string());
    ASSERT_TRUE(profile.SaveStreamToFile());
    EXPECT_EQ(ReadFileBytes(dir.Path() / "v.pfd"), image);

    profile.Write(Bytes(100, 1));
    ASSERT_TRUE(profile.LoadStreamFromFile());
    EXPECT_EQ(profile.StreamData(), image);
}

TEST_F(TuiProfileTest, LoadingFromFileNeedsAFolderAndAnExistingFile) {
    EXPECT_FALSE(profile.LoadStreamFromFile());  // no folder set
    profile.SetFilePath(dir.Path().string());
    EXPECT_FALSE(profile.LoadStreamFromFile());  // no file
    EXPECT_FALSE(profile.LoadStreamFromFile((dir.Path() / "none.pfd").string()));
}

TEST_F(TuiProfileTest, SavingToAPathCreatesOneMissingFolderLevel) {
    profile.Write(Bytes{1, 2});
    const fs::path oneLevel = dir.Path() / "new" / "p.pfd";
    EXPECT_TRUE(profile.SaveStreamToFile(oneLevel.string()));
    EXPECT_EQ(ReadFileBytes(oneLevel), (Bytes{1, 2}));
    // Two absent levels are refused, and the outer one is not created on the way.
    EXPECT_FALSE(profile.SaveStreamToFile((dir.Path() / "a" / "b" / "p.pfd").string()));
    EXPECT_FALSE(fs::exists(dir.Path() / "a"));
    // Saving by path leaves the store's own file name and folder alone.
    EXPECT_EQ(profile.FileName(), "v.pfd");
    EXPECT_EQ(profile.FilePath(), "");
}

TEST_F(TuiProfileTest, SavingToOwnFileDoesNotCreateTheFolder) {
    // The order matters: SetFilePath takes only an existing folder, so the folder is removed
    // afterwards. Saving to the profile's own file then throws, where saving to a given path would
    // create one level.
    profile.SetFilePath(dir.Path().string());
    fs::remove_all(dir.Path());
    EXPECT_THROW((void)profile.SaveStreamToFile(), std::system_error);
}

TEST_F(TuiProfileTest, PreSaveNamesTheFileWithoutWriting) {
    const fs::path target = dir.Path() / "sub" / "q.pfd";
    // The call creates the folder and takes over both parts of the path, unlike saving by path,
    // which keeps FileName and FilePath as they were.
    ASSERT_TRUE(profile.PreSaveStreamToFile(target.string()));
    EXPECT_EQ(profile.FilePath(), (dir.Path() / "sub").string() + "/");
    EXPECT_EQ(profile.FileName(), "q.pfd");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "sub"));
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(TuiProfileTest, RestoreToDefaultRunsTheHandlerOnTheStream) {
    profile.RestoreToDefault();  // no handler: nothing happens
    EXPECT_TRUE(profile.StreamData().empty());
    profile.Write(Bytes(4, 0));
    // The handler gets the stream at its present size, so index 2 is valid only because of the
    // four bytes written above.
    profile.OnRestoreToDefault = [](TuiProfile::Stream& s) { s[2] = 42; };
    profile.RestoreToDefault();
    EXPECT_EQ(profile.StreamData(), (Bytes{0, 0, 42, 0}));
}

}  // namespace
}  // namespace zor
