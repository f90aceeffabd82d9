#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>

#include "macro/default_macro_set.h"
#include "platform/file_settings_store.h"
#include "platform/folders.h"
#include "profile/tdm.h"
#include "tests/cli/run_zorctl.h"
#include "tests/cli/stored_profile.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/temp_env.h"

namespace zor::test {

// A command zorctl refuses: its exit code and a part of its message.
struct Refused {
    const char* command;
    int exitCode;
    const char* says;
};

inline void ExpectRefused(std::initializer_list<Refused> rows) {
    for (const Refused& row : rows) {
        const RunResult r = RunZorctl(row.command);
        EXPECT_EQ(r.exitCode, row.exitCode) << row.command << "\n" << r.output;
        EXPECT_NE(r.output.find(row.says), std::string::npos) << row.command << "\n" << r.output;
    }
}

// zorctl's edits in a HOME of their own, without a mouse.
class ZorctlEditTest : public ::testing::Test {
protected:
    // An apply without a mouse saves all five profiles, so each keeps its record from now on.
    void SetUp() override { ASSERT_EQ(RunZorctl("apply").exitCode, 2); }

    // The profile manager of this HOME, for the macro database.
    struct Manager {
        XdgUserFolders folders;
        FileSettingsStore store{folders.SettingsBase()};
        FixedClock clock{std::chrono::system_clock::time_point{}};
        IniFile config;
        TDM dm{TDMServices{store, folders, clock, config}};
    };

    // Adds macros to the default set as the macro manager saves them.
    static void AddMacros(std::initializer_list<const char16_t*> names) {
        const Manager m;
        TuiMacroSetClass sets;
        OpenDefaultMacroSet(sets, m.dm);
        for (const char16_t* name : names) ASSERT_TRUE(sets.CreateNewMacro(name));
        sets.SaveMacroSetDB();
    }

    TempHome home_;
    ScopedEnv backend_{"ZOR_HID_BACKEND", "sim"};
    ScopedEnv socket_{"ZOR_SIM_SOCKET", (home_.RuntimeDir() / "no-mouse.sock").string()};
};

}  // namespace zor::test
