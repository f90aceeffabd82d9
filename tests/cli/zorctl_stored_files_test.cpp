// The files zorctl stores in the documents folder: who may read them, and an edit whose copy
// there cannot be written.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/folders.h"
#include "platform/peer_messages.h"
#include "platform/qt/peer_frame.h"
#include "platform/unique_fd.h"
#include "profile/shared_names.h"
#include "profile/wide_text.h"
#include "tests/cli/listening_monitor.h"
#include "tests/cli/zorctl_edit_fixture.h"
#include "tests/platform/platform_test_util.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;

class ZorctlStoredFiles : public ZorctlEditTest {
protected:
    [[nodiscard]] fs::path ProfileFolder() const {
        return home_.Home() / "Documents" / "QELProfile";
    }
};

// The settings value is what every program reads: with it stored, zorctl says exactly that and
// which copy failed, tells the running programs, and exits 7 rather than 1.
TEST_F(ZorctlStoredFiles, AnEditInTheSettingsWhoseDocumentsCopyFailsIsReportedAndAnnounced) {
    ASSERT_EQ(RunZorctl("button 4 macro Macro1").exitCode, 0);
    // A folder where the copy of PROFILE3 goes cannot be replaced by a file, even by root.
    const fs::path copy = ProfileFolder() / "QELProfile3.pfd";
    fs::remove(copy);
    fs::create_directory(copy);
    ListeningMonitor monitor;
    ASSERT_TRUE(monitor.Listening());
    struct Row {
        const char* command;
        std::function<bool(const TMouseProfileInfo&)> stored;
    };
    const Row rows[] = {
        {"set rate 1000", [](const auto& p) { return p.ConfigInfo.ReportRate == 1000; }},
        {"macro rename Macro1 Renamed",
         [](const auto& p) {
             return ReadWideTextUtf8(p.ConfigInfo.ButtonFuncInfo[3].MacroName) == "Renamed";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        monitor.Forget();
        const RunResult r = RunZorctl(row.command);
        EXPECT_EQ(r.exitCode, 7) << r.output;
        EXPECT_NE(r.output.find("PROFILE3 is stored in the settings"), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("its copy in the documents folder was not written (cannot "
                                "replace " +
                                copy.string() + ": Is a directory)"),
                  std::string::npos)
            << r.output;
        EXPECT_TRUE(row.stored(*StoredProfile(2)));
        const std::vector<PeerFrame> received = monitor.Received();
        ASSERT_EQ(received.size(), 1U);
        EXPECT_EQ(received[0].message, MSG_SETTINGS_APPLIED);
        EXPECT_EQ(received[0].lParam, 2);
    }
}

// Recorded keys and macros are the user's alone; a file the user exports follows the umask.
TEST(ZorctlPrivateFiles, StoredProfilesAndMacrosAreTheUsersAlone) {
    const ScopedUmask umask(022);
    const TempHome home;
    const ScopedEnv backend("ZOR_HID_BACKEND", "sim");
    const ScopedEnv socket("ZOR_SIM_SOCKET", (home.RuntimeDir() / "no-mouse.sock").string());
    ASSERT_EQ(RunZorctl("set rate 1000").exitCode, 0);
    ASSERT_EQ(RunZorctl("apply").exitCode, 2);  // no mouse; the macro database is made
    const fs::path exported = home.Home() / "mine.pfd";
    ASSERT_EQ(RunZorctl("export " + exported.string()).exitCode, 0);
    const fs::path profiles = home.Home() / "Documents" / "QELProfile";
    const struct {
        fs::path path;
        unsigned mode;
    } expected[] = {
        {profiles, 0700},
        {profiles / "QELProfile3.pfd", 0600},
        {profiles / "QELProfile1_Macros", 0700},
        {profiles / "MacroDB", 0700},
        {profiles / "MacroDB" / "MacroSet.MSDB", 0600},
        {exported, 0644},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(ModeOf(e.path), e.mode) << std::oct << e.path << " is " << ModeOf(e.path);
    }
}

}  // namespace
}  // namespace zor::test
