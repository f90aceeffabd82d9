// `cpack -G DEB` from the build: the package's fields, its files, its maintainer scripts, and the
// programs unpacked from it reaching a virtual mouse started from the same folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/install/installed_sim.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;

std::string Tool(const std::string& name) {
    const fs::path path = FindOnPath(name);
    return path.empty() ? name : path.string();
}

class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempDir>();
        if (FindOnPath("dpkg-shlibdeps").empty() || FindOnPath("dpkg-deb").empty()) {
            problem_ = "dpkg-shlibdeps or dpkg-deb is missing: run scripts/setup-deps.sh --tests";
            return;
        }
        const FinishedProgram run =
            RunToEnd({ZOR_CPACK_COMMAND, "-G", "DEB", "--config",
                      ZOR_BUILD_DIR "/CPackConfig.cmake", "-B", folder_->Path().string()});
        for (const auto& entry : fs::directory_iterator(folder_->Path())) {
            if (entry.path().extension() == ".deb") deb_ = entry.path();
        }
        if (run.exitCode != 0 || deb_.empty()) problem_ = "cpack made no package:\n" + run.output;
    }
    static void TearDownTestSuite() { folder_.reset(); }

    void SetUp() override { ASSERT_EQ(problem_, ""); }

    static std::string Field(const std::string& name) {
        const FinishedProgram run = RunToEnd({Tool("dpkg-deb"), "--field", deb_.string(), name});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run.output;
    }

    static inline std::unique_ptr<TempDir> folder_;
    static inline fs::path deb_;
    static inline std::string problem_;
};

TEST_F(DebianPackage, FieldsNameThePackageAndWhatItNeeds) {
    EXPECT_EQ(Field("Package"), "zor\n");
    EXPECT_EQ(Field("Version"), ZOR_VERSION "\n");
    // Read from the programs: the C library and Qt at least.
    const std::string depends = Field("Depends");
    EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
    EXPECT_NE(depends.find("libqt6"), std::string::npos) << depends;
    // Loaded at run time, so no program names them: without the first no window starts,
    // without the second no arrival is seen.
    EXPECT_NE(depends.find("qt6-qpa-plugins"), std::string::npos) << depends;
    EXPECT_NE(depends.find("libudev1"), std::string::npos) << depends;
    // zorcfg's drawing smaller on small screens holds only with the Qt it was built with.
    EXPECT_NE(depends.find("qt6-base-abi (= 6."), std::string::npos) << depends;
    // Read from the audio module, which no program links.
    EXPECT_NE(depends.find("libpulse0"), std::string::npos) << depends;
}

