// cmake --install into a temporary prefix: the layout, the links into the program folder, and
// the installed programs finding their folder through the links.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/install/installed_sim.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Bounds the wait for the monitor's lock file in the window test; a monitor that never starts
// costs this long before the test fails.
constexpr auto kStartLimit = 30s;

// Looks one level deep and takes folders and links as well as files. Directory iteration has no
// fixed order, so the names go into a set that can be compared with an expected one.
std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Width and height from a PNG's header chunk.
std::pair<unsigned, unsigned> PngSize(const fs::path& png) {
    const auto bytes = ReadFileBytes(png);
    // A PNG starts with an 8-byte signature, then the header chunk's length and type (4 bytes
    // each), so width sits at byte 16 and height at byte 20. The last byte read is 23. Anything
    // shorter gives {0, 0}, which equals no expected icon size.
    if (bytes.size() < 24) return {0, 0};
    const auto be32 = [&](std::size_t at) {
        // PNG numbers are big-endian: the bytes 0, 0, 1, 0 give 256. Each byte becomes unsigned
        // before the shift, because a promoted int could overflow when shifted by 24.
        return unsigned{bytes[at]} << 24 | unsigned{bytes[at + 1]} << 16 |
               unsigned{bytes[at + 2]} << 8 | unsigned{bytes[at + 3]};
    };
    return {be32(16), be32(20)};
}

// Every path below the prefix with its size and modification time.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::file_status status = fs::symlink_status(entry.path());
        std::string facts = std::to_string(static_cast<int>(status.type()));
        if (fs::is_regular_file(status)) {
            // Size alone would miss a file rewritten with the same number of bytes, so the
            // modification time goes in too. Folders carry just their type; a file added to one
            // shows up as an additional key.
            facts += " " + std::to_string(entry.file_size()) + " " +
                     std::to_string(fs::last_write_time(entry.path()).time_since_epoch().count());
        }
        files[fs::relative(entry.path(), root).string()] = facts;
    }
    return files;
}

// One installation serves all tests of a suite, so the tests must leave the tree as they found it.
// InstalledPrograms inherits the static set-up as well: its suite runs the installation again into
// a fresh temporary folder, replacing the values held in these shared statics.
class InstallTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = std::make_unique<TempDir>();
        const FinishedProgram run = RunToEnd(
            {ZOR_CMAKE_COMMAND, "--install", ZOR_BUILD_DIR, "--prefix", Prefix().string()});
        // The outcome is stored here and asserted in SetUp, so every test of the suite fails with
        // cmake's own output as the message.
        installOutput_ = run.output;
        installed_ = run.exitCode == 0;
    }
    static void TearDownTestSuite() { prefix_.reset(); }

    void SetUp() override { ASSERT_TRUE(installed_) << installOutput_; }

    // Dereferences prefix_, so it may be called only between SetUpTestSuite and TearDownTestSuite.
    static fs::path Prefix() { return prefix_->Path() / "prefix"; }
    static fs::path ProgramFolder() { return Prefix() / "lib" / "zor"; }

    static inline std::unique_ptr<TempDir> prefix_;
    static inline std::string installOutput_;
    static inline bool installed_ = false;
};

TEST_F(InstallTree, ProgramFolderHoldsWhatTheProgramsReadBesideThemselves) {
    // Nothing else: no test, bench or build tool.
    EXPECT_EQ(Entries(ProgramFolder()),
              (std::set<std::string>{"zorcfg", "zormon", "zorctl", "zorsim", "libhookcore.so",
                                     "libzor_desktop_settings.so", "libzor_audio.so", "images",
                                     "style", "ui.local", "config.ini"}));
    EXPECT_TRUE(fs::is_regular_file(ProgramFolder() / "style" / "zor.qss"));
    EXPECT_TRUE(fs::is_regular_file(ProgramFolder() / "images" / "0409" / "icons" / "logo.ico"));
    EXPECT_TRUE(fs::is_regular_file(ProgramFolder() / "images" / "0409" / "background" /
                                    "cfgMainback.png"));
    // Compared byte for byte, so even a changed line ending in the installed copy fails.
    EXPECT_EQ(ReadFileBytes(ProgramFolder() / "config.ini"),
              ReadFileBytes(fs::path(ZOR_SOURCE_DIR) / "assets" / "config.ini"));
}

