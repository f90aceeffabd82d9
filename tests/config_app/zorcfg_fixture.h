#pragma once

// The real zorcfg against zorsim in a temporary HOME, on the test program's desktop session: what
// the out-of-process tests of the window share.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_settings_store.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "profile/tdm.h"
#include "sim/sim_server.h"
#include "tests/support/atspi/desktop_session.h"
#include "tests/support/atspi/search.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_env.h"

namespace zor {

class ZorcfgFixture : public ::testing::Test {
protected:
    static constexpr int kCurrentProfile = 2;  // PROFILE3, the factory choice

    // Starts zorsim and zorcfg on `desktop` (`env` over the fixture's own) and waits for the
    // main window titled `title`.
    void StartOn(test::atspi::DesktopSession* desktop, const test::atspi::EnvironmentList& env = {},
                 const std::string& title = "GAMING MOUSE CONFIG") {
        desktop_ = desktop;
        extraEnv_ = env;
        PrepareHome();
        sim_ = std::make_unique<test::ChildProcess>(
            std::vector<std::string>{ZOR_BIN_DIR "/zorsim", "--socket", Socket()});
        ASSERT_TRUE(test::atspi::WaitUntil([&] { return std::filesystem::exists(Socket()); }));
        program_ = Start();
        ASSERT_NE(program_, nullptr);
        app_ = desktop_->Client().WaitForApplication("zorcfg", program_->Pid());
        ASSERT_TRUE(app_) << "zorcfg never appeared on the accessibility bus";
        window_ = test::atspi::WaitForWindow(app_, title);
        ASSERT_TRUE(window_) << test::atspi::DumpTree(app_, 2);
    }

    void TearDown() override {
        window_ = {};
        app_ = {};
        if (program_) program_->Kill();
        // The monitor zorcfg started runs detached; its lock file names it.
        std::ifstream lock(Runtime() / "zor" / "TZORMONMAIN.lock");
        pid_t monitor = 0;
        if (lock >> monitor && monitor > 0) ::kill(monitor, SIGKILL);
    }

    void PrepareHome() const {
        std::filesystem::create_directories(Home());
        std::filesystem::create_directories(Runtime());
        std::filesystem::permissions(Runtime(), std::filesystem::perms::owner_all);
    }

    [[nodiscard]] std::unique_ptr<test::atspi::SessionProgram> Start() const {
        test::atspi::EnvironmentList env = {{"HOME", Home().string()},
                                            {"XDG_CONFIG_HOME", (Home() / ".config").string()},
                                            {"XDG_RUNTIME_DIR", Runtime().string()},
                                            {"ZOR_HID_BACKEND", "sim"},
                                            {"ZOR_SIM_SOCKET", Socket()}};
        env.insert(env.end(), extraEnv_.begin(), extraEnv_.end());
        return desktop_->Launch({ZOR_BIN_DIR "/zorcfg"}, env, dir_.Path() / "zorcfg.log");
    }

    [[nodiscard]] std::filesystem::path Home() const { return dir_.Path() / "home"; }
    [[nodiscard]] std::filesystem::path Runtime() const { return dir_.Path() / "runtime"; }
    [[nodiscard]] std::string Socket() const { return (dir_.Path() / "sim.sock").string(); }

    [[nodiscard]] std::string Ctl(const std::string& line) const {
        const std::vector<std::string> lines{line};
        const auto outcomes = sim::SendCtl(Socket(), lines);
        return outcomes.empty() || !outcomes[0].delivered ? std::string() : outcomes[0].text;
    }

    // The mouse's bytes at `address` as zorsim prints them (hexadecimal, no spaces).
    [[nodiscard]] std::string DeviceBytes(std::uint32_t address, std::size_t length) const {
        return Ctl("read " + std::to_string(address) + " " + std::to_string(length));
    }

    static std::string Hex(std::span<const std::uint8_t> bytes) {
        std::ostringstream out;
        for (const std::uint8_t b : bytes) {
            out << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(b);
        }
        return out.str();
    }

    // A number of zorsim's dump: "update_count" is one more once an apply has ended,
    // "transfer_count" counts transfers as they arrive.
    [[nodiscard]] std::string DumpNumber(const std::string& name) const {
        const std::string dump = Ctl("dump");
        const std::string key = "\"" + name + "\":";
        const auto at = dump.find(key);
        if (at == std::string::npos) return {};
        const auto from = dump.find_first_not_of(' ', at + key.size());
        return dump.substr(from, dump.find_first_of(",}", from) - from);
    }
    [[nodiscard]] std::string UpdateCount() const { return DumpNumber("update_count"); }

    // The profile manager over zorcfg's files, for `use`.
    void WithStoredFiles(const std::function<void(TDM&)>& use) const {
        const test::ScopedEnv home("HOME", Home().string());
        const test::ScopedEnv config("XDG_CONFIG_HOME", (Home() / ".config").string());
        XdgUserFolders folders;
        FileSettingsStore store(folders.SettingsBase());
        SystemClock clock;
        const IniFile ini = IniFile::Parse("");
        TDM dm(TDMServices{store, folders, clock, ini});
        use(dm);
    }

    // A stored profile of zorcfg's HOME.
    [[nodiscard]] std::unique_ptr<TMouseProfileInfo> StoredSlot(int slot) const {
        auto profile = std::make_unique<TMouseProfileInfo>();
        WithStoredFiles([&](TDM& dm) { EXPECT_TRUE(dm.ReadProfileInfo(*profile, slot)); });
        return profile;
    }
    // The current profile as zorcfg stored it.
    [[nodiscard]] std::unique_ptr<TMouseProfileInfo> StoredProfile() const {
        return StoredSlot(kCurrentProfile);
    }

    test::atspi::DesktopSession* desktop_ = nullptr;
    test::atspi::EnvironmentList extraEnv_;
    test::TempDir dir_;
    std::unique_ptr<test::ChildProcess> sim_;
    std::unique_ptr<test::atspi::SessionProgram> program_;
    test::atspi::Accessible app_;
    test::atspi::Accessible window_;
};

}  // namespace zor
