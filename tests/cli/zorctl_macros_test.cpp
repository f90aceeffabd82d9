// Runs the real zorctl macros in a temporary HOME.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tests/cli/run_zorctl.h"
#include "tests/support/golden.h"
#include "tests/support/temp_env.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;

class ZorctlMacros : public ::testing::Test {
protected:
    fs::path DbFile() const {
        return home.Home() / "Documents" / "QELProfile" / "MacroDB" / "MacroSet.MSDB";
    }
    TempHome home;
};

// Listing only reads: the default set is shown as it will be made, and the first command that
// stores (here a macro edit) makes it.
TEST_F(ZorctlMacros, FirstUseCreatesTheDefaultSet) {
    const RunResult r = RunZorctl("macros");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(fs::exists(DbFile()));
    const RunResult edit = RunZorctl("macro loop Macro1 0");
    ASSERT_EQ(edit.exitCode, 0) << edit.output;
    EXPECT_EQ(fs::file_size(DbFile()), 582040U);
    ExpectMatchesGolden(ReadFileBytes(DbFile()), "macro/default_database.hex");
    for (const char* expected :
         {"Set \"DefaultMacroSet\" (current), 2 macros",
          "1. Macro1  steps 0  loop 0  total delay 0 ms  no errors", "2. Macro2  steps 0"}) {
        EXPECT_NE(r.output.find(expected), std::string::npos) << expected << "\n" << r.output;
    }
}

TEST_F(ZorctlMacros, Json) {
    const RunResult r = RunZorctl("macros --json");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("\"sets\":[{\"name\":\"DefaultMacroSet\",\"current\":true,\"macros\":["
                            "{\"index\":0,\"name\":\"Macro1\",\"steps\":0,\"loopCount\":0,"
                            "\"totalDelayMs\":0,\"hasErrors\":false,\"errorCount\":0}"),
              std::string::npos)
        << r.output;
}

TEST_F(ZorctlMacros, DatabaseOfAnyLengthAndContent) {
    std::mt19937 rng(99);
    const std::size_t sizes[] = {0, 1, 100, 582039, 582040, 582040, 700000};
    for (const std::size_t size : sizes) {
        std::vector<std::uint8_t> bytes(size);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        WriteFileBytes(DbFile(), bytes);
        const RunResult r = RunZorctl("macros --json");
        EXPECT_EQ(r.exitCode, 0) << size << "\n" << r.output.substr(0, 400);
        // Listing writes nothing, whatever it found.
        EXPECT_EQ(fs::file_size(DbFile()), size);
        if (size < 582040) {
            // Ignored as too short; the default set stands in for it.
            EXPECT_NE(r.output.find("DefaultMacroSet"), std::string::npos) << size;
        }
    }
}

}  // namespace
}  // namespace zor::test