TEST_F(InstallTree, UserProgramsAreRelativeLinksIntoTheProgramFolder) {
    EXPECT_EQ(Entries(Prefix() / "bin"), (std::set<std::string>{"zorcfg", "zormon", "zorctl"}));
    for (const char* program : {"zorcfg", "zormon", "zorctl"}) {
        const fs::path link = Prefix() / "bin" / program;
        ASSERT_TRUE(fs::is_symlink(link)) << program;
        // The link text is read unresolved. From bin, "../lib/zor/zorctl" leads to lib/zor/zorctl
        // of the same prefix, so the links survive moving the whole tree; an absolute target would
        // not.
        EXPECT_EQ(fs::read_symlink(link), fs::path("../lib/zor") / program);
        // Both sides are resolved, since the temporary folder may itself lie behind a link. A link
        // to nothing makes canonical throw, which also fails the test.
        EXPECT_EQ(fs::canonical(link), fs::canonical(ProgramFolder() / program));
    }
}

TEST_F(InstallTree, ProgramsFindOurLibrariesInTheirFolder) {
    for (const char* file : {"zorcfg", "zormon", "zorctl", "zorsim", "libhookcore.so",
                             "libzor_desktop_settings.so", "libzor_audio.so"}) {
        const FinishedProgram run = RunToEnd(
            {FindOnPath("readelf").string(), "--dynamic", (ProgramFolder() / file).string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // readelf prints "Library rpath: [...]" or "Library runpath: [...]"; the searched text
        // fits both. The closing bracket demands that $ORIGIN is the sole entry. The loader
        // replaces it with the folder of the real file, so a program started through its link in
        // bin still looks in lib/zor.
        EXPECT_NE(run.output.find("path: [$ORIGIN]"), std::string::npos) << file << "\n"
                                                                         << run.output;
        // A leftover build path would let the programs load libraries from the build folder, and
        // the tests would pass on this machine while an installed copy fails elsewhere.
        EXPECT_EQ(run.output.find(ZOR_BUILD_DIR), std::string::npos) << file << " names the build";
    }
}

TEST_F(InstallTree, DesktopFilesGoWhereTheDesktopLooks) {
    const fs::path share = Prefix() / "share";
    EXPECT_TRUE(fs::is_regular_file(share / "applications" / ZOR_APP_ID ".desktop"));
    EXPECT_TRUE(fs::is_regular_file(share / "metainfo" / ZOR_APP_ID ".metainfo.xml"));
    EXPECT_TRUE(fs::is_regular_file(share / "bash-completion" / "completions" / "zorctl"));
    // Outside /usr both stay below the prefix.
    EXPECT_TRUE(
        fs::is_regular_file(Prefix() / "etc" / "xdg" / "autostart" / ZOR_MONITOR_ID ".desktop"));
    EXPECT_TRUE(fs::is_regular_file(Prefix() / "lib" / "udev" / "rules.d" / "70-zor.rules"));

    const fs::path hicolor = share / "icons" / "hicolor";
    EXPECT_TRUE(fs::is_regular_file(hicolor / "scalable" / "apps" / ZOR_APP_ID ".svg"));
    for (const unsigned size : {16U, 24U, 32U, 48U, 64U, 128U, 256U}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        // Reads the size from the image itself, so a 32x32 picture put into the 48x48 folder fails
        // although the file exists.
        EXPECT_EQ(PngSize(hicolor / folder / "apps" / ZOR_APP_ID ".png"),
                  std::make_pair(size, size))
            << folder;
    }
}

// Into /usr (a package's staging folder): the autostart entry and the udev rule leave /usr for
// the folders the session and udev read there.
TEST(InstallIntoUsr, SystemFilesGoWhereDebianKeepsThem) {
    const TempDir stage;
    // cmake puts DESTDIR in front of the absolute prefix, so /usr/bin/zorctl lands in
    // <stage>/usr/bin/zorctl. It must be set before the run and stay set during it; without it the
    // installation would go to the real /usr.
    const ScopedEnv destdir("DESTDIR", stage.Path().string());
    const FinishedProgram run =
        RunToEnd({ZOR_CMAKE_COMMAND, "--install", ZOR_BUILD_DIR, "--prefix", "/usr"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Entries(stage.Path()), (std::set<std::string>{"usr", "etc", "lib"}));
    EXPECT_TRUE(fs::is_regular_file(stage.Path() / "etc" / "xdg" / "autostart" /
                                    ZOR_MONITOR_ID ".desktop"));
    // The top-level lib may hold nothing but udev's folder; the programs and their libraries
    // belong below usr/lib.
    EXPECT_EQ(Entries(stage.Path() / "lib"), std::set<std::string>{"udev"});
    EXPECT_TRUE(fs::is_regular_file(stage.Path() / "lib" / "udev" / "rules.d" / "70-zor.rules"));
    // The staging folder must not appear in the link, which has to hold after the package is
    // unpacked at the root.
    EXPECT_EQ(fs::read_symlink(stage.Path() / "usr" / "bin" / "zorctl"), "../lib/zor/zorctl");
    EXPECT_FALSE(fs::exists(stage.Path() / "usr" / "etc"));
}

// The installed config.ini names the virtual mouse and its socket: the installed programs reach
// each other only if each reads it from the folder the links lead to.
class InstalledPrograms : public InstallTree {
protected:
    void SetUp() override {
        InstallTree::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this one has to
        // check for it and stop by itself.
        if (HasFatalFailure()) return;
        fs::create_directories(home_.RuntimeDir());
        const std::string error = sim_.Start();
        ASSERT_EQ(error, "");
        // Taken after Start, which rewrites config.ini below the prefix; an earlier snapshot would
        // report that change as a program's. A failed Start returns before this line and leaves
        // before_ empty.
        before_ = Snapshot(Prefix());
    }

    void TearDown() override {
        // googletest calls TearDown even when SetUp failed. An empty before_ marks that case, and
        // sim_'s destructor then does the cleaning up.
        if (!before_.empty()) {
            // The comparison must come before Stop, which writes config.ini back and so changes
            // its modification time.
            EXPECT_EQ(Snapshot(Prefix()), before_) << "a program wrote below the prefix";
            EXPECT_EQ(sim_.Stop(), 0);
        }
    }

    // Declared before sim_, whose initializer uses it. Members are destroyed in reverse order, so
    // zorsim is stopped while its runtime folder still exists.
    const TempHome home_;
    InstalledSim sim_{ProgramFolder(), home_.RuntimeDir() / "installed-sim.sock"};
    std::map<std::string, std::string> before_;
};

TEST_F(InstalledPrograms, ZorctlReachesTheMouse) {
    const FinishedProgram show = RunToEnd({(Prefix() / "bin" / "zorctl").string(), "show"});
    EXPECT_EQ(show.exitCode, 0) << show.output;
    EXPECT_NE(show.output.find("Current profile: PROFILE3"), std::string::npos) << show.output;

    const FinishedProgram select =
        RunToEnd({(Prefix() / "bin" / "zorctl").string(), "select-profile", "4"});
    EXPECT_EQ(select.exitCode, 0) << select.output;
    // The new profile is read back through zorsim, so a zorctl that merely reported success would
    // not pass.
    const FinishedProgram dump = RunToEnd({(ProgramFolder() / "zorsim").string(), "ctl", "dump"});
    EXPECT_NE(dump.output.find("\"active_profile\": 4"), std::string::npos) << dump.output;
}

// The window starts the monitor from its own folder: the installed one, not one on PATH.
TEST_F(InstalledPrograms, WindowStartsTheInstalledMonitor) {
    std::string error;
    const auto xvfb = Xvfb::Start(error);
    ASSERT_NE(xvfb, nullptr) << (error.empty() ? "Xvfb is not installed" : error);
    const ScopedEnv display("DISPLAY", xvfb->Name());
    const ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
    // Leaves the prefix's bin folder out of the search path, so a monitor found by name could not
    // be the one just installed.
    const ScopedEnv path("PATH", "/usr/bin:/bin");
    // GSettings then keeps its values in memory, and the test neither reads nor changes the
    // settings of the user running it.
    const ScopedEnv settings("GSETTINGS_BACKEND", "memory");

    const TempDir logs;
    ChildProcess window({(Prefix() / "bin" / "zorcfg").string()}, logs.Path() / "zorcfg.log");
    const fs::path lock = home_.RuntimeDir() / "zor" / "TZORMONMAIN.lock";
    pid_t monitor = 0;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    // Ends early when the window dies, so a crash is reported at once instead of after the full
    // limit.
    while (monitor <= 0 && window.Alive() && std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(lock);
        // Opened anew each round, because a stream that failed to open stays failed. A missing or
        // still empty lock file leaves monitor at 0 and the loop goes on.
        if (!(in >> monitor)) std::this_thread::sleep_for(10ms);
    }
    // The log is read only when the assertion fails, since googletest evaluates the streamed
    // message just then.
    ASSERT_GT(monitor, 0) << "no monitor started; zorcfg: " << [&] {
        const auto log = ReadFileBytes(logs.Path() / "zorcfg.log");
        return std::string(log.begin(), log.end());
    }();
    std::error_code ec;
    // /proc/<pid>/exe names the file the process really runs, with links resolved, hence the
    // canonical path on the other side. With ec a vanished process gives an empty path and a
    // failed expectation, not an exception.
    const fs::path exe = fs::read_symlink("/proc/" + std::to_string(monitor) + "/exe", ec);
    EXPECT_EQ(exe, fs::canonical(ProgramFolder() / "zormon"));
    EXPECT_TRUE(window.Alive());
    ::kill(monitor, SIGKILL);
}

}  // namespace
}  // namespace zor::test
