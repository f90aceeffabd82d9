#include "platform/folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_env.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempHome;

TEST(XdgConfigHome, UsesOnlyAnAbsoluteSetting) {
    const TempHome home;
    const struct {
        std::optional<std::string> setting;  // nullopt: unset
        fs::path expected;
    } cases[] = {
        {"/srv/cfg", "/srv/cfg"},
        {"", home.Home() / ".config"},
        {"relative/cfg", home.Home() / ".config"},
        {std::nullopt, home.Home() / ".config"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.value_or("<unset>"));
        const ScopedEnv env("XDG_CONFIG_HOME", c.setting.value_or(""));
        if (!c.setting) ::unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(XdgConfigHome(), c.expected);
        EXPECT_EQ(XdgUserFolders().SettingsBase(), c.expected / "zor" / "registry");
    }
}

TEST(XdgConfigHome, FallsBackToThePasswordEntryWithoutHome) {
    const TempHome home;
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    const fs::path expected = fs::path(entry->pw_dir) / ".config";
    for (const char* value : {"", "unset"}) {
        SCOPED_TRACE(value);
        const ScopedEnv noConfig("XDG_CONFIG_HOME", "");
        const ScopedEnv noHome("HOME", "");
        if (std::string(value) == "unset") ::unsetenv("HOME");
        EXPECT_EQ(XdgConfigHome(), expected);
    }
}

TEST(XdgUserFolders, DocumentsFromUserDirsFile) {
    const TempHome home;
    const fs::path h = home.Home();
    const struct {
        std::optional<std::string> file;  // nullopt: no user-dirs.dirs
        fs::path expected;
    } cases[] = {
        {std::nullopt, h / "Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", h / "Docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My Files/Text\"\n", h / "My Files" / "Text"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", h},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=\"docs\"\n", h / "Documents"},
        {"XDG_DOCUMENTS_DIR=\"\"\n", h / "Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", h / "Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\\\"b\"\n", h / "a\"b"},
        // Lines after the wanted one must not override it.
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "  XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\r\n"
         "# XDG_DOCUMENTS_DIR=\"/commented\"\n"
         "XDG_DOCUMENTS_DIR_OLD=\"/other\"\n"
         "XDG_MUSIC_DIR=\"$HOME/Music\"\n",
         h / "Papers"},
        {"XDG_DOCUMENTS_DIR=\"/first\"\nXDG_DOCUMENTS_DIR=\"/second\"\n", "/second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.value_or("<no file>"));
        const fs::path file = home.ConfigHome() / "user-dirs.dirs";
        fs::remove(file);
        if (c.file)
            test::WriteFileBytes(file, std::vector<std::uint8_t>(c.file->begin(), c.file->end()));
        EXPECT_EQ(XdgUserFolders().Documents(), c.expected);
    }
}

TEST(XdgUserFolders, UserDirsFileIsFoundThroughXdgConfigHome) {
    const TempHome home;
    const fs::path elsewhere = home.Home() / "elsewhere";
    const std::string text = "XDG_DOCUMENTS_DIR=\"/from/elsewhere\"\n";
    test::WriteFileBytes(elsewhere / "user-dirs.dirs",
                         std::vector<std::uint8_t>(text.begin(), text.end()));
    const ScopedEnv env("XDG_CONFIG_HOME", elsewhere.string());
    EXPECT_EQ(XdgUserFolders().Documents(), "/from/elsewhere");
}

TEST(ProgramFolder, IsTheFolderOfThisTestProgram) {
    const fs::path folder = ProgramFolder();
    EXPECT_TRUE(folder.is_absolute());
    EXPECT_TRUE(fs::equivalent(folder / "zor_platform_tests", "/proc/self/exe"));
}

}  // namespace
}  // namespace zor
