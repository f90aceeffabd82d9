#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_settings_store.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "profile/tdm.h"
#include "tests/support/child_process.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/temp_env.h"

namespace zor::test {

// The real zormon in a temporary HOME and runtime folder against zorsim, with the settings
// store and profiles of that HOME at hand. A test sets what its programs need (AddEnvironment),
// then starts zorsim and the monitor itself; both are stopped in TearDown, before anything the
// test added (an X server, a bus) goes away.
class ZormonSimFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Set in this process, so for every program started from now on, until the test ends.
    void AddEnvironment(const std::string& name, const std::string& value);

    // Starts zorsim on the test's socket; whether the socket came within `timeout`.
    [[nodiscard]] bool StartSim(std::chrono::milliseconds timeout);
    // Another zormon; its output goes into `log`, or nowhere.
    [[nodiscard]] static std::unique_ptr<ChildProcess> LaunchMonitor(
        const std::filesystem::path& log = {});
    // Whether the monitor has the mouse open for reading within `timeout`.
    [[nodiscard]] bool MouseOpened(std::chrono::milliseconds timeout);

    // The profiles of the test's store, made at first use.
    TDM& Profiles();
    [[nodiscard]] std::optional<std::uint32_t> StoredProfileId();

    // zorsim's answer to a control line; empty when it was not delivered.
    std::string Ctl(const std::string& line);
    // A number of zorsim's state dump; -1 when missing.
    long Dump(const std::string& field);

    TempHome home_;
    ScopedEnv platform_{"QT_QPA_PLATFORM", "offscreen"};
    ScopedEnv backend_{"ZOR_HID_BACKEND", "sim"};
    std::string socket_ = (home_.RuntimeDir() / "zorsim.sock").string();
    ScopedEnv simSocket_{"ZOR_SIM_SOCKET", socket_};
    XdgUserFolders folders_;
    FileSettingsStore store_{folders_.SettingsBase()};
    FixedClock clock_{std::chrono::system_clock::time_point{}};
    IniFile config_ = IniFile::Load(std::filesystem::path(ZOR_BIN_DIR) / "config.ini");
    std::unique_ptr<ChildProcess> sim_;
    std::unique_ptr<ChildProcess> monitor_;

private:
    std::vector<std::unique_ptr<ScopedEnv>> extraEnv_;
    std::unique_ptr<TDM> dm_;
};

}  // namespace zor::test
