// The real zorcfg asked to end by a signal, as the session does at logout and `kill` does: it ends
// without a question, also from inside a dialog, and drops the edits it did not save.
#include <atspi/atspi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/atspi/desktop_session.h"
#include "tests/support/atspi/search.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using namespace test::atspi;

struct SignalCase {
    const char* name;
    int signal;
    bool dialogOpen;  // a modal question of the window is up when the signal comes
};

void PrintTo(const SignalCase& row, std::ostream* out) {
    *out << row.name;
}

// Every file below `folder` with its bytes.
std::map<fs::path, std::string> FilesBelow(const fs::path& folder) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), folder)] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The files added, removed or rewritten with other bytes.
std::vector<std::string> ChangedFiles(const std::map<fs::path, std::string>& before,
                                      const std::map<fs::path, std::string>& after) {
    std::vector<std::string> changed;
    for (const auto& [file, bytes] : before) {
        const auto now = after.find(file);
        if (now == after.end() || now->second != bytes) changed.push_back(file.string());
    }
    for (const auto& [file, bytes] : after) {
        if (!before.contains(file)) changed.push_back(file.string());
    }
    return changed;
}

class ZorcfgSignal : public ::testing::TestWithParam<SignalCase> {
protected:
    static void SetUpTestSuite() { session_ = DesktopSession::ForThisProgram(sessionError_); }

    void SetUp() override {
        if (session_ == nullptr) GTEST_SKIP() << sessionError_;
        fs::create_directories(dir_.Path() / "home");
        fs::create_directories(Runtime());
        fs::permissions(Runtime(), fs::perms::owner_all);
        const std::string socket = (dir_.Path() / "sim.sock").string();
        sim_ = std::make_unique<test::ChildProcess>(
            std::vector<std::string>{ZOR_BIN_DIR "/zorsim", "--socket", socket});
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(socket); }));
        program_ = session_->Launch({ZOR_BIN_DIR "/zorcfg"},
                                    {{"HOME", (dir_.Path() / "home").string()},
                                     {"XDG_CONFIG_HOME", Settings().string()},
                                     {"XDG_RUNTIME_DIR", Runtime().string()},
                                     {"ZOR_HID_BACKEND", "sim"},
                                     {"ZOR_SIM_SOCKET", socket}},
                                    dir_.Path() / "zorcfg.log");
        ASSERT_NE(program_, nullptr);
        app_ = session_->Client().WaitForApplication("zorcfg", program_->Pid());
        ASSERT_TRUE(app_) << "zorcfg never appeared on the accessibility bus";
        window_ = WaitForWindow(app_, "GAMING MOUSE CONFIG");
        ASSERT_TRUE(window_) << DumpTree(app_, 2);
        // The monitor zorcfg starts beside it writes the settings too: it is running first.
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(MonitorLock()); }));
    }

    void TearDown() override {
        window_ = {};
        app_ = {};
        if (program_) program_->Kill();
        std::ifstream lock(MonitorLock());
        pid_t monitor = 0;
        if (lock >> monitor && monitor > 0) ::kill(monitor, SIGKILL);
    }

    [[nodiscard]] fs::path Settings() const { return dir_.Path() / "home" / ".config"; }
    [[nodiscard]] fs::path Runtime() const { return dir_.Path() / "runtime"; }
    // What zorcfg wrote to its output.
    [[nodiscard]] std::string Log() const {
        std::ifstream in(dir_.Path() / "zorcfg.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    [[nodiscard]] fs::path MonitorLock() const { return Runtime() / "zor" / "TZORMONMAIN.lock"; }

    static DesktopSession* session_;
    static std::string sessionError_;
    test::TempDir dir_;
    std::unique_ptr<test::ChildProcess> sim_;
    std::unique_ptr<SessionProgram> program_;  // zorcfg
    Accessible app_;
    Accessible window_;  // its main window
};

DesktopSession* ZorcfgSignal::session_ = nullptr;
std::string ZorcfgSignal::sessionError_;

TEST_P(ZorcfgSignal, EndsWithoutAQuestionAndSavesNothing) {
    const SignalCase& c = GetParam();
    // An edit that closing the window would offer to save.
    const Accessible rate = WaitFor(window_, {.role = ATSPI_ROLE_RADIO_BUTTON, .name = "250HZ"});
    ASSERT_TRUE(rate) << DumpTree(window_, 6);
    ASSERT_FALSE(rate.Has(ATSPI_STATE_CHECKED));
    ASSERT_TRUE(rate.DoAction("Toggle"));
    ASSERT_TRUE(WaitUntil([&] { return rate.Has(ATSPI_STATE_CHECKED); }));
    if (c.dialogOpen) {
        const Accessible restore =
            WaitFor(window_, {.role = ATSPI_ROLE_PUSH_BUTTON, .name = "RESTORE"});
        ASSERT_TRUE(WaitUntil([&] { return !restore.Actions().empty(); })) << restore.Describe();
        const Status pressed = restore.DoAction("Press");
        ASSERT_TRUE(pressed) << pressed.error;
        ASSERT_TRUE(WaitForWindow(app_, "RESET THIS PROFILE")) << DumpTree(app_, 2);
    }
    const auto stored = FilesBelow(Settings());
    ASSERT_FALSE(stored.empty());

    // Ends by itself: SIGKILL only after the grace, which Stop then reports as -1.
    EXPECT_EQ(program_->Stop(std::chrono::seconds(20), c.signal), 0) << Log();
    EXPECT_EQ(ChangedFiles(stored, FilesBelow(Settings())), std::vector<std::string>{});
}

const SignalCase kSignalCases[] = {
    {"Term", SIGTERM, false},
    {"Hangup", SIGHUP, false},
    {"TermInADialog", SIGTERM, true},
    {"HangupInADialog", SIGHUP, true},
};

INSTANTIATE_TEST_SUITE_P(Signals, ZorcfgSignal, ::testing::ValuesIn(kSignalCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zor
