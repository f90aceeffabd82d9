/*
 * Checks a registry-like store that keeps each value as a file of its own: roots and key levels
 * become folders, and the value's type becomes the file's suffix. Values go in through the store
 * and are then looked at both through it and directly on disk, so the layout is pinned down as
 * well as the round trip. Two outcomes are kept apart throughout: what is absent reads as nothing,
 * while what is there but unusable throws RegistryError. The later tests cover how names become
 * paths that cannot leave the root's folder.
 */
#include "platform/file_settings_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/platform_test_util.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::ListTree;
using test::ModeOf;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Two levels with the same name in a row, which must become two nested folders and not be merged
// into one.
constexpr std::string_view kKey = "software\\software\\vivozururi";

class FileSettingsStoreTest : public testing::Test {
protected:
    // The base does not exist yet, so the store has to create it too.
    fs::path Base() const { return dir_.Path() / "zor" / "registry"; }
    fs::path User() const { return Base() / "HKEY_CURRENT_USER"; }

    // Has to be declared before store_, whose initialiser calls Base() and so reads this member.
    test::TempDir dir_;
    FileSettingsStore store_{Base()};
};

TEST_F(FileSettingsStoreTest, ValuesAreFilesHoldingTheirData) {
    store_.WriteBinary(RegRoot::CurrentUser, kKey, "Profile", Bytes{1, 2, 3});
    store_.WriteDword(RegRoot::CurrentUser, kKey, "Count", 0x12345678U);
    store_.WriteDword(RegRoot::LocalMachine, "system", "Flag", 1);

    const fs::path key = User() / "software" / "software" / "vivozururi";
    EXPECT_EQ(ReadFileBytes(key / "Profile.REG_BINARY"), (Bytes{1, 2, 3}));
    // The lowest byte comes first in the file, whatever the machine: 0x12345678 is stored as 78 56
    // 34 12.
    EXPECT_EQ(ReadFileBytes(key / "Count.REG_DWORD"), (Bytes{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(ReadFileBytes(Base() / "HKEY_LOCAL_MACHINE" / "system" / "Flag.REG_DWORD"),
              (Bytes{1, 0, 0, 0}));
    const std::string user = "HKEY_CURRENT_USER";
    const std::string vivo = user + "/software/software/vivozururi";
    // The full listing, folders included, so any extra file or a level in the wrong place fails
    // the test.
    EXPECT_EQ(ListTree(Base()), (std::set<std::string>{
                                    user,
                                    user + "/software",
                                    user + "/software/software",
                                    vivo,
                                    vivo + "/Profile.REG_BINARY",
                                    vivo + "/Count.REG_DWORD",
                                    "HKEY_LOCAL_MACHINE",
                                    "HKEY_LOCAL_MACHINE/system",
                                    "HKEY_LOCAL_MACHINE/system/Flag.REG_DWORD",
                                }));

    EXPECT_EQ(store_.ReadBinary(RegRoot::CurrentUser, kKey, "Profile"), (Bytes{1, 2, 3}));
    EXPECT_EQ(store_.ReadDword(RegRoot::CurrentUser, kKey, "Count"), 0x12345678U);
    EXPECT_EQ(store_.ReadDword(RegRoot::LocalMachine, "system", "Flag"), 1U);
    // The same key and name as the line above under the other root, so the two roots must not
    // share values.
    EXPECT_EQ(store_.ReadDword(RegRoot::CurrentUser, "system", "Flag"), std::nullopt);
}

TEST_F(FileSettingsStoreTest, OverwriteReplacesDataAndType) {
    store_.WriteBinary(RegRoot::CurrentUser, kKey, "v", Bytes{1, 2, 3, 4, 5});
    store_.WriteBinary(RegRoot::CurrentUser, kKey, "v", Bytes{6});
    EXPECT_EQ(store_.ReadBinary(RegRoot::CurrentUser, kKey, "v"), Bytes{6});

    store_.WriteDword(RegRoot::CurrentUser, kKey, "v", 7);
    // The type is part of the file name, so a write of the other type goes to a different file and
    // the old one has to be removed. Otherwise "v" would exist twice, once as each type. The last
    // argument of ValueFile selects the DWORD file.
    EXPECT_FALSE(fs::exists(store_.ValueFile(RegRoot::CurrentUser, kKey, "v", false)));
    EXPECT_EQ(store_.ReadDword(RegRoot::CurrentUser, kKey, "v"), 7U);
    // The value exists with another type, so asking for the wrong one is an error and not a
    // missing value.
    EXPECT_THROW((void)store_.ReadBinary(RegRoot::CurrentUser, kKey, "v"), RegistryError);

    store_.WriteBinary(RegRoot::CurrentUser, kKey, "v", Bytes{8});
    EXPECT_FALSE(fs::exists(store_.ValueFile(RegRoot::CurrentUser, kKey, "v", true)));
    EXPECT_EQ(store_.ReadBinary(RegRoot::CurrentUser, kKey, "v"), Bytes{8});
    EXPECT_THROW((void)store_.ReadDword(RegRoot::CurrentUser, kKey, "v"), RegistryError);

    // No temporary files stay behind next to the value.
    EXPECT_EQ(ListTree(store_.KeyFolder(RegRoot::CurrentUser, kKey)),
              std::set<std::string>{"v.REG_BINARY"});
}

TEST_F(FileSettingsStoreTest, MissingKeyOrValueReadsAsNothing) {
    EXPECT_EQ(store_.ReadBinary(RegRoot::CurrentUser, kKey, "v"), std::nullopt);
    EXPECT_EQ(store_.ReadDword(RegRoot::CurrentUser, kKey, "v"), std::nullopt);
    // Before this line the key's folder itself is absent; after it the folder exists and only the
    // value is missing. Both must read the same.
    store_.WriteDword(RegRoot::CurrentUser, kKey, "other", 1);
    EXPECT_EQ(store_.ReadBinary(RegRoot::CurrentUser, kKey, "v"), std::nullopt);
    EXPECT_EQ(store_.ReadDword(RegRoot::CurrentUser, kKey, "v"), std::nullopt);
}

// An empty value exists; it must not read back as a missing one.
TEST_F(FileSettingsStoreTest, EmptyBinaryValueIsNotMissing) {
    store_.WriteBinary(RegRoot::CurrentUser, kKey, "", Bytes{});
    // An empty value name leaves just the suffix as the file name.
    EXPECT_EQ(ReadFileBytes(User() / "software" / "software" / "vivozururi" / ".REG_BINARY"),
              Bytes{});
    EXPECT_EQ(store_.ReadBinary(RegRoot::CurrentUser, kKey, ""), Bytes{});
}

TEST_F(FileSettingsStoreTest, DwordFileOfWrongSizeIsAnError) {
    // Too short and too long are both refused: three bytes are not padded to four, and a fifth is
    // not dropped.
    for (const Bytes& data : {Bytes{}, Bytes{1, 2, 3}, Bytes{1, 2, 3, 4, 5}}) {
        SCOPED_TRACE(data.size());
        WriteFileBytes(store_.ValueFile(RegRoot::CurrentUser, kKey, "d", true), data);
        EXPECT_THROW((void)store_.ReadDword(RegRoot::CurrentUser, kKey, "d"), RegistryError);
    }
}

TEST_F(FileSettingsStoreTest, ValueThatCannotBeReadIsAnError) {
    // A folder in place of the value file fails to read for root too.
    fs::create_directories(store_.ValueFile(RegRoot::CurrentUser, kKey, "b", false));
    fs::create_directories(store_.ValueFile(RegRoot::CurrentUser, kKey, "d", true));
    EXPECT_THROW((void)store_.ReadBinary(RegRoot::CurrentUser, kKey, "b"), RegistryError);
    EXPECT_THROW((void)store_.ReadDword(RegRoot::CurrentUser, kKey, "d"), RegistryError);
}

TEST_F(FileSettingsStoreTest, FoldersArePrivateAndFilesOwnerOnly) {
    // Under this umask, default modes would come out as 0755 and 0644. The stricter modes below
    // can therefore only come from the store, which a umask of 077 would hide.
    const test::ScopedUmask umask(022);
    ASSERT_TRUE(store_.CreateKey(RegRoot::CurrentUser, "a\\b"));
    // Level c does not exist yet, so this write has to create it with the same private mode that
    // CreateKey gave a and b.
    store_.WriteBinary(RegRoot::CurrentUser, "a\\b\\c", "v", Bytes{1});
    store_.WriteDword(RegRoot::CurrentUser, "a\\b\\c", "d", 1);

    for (const fs::path& folder : {dir_.Path() / "zor", Base(), User(), User() / "a",
                                   User() / "a" / "b", User() / "a" / "b" / "c"}) {
        EXPECT_EQ(ModeOf(folder), 0700U) << folder;
    }
    EXPECT_EQ(ModeOf(User() / "a" / "b" / "c" / "v.REG_BINARY"), 0600U);
    EXPECT_EQ(ModeOf(User() / "a" / "b" / "c" / "d.REG_DWORD"), 0600U);
}

TEST_F(FileSettingsStoreTest, CreateKeyMakesEveryLevelAndIsRepeatable) {
    EXPECT_TRUE(store_.CreateKey(RegRoot::CurrentUser, kKey));
    // True means that the key is there afterwards, not that this call made it.
    EXPECT_TRUE(store_.CreateKey(RegRoot::CurrentUser, kKey));
    EXPECT_TRUE(fs::is_directory(User() / "software" / "software" / "vivozururi"));
    // An empty path names the root itself, so only the root's folder is made.
    EXPECT_TRUE(store_.CreateKey(RegRoot::LocalMachine, ""));
    EXPECT_TRUE(fs::is_directory(Base() / "HKEY_LOCAL_MACHINE"));
}

// A file where a key level belongs cannot be turned into a folder, for root as well.
TEST_F(FileSettingsStoreTest, KeyThatCannotBeCreatedFailsWrites) {
    WriteFileBytes(User() / "software", {1});
    EXPECT_FALSE(store_.CreateKey(RegRoot::CurrentUser, "software"));
    // Here the file stands in the middle of the path; in the line above it was the last level.
    EXPECT_FALSE(store_.CreateKey(RegRoot::CurrentUser, kKey));
    EXPECT_THROW(store_.WriteBinary(RegRoot::CurrentUser, kKey, "v", Bytes{1}), RegistryError);
    EXPECT_THROW(store_.WriteDword(RegRoot::CurrentUser, kKey, "v", 1), RegistryError);
    // Reading does not need the key to be creatable: a path that runs through a file counts as
    // absent.
    EXPECT_EQ(store_.ReadBinary(RegRoot::CurrentUser, kKey, "v"), std::nullopt);
    EXPECT_EQ(ReadFileBytes(User() / "software"), Bytes{1});
}

TEST_F(FileSettingsStoreTest, NoRootMeansNoStore) {
    EXPECT_FALSE(store_.CreateKey(RegRoot::None, kKey));
    EXPECT_EQ(store_.ReadBinary(RegRoot::None, kKey, "v"), std::nullopt);
    EXPECT_EQ(store_.ReadDword(RegRoot::None, kKey, "v"), std::nullopt);
    EXPECT_THROW(store_.WriteBinary(RegRoot::None, kKey, "v", Bytes{1}), RegistryError);
    EXPECT_THROW(store_.WriteDword(RegRoot::None, kKey, "v", 1), RegistryError);
    // Not even the base folder may appear, though the store has been asked to create and write.
    EXPECT_FALSE(fs::exists(dir_.Path() / "zor"));
}

TEST(EscapeSettingsName, EscapesOnlyPercentAndSlash) {
    // The percent sign is escaped as well so that two names never share a result: "a/b" gives
    // "a%2Fb", while a name that already holds "%2F" gives "%252F". Dots and backslashes pass
    // unchanged here, as their meaning depends on the place in a key path, which KeyFolder
    // handles.
    const struct {
        std::string_view in;
        std::string_view out;
    } cases[] = {
        {"Plain Name_1", "Plain Name_1"},
        {"a/b", "a%2Fb"},
        {"100%", "100%25"},
        {"%2F", "%252F"},
        {"/%/", "%2F%25%2F"},
        {"..", ".."},
        {"a\\b", "a\\b"},
        {"", ""},
        {"ü.REG_DWORD", "ü.REG_DWORD"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeSettingsName(c.in), c.out) << c.in;
}

TEST_F(FileSettingsStoreTest, KeyPathsMapToEscapedFolders) {
    // Only the backslash separates levels, and empty levels are dropped, so a doubled, leading or
    // trailing one changes nothing. A slash is part of a level's name and is escaped. Levels that
    // are exactly "." or ".." have their dots written as %2E, since the file system would
    // otherwise step through them; "..." has no such meaning and stays.
    const struct {
        std::string_view keyPath;
        fs::path expected;
    } cases[] = {
        {"a\\\\b\\", User() / "a" / "b"},
        {"\\a", User() / "a"},
        {"", User()},
        {"..\\x", User() / "%2E%2E" / "x"},
        {".\\x", User() / "%2E" / "x"},
        {"...", User() / "..."},
        {"a/../../b", User() / "a%2F..%2F..%2Fb"},
        {"%2E%2E", User() / "%252E%252E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store_.KeyFolder(RegRoot::CurrentUser, c.keyPath), c.expected) << c.keyPath;
    }
    // In a value name the dots can stay: with the slash escaped and the suffix added, the result
    // is one ordinary file name.
    EXPECT_EQ(store_.ValueFile(RegRoot::CurrentUser, "..", "../x%", true),
              User() / "%2E%2E" / "..%2Fx%25.REG_DWORD");
}

TEST_F(FileSettingsStoreTest, HostileNamesStayInsideTheRoot) {
    const std::string_view keys[] = {"..\\..\\..", "..", ".", "/", "a/../../..", "\\..\\"};
    const std::string_view names[] = {"../../../x", "..", "/", "/etc/passwd"};
    for (const std::string_view key : keys) {
        for (const std::string_view name : names) {
            store_.WriteDword(RegRoot::CurrentUser, key, name, 5);
            EXPECT_EQ(store_.ReadDword(RegRoot::CurrentUser, key, name), 5U);
        }
    }
    // Everything written lies below the root folder, and nothing else was touched.
    EXPECT_EQ(ListTree(dir_.Path()).count("zor/registry/HKEY_CURRENT_USER"), 1U);
    for (const std::string& entry : ListTree(dir_.Path())) {
        EXPECT_TRUE(entry == "zor" || entry == "zor/registry" ||
                    entry.starts_with("zor/registry/HKEY_CURRENT_USER"))
            << entry;
    }
}

// The system would cut a name at the NUL and so reach another value.
TEST_F(FileSettingsStoreTest, NamesWithNulAreRejected) {
    using namespace std::string_view_literals;
    // This is the value that the name cut at its NUL would reach, so a write that slips through
    // would turn the 1 into 2.
    store_.WriteDword(RegRoot::CurrentUser, kKey, "a", 1);
    // The sv suffix keeps the whole three-character name; a plain string literal turned into a
    // view would already end at the NUL.
    EXPECT_THROW(store_.WriteDword(RegRoot::CurrentUser, kKey, "a\0b"sv, 2), RegistryError);
    EXPECT_THROW(store_.WriteBinary(RegRoot::CurrentUser, "software\0x"sv, "a", Bytes{}),
                 RegistryError);
    EXPECT_FALSE(store_.CreateKey(RegRoot::CurrentUser, "software\0x"sv));
    // Reading such a name finds nothing instead of throwing, as no value can have been stored
    // under it.
    EXPECT_EQ(store_.ReadDword(RegRoot::CurrentUser, kKey, "a\0b"sv), std::nullopt);
    EXPECT_EQ(store_.ReadDword(RegRoot::CurrentUser, kKey, "a"), 1U);
}

}  // namespace
}  // namespace zor