TEST_F(DebianPackage, HoldsTheInstallLayoutBelowUsr) {
    const FinishedProgram run = RunToEnd({Tool("dpkg-deb"), "--contents", deb_.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const std::string entry :
         {" ./usr/lib/zor/zorcfg", " ./usr/lib/zor/zormon", " ./usr/lib/zor/zorctl",
          " ./usr/lib/zor/zorsim", " ./usr/lib/zor/libhookcore.so",
          " ./usr/lib/zor/libzor_desktop_settings.so", " ./usr/lib/zor/libzor_audio.so",
          " ./usr/lib/zor/config.ini", " ./usr/bin/zorcfg -> ../lib/zor/zorcfg",
          " ./usr/bin/zormon -> ../lib/zor/zormon", " ./usr/bin/zorctl -> ../lib/zor/zorctl",
          " ./lib/udev/rules.d/70-zor.rules", " ./usr/share/applications/" ZOR_APP_ID ".desktop",
          " ./etc/xdg/autostart/" ZOR_MONITOR_ID ".desktop", " ./usr/share/man/man1/zorctl.1",
          " ./usr/share/man/man1/zorsim.1"}) {
        EXPECT_NE(run.output.find(entry + "\n"), std::string::npos) << entry << "\n" << run.output;
    }
    EXPECT_EQ(run.output.find(ZOR_BUILD_DIR), std::string::npos) << "the package names the build";
}

// The scripts tell udev about the rule when there is a udev, and succeed when there is none.
TEST_F(DebianPackage, MaintainerScriptsReloadUdevWhenThereIsOne) {
    const TempDir work;
    const fs::path control = work.Path() / "control";
    const FinishedProgram unpack =
        RunToEnd({Tool("dpkg-deb"), "--control", deb_.string(), control.string()});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.output;

    const fs::path tools = work.Path() / "tools";
    const fs::path calls = work.Path() / "calls";
    fs::create_directories(tools);
    const std::string fake = "#!/bin/sh\necho \"$@\" >> '" + calls.string() + "'\n";
    WriteFileBytes(tools / "udevadm", {fake.begin(), fake.end()});
    fs::permissions(tools / "udevadm", fs::perms::owner_all);
    const std::string expected = "control --reload-rules\ntrigger --subsystem-match=hidraw\n";

    struct Case {
        const char* script;
        const char* action;
        bool reloads;
    };
    for (const Case& c : {Case{"postinst", "configure", true}, Case{"postrm", "remove", true},
                          Case{"postrm", "purge", true}, Case{"postrm", "upgrade", false}}) {
        fs::remove(calls);
        const fs::path script = control / c.script;
        {
            const ScopedEnv path("PATH", tools.string() + ":/usr/bin:/bin");
            const FinishedProgram run = RunToEnd({script.string(), c.action});
            EXPECT_EQ(run.exitCode, 0) << c.script << " " << c.action << "\n" << run.output;
        }
        const auto called = fs::exists(calls) ? ReadFileBytes(calls) : std::vector<std::uint8_t>{};
        EXPECT_EQ(std::string(called.begin(), called.end()), c.reloads ? expected : "")
            << c.script << " " << c.action;
        // No udevadm at all, as in a container.
        const ScopedEnv path("PATH", work.Path().string());
        const FinishedProgram bare = RunToEnd({"/bin/sh", script.string(), c.action});
        EXPECT_EQ(bare.exitCode, 0) << c.script << " " << c.action << "\n" << bare.output;
    }
}

TEST_F(DebianPackage, UnpackedProgramsWriteTheVirtualMouse) {
    const TempDir root;
    const FinishedProgram unpack =
        RunToEnd({Tool("dpkg-deb"), "-x", deb_.string(), root.Path().string()});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.output;
    const TempHome home;
    fs::create_directories(home.RuntimeDir());
    InstalledSim sim(root.Path() / "usr" / "lib" / "zor", home.RuntimeDir() / "deb-sim.sock");
    ASSERT_EQ(sim.Start(), "");

    const std::string zorctl = (root.Path() / "usr" / "bin" / "zorctl").string();
    const FinishedProgram show = RunToEnd({zorctl, "show"});
    EXPECT_EQ(show.exitCode, 0) << show.output;
    EXPECT_NE(show.output.find("Current profile: PROFILE3"), std::string::npos) << show.output;
    const FinishedProgram apply = RunToEnd({zorctl, "apply", "--all"});
    EXPECT_EQ(apply.exitCode, 0) << apply.output;
    const FinishedProgram dump =
        RunToEnd({(root.Path() / "usr" / "lib" / "zor" / "zorsim").string(), "ctl", "dump"});
    EXPECT_EQ(dump.exitCode, 0) << dump.output;
    EXPECT_EQ(dump.output.find("\"update_count\": 0,"), std::string::npos)
        << "apply wrote nothing\n"
        << dump.output;
    EXPECT_EQ(sim.Stop(), 0);
}

// Installed with apt as a user would, without recommended packages, the window starts from
// /usr/bin on an X display against the installed virtual mouse; then the package goes again.
TEST_F(DebianPackage, InstalledWithAptTheWindowStartsFromUsrBin) {
    if (::geteuid() != 0) GTEST_SKIP() << "installing a package needs root";
    if (FindOnPath("apt-get").empty()) GTEST_SKIP() << "apt-get is missing";
    const FinishedProgram status =
        RunToEnd({Tool("dpkg-query"), "--show", "--showformat=${Status}", "zor"});
    if (status.output.find("ok installed") != std::string::npos) {
        GTEST_SKIP() << "a zor package is installed on this machine; it is left alone";
    }
    const ScopedEnv quiet("DEBIAN_FRONTEND", "noninteractive");
    const FinishedProgram install = RunToEnd(
        {Tool("apt-get"), "install", "-y", "-q", "--no-install-recommends", deb_.string()});
    ASSERT_EQ(install.exitCode, 0) << install.output;
    struct Removal {
        ~Removal() {
            const FinishedProgram removed = RunToEnd({Tool("apt-get"), "purge", "-y", "-q", "zor"});
            EXPECT_EQ(removed.exitCode, 0) << removed.output;
        }
    } removal;

    std::string error;
    const std::unique_ptr<Xvfb> display = Xvfb::Start(error);
    ASSERT_NE(display, nullptr) << (error.empty() ? "Xvfb is not installed" : error);
    const TempHome home;
    fs::create_directories(home.RuntimeDir());
    fs::permissions(home.RuntimeDir(), fs::perms::owner_all);
    InstalledSim sim("/usr/lib/zor", home.RuntimeDir() / "apt-sim.sock");
    ASSERT_EQ(sim.Start(), "");
    const ScopedEnv x("DISPLAY", display->Name());
    const ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
    ChildProcess window({"/usr/bin/zorcfg"}, home.RuntimeDir() / "zorcfg.log");
    ASSERT_TRUE(window.Started());
    // The window listens for the other programs once Qt and its platform plugin are up.
    const bool listening = WaitForPath(home.RuntimeDir() / "zor" / "TZORCFGMAIN");
    const auto log = ReadFileBytes(home.RuntimeDir() / "zorcfg.log");
    EXPECT_TRUE(listening && window.Alive()) << std::string(log.begin(), log.end());
    (void)window.Stop();  // how it ends is not what this test is about
    // The monitor it started runs detached; its lock file names it.
    const fs::path monitorLock = home.RuntimeDir() / "zor" / "TZORMONMAIN.lock";
    if (fs::exists(monitorLock)) {
        const auto pid = ReadFileBytes(monitorLock);
        const int monitor = std::atoi(std::string(pid.begin(), pid.end()).c_str());
        if (monitor > 0) ::kill(monitor, SIGKILL);
    }
    EXPECT_EQ(sim.Stop(), 0);
}

}  // namespace
}  // namespace zor::test
