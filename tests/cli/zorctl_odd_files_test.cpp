// zorctl against stored files that are no regular files or are damaged: it never waits on one,
// the commands that only read never write a stored file, and a damaged profile is named once
// and kept until that profile is saved. Each run has a deadline, so a returning hang fails the
// test instead of stopping it.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "cli/exit_codes.h"
#include "profile/profile_records.h"
#include "tests/cli/zorsim_fixture.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;

constexpr int kDeadlineSeconds = 15;
constexpr int kTimedOut = 124;  // timeout(1)'s exit code

// zorctl ARGS with standard error kept apart, ended by timeout(1) after the deadline.
struct TimedRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

TimedRun Zorctl(const std::string& args, const fs::path& errFile) {
    const std::string command = "timeout -k 2 " + std::to_string(kDeadlineSeconds) + " " +
                                std::string(ZOR_ZORCTL_PATH) + " " + args + " 2>" +
                                errFile.string() + " </dev/null";
    TimedRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const std::vector<std::uint8_t> err = ReadFileBytes(errFile);
    run.err.assign(err.begin(), err.end());
    return run;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

// Every entry below a folder as a reader can tell it changed: kind, inode, time and content.
using Snapshot = std::map<std::string, std::tuple<unsigned, ino_t, long long, std::string>>;

Snapshot Take(const fs::path& root) {
    Snapshot snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0) continue;
        std::string content;
        if (S_ISREG(info.st_mode)) {
            const std::vector<std::uint8_t> bytes = ReadFileBytes(entry.path());
            content.assign(bytes.begin(), bytes.end());
        }
        snapshot[entry.path().string()] = {
            info.st_mode, info.st_ino,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec,
            content};
    }
    return snapshot;
}

class ZorctlOddFiles : public ZorsimTest {
protected:
    void SetUp() override {
        ASSERT_EQ(RunZorctl("apply").exitCode, 0);  // every record stored, MouseWritten too
    }
    fs::path KeyFolder() const {
        return home_.ConfigHome() / "zor" / "registry" / "HKEY_CURRENT_USER" / "software" /
               "software" / "vivozururi";
    }
    fs::path Value(const std::string& name) const { return KeyFolder() / (name + ".REG_BINARY"); }
    fs::path Documents() const { return home_.Home() / "Documents" / "QELProfile"; }
    fs::path ErrFile() const { return home_.RuntimeDir() / "stderr.txt"; }
    void Cut(const fs::path& file, std::size_t size) const {
        std::vector<std::uint8_t> bytes = ReadFileBytes(file);
        bytes.resize(size);
        WriteFileBytes(file, bytes);
    }
};

// A FIFO in place of any file zor reads: every command ends by itself (none waits in open()),
// and what only reads leaves the FIFO where it is.
TEST_F(ZorctlOddFiles, AFifoInPlaceOfAStoredFileHangsNoCommand) {
    const struct {
        const char* what;
        fs::path file;
        bool toldByName;  // a stored record the profile manager reads at every start
    } files[] = {
        {"allsettings", Value("allsettings.pfd"), true},
        {"profile", Value("QELProfile3.pfd"), true},
        {"profile list", Value("ProfileSettingGroup.pfd"), true},
        {"mouse written", Value("MouseWritten.pfd"), false},
        {"macro database", Documents() / "MacroDB" / "MacroSet.MSDB", false},
        {"rules file", home_.ConfigHome() / "zor" / "applications.conf", false},
    };
    const struct {
        const char* args;
        bool reads;          // only reads: the FIFO must stay
        bool loadsProfiles;  // starts the profile manager, which names what it cannot read
    } commands[] = {
        {"show", true, true},      {"macros", true, true},
        {"verify", true, true},    {"notices", true, true},
        {"app list", true, false}, {"set rate 1000", false, true},
        {"apply", false, true},    {"select-profile 1", false, true},
    };
    for (const auto& file : files) {
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(file.what) + ": zorctl " + command.args);
            fs::remove(file.file);
            ASSERT_EQ(::mkfifo(file.file.c_str(), 0600), 0);
            const TimedRun r = Zorctl(command.args, ErrFile());
            EXPECT_NE(r.exitCode, kTimedOut) << "still waiting after " << kDeadlineSeconds << " s";
            EXPECT_LT(r.exitCode, 128) << r.err;  // ended, not killed
            if (command.reads) {
                EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file.file)));
            }
            if (file.toldByName && command.loadsProfiles) {
                EXPECT_NE(r.err.find("not a regular file: " + file.file.string()),
                          std::string::npos)
                    << r.err;
            }
            fs::remove(file.file);
        }
        // Back to a whole store for the next file.
        ASSERT_EQ(RunZorctl("apply").exitCode, 0);
    }
}

