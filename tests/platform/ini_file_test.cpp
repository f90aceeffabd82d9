#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_env.h"

namespace zor {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

constexpr std::string_view kText =
    "\xEF\xBB\xBF"
    "orphan=before any section\r\n"
    "[Main]\r\n"
    "Key = software\\vivozururi \r\n"
    "\tTabbed\t=\tvalue\t\r\n"
    "; Commented=yes\r\n"
    "  ;Indented=comment\r\n"
    "key=second of duplicate\r\n"
    "Double=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Mixed=\"x'\r\n"
    "Twice=\"\"x\"\"\r\n"
    "Lone=\"\r\n"
    "Equals=a=b=c\r\n"
    "Empty=\r\n"
    "no equals sign\r\n"
    "=no key\r\n"
    "[ Other ]\n"
    "key=other section\n"
    "[main]\n"
    "Key=merged duplicate\n"
    "Late=merged new\n"
    "[Empty Section]\n";

TEST(IniFile, ReadStringFollowsProfileRules) {
    const IniFile ini = IniFile::Parse(kText);
    const struct {
        std::string_view section;
        std::string_view key;
        std::string_view expected;
    } cases[] = {
        {"Main", "Key", "software\\vivozururi"},
        {"MAIN", "kEY", "software\\vivozururi"},
        {"main", "tabbed", "value"},
        {"Main", "Double", "  spaced  "},
        {"Main", "Single", "x"},
        {"Main", "Mixed", "\"x'"},
        {"Main", "Twice", "\"x\""},
        {"Main", "Lone", "\""},
        {"Main", "Equals", "a=b=c"},
        {"Main", "Empty", ""},
        {"Main", "Late", "merged new"},
        {"Other", "key", "other section"},
        {"Main", "; Commented", "<default>"},
        {"Main", "Commented", "<default>"},
        {"Main", ";Indented", "<default>"},
        {"Main", "no equals sign", "<default>"},
        {"Main", "", "<default>"},
        {"Main", "orphan", "<default>"},
        {"", "orphan", "<default>"},
        {"Missing", "Key", "<default>"},
        {"Empty Section", "Key", "<default>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected)
            << "[" << c.section << "] " << c.key;
    }
}

TEST(IniFile, SectionsAndTheirValues) {
    const IniFile ini = IniFile::Parse(kText);
    EXPECT_TRUE(ini.SectionExists("main"));
    EXPECT_TRUE(ini.SectionExists("OTHER"));
    EXPECT_TRUE(ini.SectionExists("Empty Section"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
    EXPECT_FALSE(ini.SectionExists("\xEF\xBB\xBF"));

    EXPECT_EQ(ini.ReadSectionValues("MAIN"), (Entries{{"Key", "software\\vivozururi"},
                                                      {"Tabbed", "value"},
                                                      {"Double", "  spaced  "},
                                                      {"Single", "x"},
                                                      {"Mixed", "\"x'"},
                                                      {"Twice", "\"x\""},
                                                      {"Lone", "\""},
                                                      {"Equals", "a=b=c"},
                                                      {"Empty", ""},
                                                      {"Late", "merged new"}}));
    EXPECT_EQ(ini.ReadSectionValues("Empty Section"), Entries{});
    EXPECT_EQ(ini.ReadSectionValues("Missing"), Entries{});
}

TEST(IniFile, ReadIntegerAcceptsOnlyWholeNumbersThatFit) {
    const struct {
        std::string_view text;
        int expected;
    } cases[] = {
        {"42", 42},
        {"+5", 5},
        {"-7", -7},
        {"007", 7},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$ff", 255},
        {"-0x10", -16},
        {"-$10", -16},
        {"\" 12 \"", 12},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"0x7FFFFFFF", INT_MAX},
        {"2147483648", -1},
        {"-2147483649", -1},
        {"0x80000000", -1},
        {"99999999999999999999999", -1},
        {"12abc", -1},
        {"1 2", -1},
        {"1.5", -1},
        {"0x", -1},
        {"$", -1},
        {"-", -1},
        {"+-1", -1},
        {"0xg", -1},
        {"1f", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        const std::string text = "[s]\nn=" + std::string(c.text) + "\n";
        EXPECT_EQ(IniFile::Parse(text).ReadInteger("S", "N", -1), c.expected) << c.text;
    }
    EXPECT_EQ(IniFile::Parse("[s]\n").ReadInteger("s", "n", 99), 99);
}

TEST(IniFile, LoadReadsAFileAndToleratesItsAbsence) {
    const test::TempDir dir;
    const std::string text = "[Paths]\nData=C:\\zor\\data\n";
    test::WriteFileBytes(dir.Path() / "config.ini",
                         std::vector<std::uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(IniFile::Load(dir.Path() / "config.ini").ReadString("paths", "data", ""),
              "C:\\zor\\data");

    for (const auto& path : {dir.Path() / "absent.ini", dir.Path()}) {
        const IniFile ini = IniFile::Load(path);
        EXPECT_FALSE(ini.SectionExists("Paths")) << path;
        EXPECT_EQ(ini.ReadString("Paths", "Data", "d"), "d") << path;
    }
}

}  // namespace
}  // namespace zor
