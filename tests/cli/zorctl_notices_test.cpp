// zorctl notices: whether the monitor shows the mouse's switches, one stored value each.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_settings_store.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "profile/switch_notices.h"
#include "profile/tdm.h"
#include "tests/cli/run_zorctl.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/temp_env.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;

// The steps share one home and run in order, so each plain listing shows what the earlier sets
// left behind.
TEST(ZorctlNotices, SetsOneValueAtATimeAndShowsBoth) {
    const TempHome home;
    struct Step {
        const char* command;
        int exitCode;
        const char* says;  // a part of the output, or ""
    };
    // The last row repeats the listing after four refused commands: profile is still off and dpi
    // still on, so a refusal changes neither value.
    const Step steps[] = {
        {"notices", 0, "profile: on\ndpi: on\n"},
        {"notices dpi off", 0, ""},
        {"notices", 0, "profile: on\ndpi: off\n"},
        {"notices profile off", 0, ""},
        {"notices dpi on", 0, ""},
        {"notices --json", 0, "{\"profile\":false,\"dpi\":true}"},
        {"notices dpi maybe", 2, "'maybe' is neither on nor off"},
        {"notices sound on", 2, "unknown notice 'sound'"},
        {"notices profile", 2, "usage: zorctl notices"},
        {"notices --xml", 2, "usage: zorctl notices"},
        {"notices", 0, "profile: off\ndpi: on\n"},
    };
    for (const Step& step : steps) {
        const RunResult r = RunZorctl(step.command);
        EXPECT_EQ(r.exitCode, step.exitCode) << step.command << "\n" << r.output;
        EXPECT_NE(r.output.find(step.says), std::string::npos) << step.command << "\n" << r.output;
    }
}

// Another program's choice stays: a set writes only its own value.
TEST(ZorctlNotices, WritesOnlyTheValueItSets) {
    // Declared first, so that the folders and the store below are looked up inside the temporary
    // home.
    const TempHome home;
    ASSERT_EQ(RunZorctl("notices").exitCode, 0);  // a first start stores the profiles
    const XdgUserFolders folders;
    FileSettingsStore store(folders.SettingsBase());
    const FixedClock clock{std::chrono::system_clock::time_point{}};
    // Loads the config.ini beside the zorctl binary, so the key path is worked out with that
    // file's settings and not with an empty config.
    const IniFile config = IniFile::Load(fs::path(ZOR_ZORCTL_PATH).parent_path() / "config.ini");
    const TDM dm(TDMServices{store, folders, clock, config});
    const std::string key = dm.RegistryKeyPath();
    // The precondition of the test: with no profile value stored beforehand, one found after the
    // command could only have come from it.
    ASSERT_FALSE(store.ReadDword(RegRoot::CurrentUser, key, kProfileNoticesValueName));

    ASSERT_EQ(RunZorctl("notices dpi off").exitCode, 0);
    EXPECT_FALSE(store.ReadDword(RegRoot::CurrentUser, key, kProfileNoticesValueName));
    // Off is stored as 0, read here through the store object that was opened before the command
    // ran.
    EXPECT_EQ(store.ReadDword(RegRoot::CurrentUser, key, kDpiNoticesValueName), 0U);
    // The value that was never stored loads as on and the stored 0 as off, which gives true for
    // profile and false for dpi.
    EXPECT_EQ(LoadSwitchNotices(store, key), (SwitchNotices{true, false}));
}

}  // namespace
}  // namespace zor::test
