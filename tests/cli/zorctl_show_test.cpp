// Runs the real zorctl in a temporary HOME.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "tests/cli/run_zorctl.h"
#include "tests/support/golden.h"
#include "tests/support/temp_env.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;

class ZorctlShow : public ::testing::Test {
protected:
    // The settings key is a folder and each value in it a file, named after the value with its
    // type added, as in allsettings.pfd.REG_BINARY.
    fs::path KeyFolder() const {
        return home.ConfigHome() / "zor" / "registry" / "HKEY_CURRENT_USER" / "software" /
               "software" / "vivozururi";
    }
    TempHome home;
};

// show only reads: in an empty home it shows the factory profiles and stores nothing. The first
// command that stores anything (here a notice setting) stores the bookkeeping records as the
// programs' first start does.
TEST_F(ZorctlShow, FirstStartInAnEmptyHome) {
    const RunResult r = RunZorctl("show");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Current profile: PROFILE3"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("could not be read"), std::string::npos) << r.output;
    // Checked before any storing command has run; after the next one the key folder exists.
    EXPECT_FALSE(fs::exists(home.ConfigHome() / "zor" / "registry" / "HKEY_CURRENT_USER"));
    EXPECT_FALSE(fs::exists(home.Home() / "Documents"));

    ASSERT_EQ(RunZorctl("notices profile on").exitCode, 0);
    std::vector<std::string> values;
    for (const auto& entry : fs::directory_iterator(KeyFolder())) {
        values.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order. The sort compares bytes, which puts capitals
    // before small letters, so allsettings comes last.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<std::string>{"ProfileNotices.REG_DWORD",
                                                "ProfileSettingGroup.pfd.REG_BINARY",
                                                "allsettings.pfd.REG_BINARY"}));
    // The sizes follow from the layout of the records, so an added field or different padding
    // shows up here.
    EXPECT_EQ(fs::file_size(KeyFolder() / "ProfileSettingGroup.pfd.REG_BINARY"), 30964U);
    EXPECT_EQ(fs::file_size(KeyFolder() / "allsettings.pfd.REG_BINARY"), 30954U);
    ExpectMatchesGolden(ReadFileBytes(KeyFolder() / "allsettings.pfd.REG_BINARY"),
                        "factory/allsettings.hex");
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(fs::is_directory(home.Home() / "Documents" / "QELProfile" /
                                     ("QELProfile" + std::to_string(n) + "_Macros")))
            << n;
    }
}

TEST_F(ZorctlShow, PrintsEveryProfile) {
    const RunResult r = RunZorctl("show");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The newline after PROFILE1 and PROFILE5 shows that neither is marked as current. The space
    // before 4 and 7 keeps buttons 14 and 17 from matching.
    for (const char* expected :
         {"PROFILE1\n", "PROFILE3 (current)", "PROFILE5\n", "5: X 16400  Y 16400  on",
          "Polling rate: 500 Hz", "LED: colour 255, 0, 255  brightness 2  breathing 3",
          " 4: PROFILE SWITCH", "18: SINGLE KEY  [-]", " 7: SINGLE KEY  [1]"}) {
        EXPECT_NE(r.output.find(expected), std::string::npos) << expected;
    }
}

TEST_F(ZorctlShow, JsonCarriesTheSameFacts) {
    const RunResult r = RunZorctl("show --json");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The output has to begin with the object itself; a notice printed before it would break a
    // JSON parser.
    EXPECT_EQ(r.output.front(), '{');
    // currentProfile counts from 0, so 2 is PROFILE3, while buttons count from 1. The four
    // backslashes in the literal are two in the output, which JSON reads as one.
    for (const char* expected :
         {"\"currentProfile\":2", "\"name\":\"PROFILE5\",\"current\":false",
          "{\"x\":4000,\"y\":4000,\"enabled\":true,\"current\":true,\"linked\":true}",
          "\"pollingRateHz\":500,\"pointerSpeed\":10,\"acceleration\":0,\"wheelLines\":3,"
          "\"doubleClickMs\":550",
          "\"led\":{\"r\":255,\"g\":255,\"b\":0,\"brightness\":2,\"breathing\":3}",
          "{\"button\":1,\"function\":\"CLICK\",\"detail\":\"\",\"menuItemId\":1,\"functionType\":"
          "1}",
          "\"settingsKey\":\"software\\\\software\\\\vivozururi\""}) {
        EXPECT_NE(r.output.find(expected), std::string::npos) << expected;
    }
}

TEST_F(ZorctlShow, DamagedStoreNeverCrashesIt) {
    ASSERT_EQ(RunZorctl("notices profile on").exitCode, 0);  // stores the bookkeeping records
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    // Profiles are stored only by an apply; put damaged ones there directly.
    const std::size_t profileSizes[] = {140072, 30, 0, 200000, 140072};
    for (int n = 1; n <= 5; ++n) {
        std::vector<std::uint8_t> bytes(profileSizes[n - 1]);
        for (auto& x : bytes) x = static_cast<std::uint8_t>(rng());
        WriteFileBytes(KeyFolder() / ("QELProfile" + std::to_string(n) + ".pfd.REG_BINARY"), bytes);
    }
    // Turns the present bytes of a stored value into damaged ones; what names the damage in a
    // failure message.
    struct Damage {
        const char* what;
        std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> apply;
    };
    const Damage damages[] = {
        {"cut short",
         [](auto b) {
             b.resize(b.size() / 3);
             return b;
         }},
        {"emptied", [](auto) { return std::vector<std::uint8_t>{}; }},
        {"grown",
         [](auto b) {
             b.resize(b.size() * 2 + 13, 0xA5);
             return b;
         }},
        {"random",
         [&](auto b) {
             // The generator is captured by reference, so each call goes on with the sequence
             // instead of repeating the same bytes.
             for (auto& x : b) x = static_cast<std::uint8_t>(rng());
             return b;
         }},
    };
    // The damage adds up, because each round starts from what the last one left and show writes
    // nothing back. ProfileSettingGroup goes from 30964 bytes to 10321, then to 0, then to 13
    // bytes of 0xA5, and last to 13 random bytes.
    for (const Damage& d : damages) {
        for (const char* value : {"ProfileSettingGroup.pfd", "allsettings.pfd"}) {
            const fs::path file = KeyFolder() / (std::string(value) + ".REG_BINARY");
            WriteFileBytes(file, d.apply(ReadFileBytes(file)));
            const RunResult r = RunZorctl("show");
            EXPECT_EQ(r.exitCode, 0) << d.what << " " << value << "\n" << r.output;
            // Some profile must still be named as current. Which one is left open, since the
            // damaged records may change it.
            EXPECT_NE(r.output.find("Current profile: PROFILE"), std::string::npos);
        }
        // Runs once both values carry this damage, so the JSON output is tried on the worst state
        // of each round.
        const RunResult json = RunZorctl("show --json");
        EXPECT_EQ(json.exitCode, 0) << d.what << "\n" << json.output;
    }
}

// An unknown command and an unknown option of a known command both end with 2, while asking for
// help counts as success.
TEST_F(ZorctlShow, UnknownCommandsAndOptionsAreRefused) {
    EXPECT_EQ(RunZorctl("frobnicate").exitCode, 2);
    EXPECT_EQ(RunZorctl("show --xml").exitCode, 2);
    EXPECT_EQ(RunZorctl("help").exitCode, 0);
}

}  // namespace
}  // namespace zor::test