// With a damaged store the reading commands show factory values and write nothing: no stored
// file is replaced or made, no folder made. A read-only settings folder changes nothing.
TEST_F(ZorctlOddFiles, ReadingCommandsNeverWriteAStoredFile) {
    Cut(Value("allsettings.pfd"), 100);
    Cut(Value("QELProfile3.pfd"), 100);
    Cut(Documents() / "MacroDB" / "MacroSet.MSDB", 10);
    const char* reading[] = {"show",    "show --json",   "verify",     "verify --json",
                             "macros",  "macros --json", "macro list", "app list",
                             "notices", "notices --json"};
    const Snapshot before = Take(home_.Home());
    for (const char* args : reading) {
        SCOPED_TRACE(args);
        const TimedRun r = Zorctl(args, ErrFile());
        EXPECT_NE(r.exitCode, kTimedOut);
        EXPECT_EQ(r.err.find("cannot write"), std::string::npos) << r.err;
        EXPECT_TRUE(Take(home_.Home()) == before);
    }

    // The settings folder read-only, as a mount makes it even for root.
    if (::geteuid() != 0 ||
        ::mount(KeyFolder().c_str(), KeyFolder().c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "no bind mount here: the read-only folder is not tried";
    }
    struct Unmount {
        fs::path folder;
        ~Unmount() { (void)::umount(folder.c_str()); }
    } const unmount{KeyFolder()};
    if (::mount(nullptr, KeyFolder().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
        0) {
        GTEST_SKIP() << "no read-only remount here";
    }
    for (const char* args : reading) {
        SCOPED_TRACE(std::string("read-only: ") + args);
        const TimedRun r = Zorctl(args, ErrFile());
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == kExitDiffers) << r.err;
        EXPECT_EQ(r.err.find("cannot write"), std::string::npos) << r.err;
    }
}

// A profile whose stored value is damaged is named once, with its file, and factory values stand
// in for it; the value stays as it is while other profiles are saved, and is replaced only when
// that profile itself is saved.
TEST_F(ZorctlOddFiles, ADamagedProfileIsToldOnceAndKeptUntilItIsSaved) {
    Cut(Value("QELProfile3.pfd"), 100);
    const std::vector<std::uint8_t> damaged = ReadFileBytes(Value("QELProfile3.pfd"));
    const TimedRun show = Zorctl("show", ErrFile());
    ASSERT_EQ(show.exitCode, 0) << show.err;
    const std::string told = "PROFILE3 could not be read (" + Value("QELProfile3.pfd").string() +
                             ": 100 bytes where the record has";
    EXPECT_EQ(Count(show.err, told), 1U) << show.err;
    EXPECT_NE(show.err.find("factory values stand in for it until it is saved"), std::string::npos)
        << show.err;

    const TimedRun other = Zorctl("set --profile 0 rate 1000", ErrFile());
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_EQ(Count(other.err, told), 1U) << other.err;
    EXPECT_EQ(ReadFileBytes(Value("QELProfile3.pfd")), damaged);

    const TimedRun own = Zorctl("set --profile 2 rate 1000", ErrFile());
    EXPECT_EQ(own.exitCode, 0) << own.err;
    EXPECT_EQ(fs::file_size(Value("QELProfile3.pfd")), sizeof(TMouseProfileInfo));
    const TimedRun after = Zorctl("show", ErrFile());
    EXPECT_EQ(after.err.find("could not be read"), std::string::npos) << after.err;
}

}  // namespace
}  // namespace zor::test

namespace zor::test {
namespace {

// Undoes a mount when the test ends, whatever it found.
struct Unmount {
    explicit Unmount(fs::path mounted) : folder(std::move(mounted)) {}
    ~Unmount() { (void)::umount(folder.c_str()); }
    Unmount(const Unmount&) = delete;
    Unmount& operator=(const Unmount&) = delete;
    fs::path folder;
};

// One code per cause, the file and the system's reason in the message: a full disk 9, a
// read-only store 8, another program holding the settings stays 6.
TEST_F(ZorctlOddFiles, AFullDiskAndAReadOnlyStoreHaveTheirOwnExitCodes) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    const fs::path kept = home_.RuntimeDir() / "kept";
    fs::copy(KeyFolder(), kept, fs::copy_options::recursive);
    if (::mount("tmpfs", KeyFolder().c_str(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "no tmpfs mount here";
    }
    std::optional<Unmount> unmountKey;
    unmountKey.emplace(KeyFolder());
    fs::copy(kept, KeyFolder(), fs::copy_options::recursive);
    {
        // Filled to the last block.
        FILE* fill = std::fopen((KeyFolder() / "fill").c_str(), "wb");
        ASSERT_NE(fill, nullptr);
        const std::vector<char> block(4096, 0);
        while (std::fwrite(block.data(), 1, block.size(), fill) == block.size()) {
        }
        std::fclose(fill);
    }
    for (const char* args : {"set rate 1000", "apply"}) {
        SCOPED_TRACE(args);
        const TimedRun r = Zorctl(args, ErrFile());
        EXPECT_EQ(r.exitCode, kExitDiskFull) << r.err;
        EXPECT_NE(r.err.find(KeyFolder().string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    }
    unmountKey.reset();

    const fs::path registry = home_.ConfigHome() / "zor" / "registry";
    ASSERT_EQ(::mount(registry.c_str(), registry.c_str(), nullptr, MS_BIND, nullptr), 0);
    const Unmount unmountRegistry{registry};
    ASSERT_EQ(
        ::mount(nullptr, registry.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
    const TimedRun r = Zorctl("set rate 1000", ErrFile());
    EXPECT_EQ(r.exitCode, kExitCannotWrite) << r.err;
    EXPECT_NE(r.err.find((registry / "settings.lock").string() + ": Read-only file system"),
              std::string::npos)
        << r.err;
}

TEST(ExitCodeForFileFault, EachCauseItsCode) {
    EXPECT_EQ(ExitCodeForFileFault(std::make_error_code(std::errc::no_space_on_device)),
              kExitDiskFull);
    EXPECT_EQ(ExitCodeForFileFault({EDQUOT, std::generic_category()}), kExitDiskFull);
    EXPECT_EQ(ExitCodeForFileFault(std::make_error_code(std::errc::read_only_file_system)),
              kExitCannotWrite);
    EXPECT_EQ(ExitCodeForFileFault(std::make_error_code(std::errc::permission_denied)),
              kExitCannotWrite);
    EXPECT_EQ(ExitCodeForFileFault(std::make_error_code(std::errc::io_error)), kExitFailed);
    EXPECT_EQ(ExitCodeForFileFault({}), kExitFailed);
}

}  // namespace
}  // namespace zor::test
