/*
 * Checks replacing a file as a whole and reading one back, on real files in a temporary folder
 * that each case makes afresh. Writes are judged by three things: the bytes at the target, its
 * mode, and a listing of the folder, where a forgotten temporary file would show up. Failures are
 * provoked with means that work for root too, such as a folder in the way or a file size limit,
 * and must leave the old content and the listing as they were. The readers are checked for missing
 * files, folders, oversized files, and things that are not regular files.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "tests/platform/platform_test_util.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using test::ListTree;
using test::ModeOf;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    // The i / 251 term keeps the pattern from repeating every 256 bytes, so a lost, doubled or
    // swapped block is noticed. Byte 4096 is 28672 + 16, which cuts down to 16, while byte 0 is 0.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

TEST(WriteFileAtomically, NewFileGetsRequestedModeMinusUmask) {
    struct Case {
        mode_t umask;
        unsigned requested;
        unsigned expected;
    };
    // Expected is the requested mode with the umask's bits cleared: 0664 under 027 loses write for
    // the group and read for others, giving 0640. The last two rows have nothing to clear, so the
    // mode must come through as asked.
    const Case cases[] = {
        {022, 0666, 0644}, {077, 0666, 0600}, {027, 0664, 0640}, {0, 0600, 0600}, {022, 0640, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::oct << "umask " << c.umask << " mode " << c.requested);
        const TempDir dir;
        // Declared after the folder, so the folder is made under the normal umask, and the umask
        // is put back before the folder is removed.
        const test::ScopedUmask umask(c.umask);
        WriteFileAtomically(dir.Path() / "f", std::vector<std::uint8_t>{1}, c.requested);
        EXPECT_EQ(ModeOf(dir.Path() / "f"), c.expected);
    }
}

TEST(WriteFileAtomically, ReplacesShorterAndKeepsExistingMode) {
    const TempDir dir;
    const fs::path target = dir.Path() / "settings.bin";
    WriteFileBytes(target, Pattern(100));
    // 0604 differs from the 0600 asked for below, so finding it afterwards shows that the mode
    // came from the old file and not from the argument.
    fs::permissions(target, static_cast<fs::perms>(0604), fs::perm_options::replace);

    // Three bytes over a hundred: if the old file were overwritten without being cut, 97 old bytes
    // would still follow.
    WriteFileAtomically(target, std::vector<std::uint8_t>{9, 8, 7}, 0600);

    EXPECT_EQ(ReadFileBytes(target), (std::vector<std::uint8_t>{9, 8, 7}));
    EXPECT_EQ(ModeOf(target), 0604U);
    EXPECT_EQ(ListTree(dir.Path()), std::set<std::string>{"settings.bin"});
}

TEST(WriteFileAtomically, ContentRoundTripsThroughBothReaders) {
    const TempDir dir;
    // Nothing, a single byte, exactly 4096 and one more, then 1048579 bytes, which is no multiple
    // of a usual buffer size. Each round replaces the file of the round before, so growing an
    // existing file is covered as well.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096},
                                   std::size_t{4097}, std::size_t{(1U << 20U) + 3}}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> data = Pattern(size);
        WriteFileAtomically(dir.Path() / "data", data);
        EXPECT_EQ(ReadFileBytes(dir.Path() / "data"), data);
        EXPECT_EQ(ReadWholeFile(dir.Path() / "data"), data);
    }
    EXPECT_EQ(ListTree(dir.Path()), std::set<std::string>{"data"});
}

// These failures also happen for root, which ignores permission bits.
TEST(WriteFileAtomically, FailureThrowsWithPathAndLeavesNoTrace) {
    struct Case {
        const char* name;
        const char* target;
        std::errc expected;
    };
    // The three rows fail at different places: on the target itself, on a folder that does not
    // exist, and on a path that runs through a file.
    const Case cases[] = {
        {"target is a folder", "occupied", std::errc::is_a_directory},
        {"folder is missing", "missing/file", std::errc::no_such_file_or_directory},
        {"parent is a file", "plain/file", std::errc::not_a_directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        fs::create_directory(dir.Path() / "occupied");
        WriteFileBytes(dir.Path() / "occupied" / "inside", {1});
        WriteFileBytes(dir.Path() / "plain", {2});
        // Taken after the setup and compared after the throw, so both a leftover temporary file
        // and a folder made along the way would count as a trace.
        const std::set<std::string> before = ListTree(dir.Path());
        const fs::path target = dir.Path() / c.target;
        try {
            WriteFileAtomically(target, std::vector<std::uint8_t>{5, 6});
            ADD_FAILURE() << "no exception";
        } catch (const std::system_error& e) {
            // Two error codes are equal only when their category matches too, so the exception has
            // to carry the generic category. Comparing with a plain std::errc, as other tests here
            // do, would also accept an equivalent system code.
            EXPECT_EQ(e.code(), std::make_error_code(c.expected)) << e.what();
            EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
        }
        EXPECT_EQ(ListTree(dir.Path()), before);
    }
}

// A file size limit makes write() fail half way, for root as well.
TEST(WriteFileAtomically, FailedWriteKeepsOldContent) {
    const TempDir dir;
    const fs::path target = dir.Path() / "value";
    const std::vector<std::uint8_t> old = {1, 2, 3};
    WriteFileBytes(target, old);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, write() returns an error instead, and that error is what the test needs.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary user can raise the soft
    // one again afterwards.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        // Of the 64 bytes only 16 fit below the limit, so the fault comes after part of the new
        // data has been written. Had that gone straight into the target, the three old bytes would
        // be lost.
        WriteFileAtomically(target, Pattern(64));
    } catch (const std::system_error& e) {
        threw = true;
        EXPECT_EQ(e.code(), std::errc::file_too_large) << e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    // Checked only now, with the limit and the handler back in place, so that a missing exception
    // cannot leave the rest of the test program under the small limit.
    EXPECT_TRUE(threw);
    EXPECT_EQ(ReadFileBytes(target), old);
    EXPECT_EQ(ListTree(dir.Path()), std::set<std::string>{"value"});
}

// A file (or a chain of links) linked into another folder keeps being the one updated; the
// temporary file lives beside the target so the rename stays inside one folder.
TEST(WriteFileAtomically, WritesThroughSymbolicLinksToTheTarget) {
    const struct {
        const char* what;
        // A leading '@' stands for the temporary folder, whose path is known only at run time:
        // "@real/data" becomes an absolute link. Without it the text is stored as it is and
        // resolved from the folder the link lies in.
        std::vector<std::pair<std::string, std::string>> links;  // name -> target, in order made
        bool targetExists;
    } cases[] = {
        {"relative link", {{"link", "real/data"}}, true},
        {"absolute link", {{"link", "@real/data"}}, true},
        {"link to a missing file", {{"link", "real/data"}}, false},
        {"chain of links", {{"middle", "real/data"}, {"link", "middle"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        fs::create_directory(dir.Path() / "real");
        if (c.targetExists) WriteFileBytes(dir.Path() / "real" / "data", {1, 2, 3});
        // real/data is expected even in the row where it does not exist at first, because writing
        // through the dangling link has to create it.
        std::set<std::string> expectedTree{"real", "real/data"};
        for (const auto& [name, target] : c.links) {
            const fs::path to =
                target.front() == '@' ? dir.Path() / target.substr(1) : fs::path(target);
            fs::create_symlink(to, dir.Path() / name);
            expectedTree.insert(name);
        }

        WriteFileAtomically(dir.Path() / "link", std::vector<std::uint8_t>{7, 8});
        // A rename onto the given name would put a regular file in the link's place and leave
        // real/data untouched, so both the link and the file behind it are checked.
        EXPECT_TRUE(fs::is_symlink(dir.Path() / "link"));
        EXPECT_EQ(ReadFileBytes(dir.Path() / "real" / "data"), (std::vector<std::uint8_t>{7, 8}));
        EXPECT_EQ(ListTree(dir.Path()), expectedTree);
    }
}

// A name the user gives may lie in a shared folder such as /tmp, where anyone can plant a link;
// the write follows a link there only as the kernel would, whoever runs it.
TEST(WriteFileAtomically, TrustedFollowsOnlyLinksTheKernelWouldFollow) {
    constexpr uid_t kMe = static_cast<uid_t>(-1);  // stays this user's
    constexpr uid_t kOther = 65534;
    const struct {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool throughOwnLink;  // the name is this user's link to the planted one
        LinkFollowing links;
        // With LinkFollowing::Trusted a link is refused only if its folder is sticky and writable
        // by all, and the link belongs neither to the writer nor to the folder's owner. Changing
        // one of these is enough: mode 0777 lacks the sticky bit, 0755 keeps others from writing,
        // and in the last row link and folder share an owner. LinkFollowing::Any follows in the
        // same setting that is refused for Trusted.
        bool followed;
    } cases[] = {
        {"own link, shared folder", 01777, kMe, kMe, false, LinkFollowing::Trusted, true},
        {"another's link, shared folder", 01777, kMe, kOther, false, LinkFollowing::Trusted, false},
        {"another's link reached through an own link", 01777, kMe, kOther, true,
         LinkFollowing::Trusted, false},
        {"another's link, a stored file's name", 01777, kMe, kOther, false, LinkFollowing::Any,
         true},
        {"another's link, folder without the sticky bit", 0777, kMe, kOther, false,
         LinkFollowing::Trusted, true},
        {"another's link, folder only its owner writes", 0755, kMe, kOther, false,
         LinkFollowing::Trusted, true},
        {"link of the shared folder's owner", 01777, kOther, kOther, false, LinkFollowing::Trusted,
         true},
    };
    const std::vector<std::uint8_t> old{1, 2, 3};
    const std::vector<std::uint8_t> written{7, 8};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first row needs no other user and runs for everyone. The skip leaves the whole test,
        // not just the row, so rows that need root must stay behind those that do not.
        if ((c.linkOwner != kMe || c.folderOwner != kMe) && ::geteuid() != 0) {
            GTEST_SKIP() << "a link of another user needs lchown as root; the rows from '" << c.what
                         << "' on did not run";
        }
        const TempDir dir;
        const fs::path shared = dir.Path() / "shared";
        const fs::path target = dir.Path() / "outside" / "target";
        fs::create_directories(shared);
        fs::create_directory(target.parent_path());
        WriteFileBytes(target, old);
        const fs::path planted = shared / "planted";
        fs::create_symlink(target, planted);
        // lchown changes the link itself, where chown would follow it and change the target's
        // owner. A group of -1 leaves the group as it is.
        ASSERT_EQ(::lchown(planted.c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0);
        fs::path name = planted;
        if (c.throughOwnLink) {
            // The name handed over is then the writer's own link, which may be followed. The
            // refusal has to come from the second link in the chain, so checking only the first
            // would not do.
            name = shared / "mine";
            fs::create_symlink(planted, name);
        }
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, static_cast<gid_t>(-1)), 0);
        // Set with chmod because the umask would take bits away from a mode given at creation, and
        // 01777 has to arrive in full.
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        const std::set<std::string> before = ListTree(dir.Path());

        bool refused = false;
        try {
            WriteFileAtomically(name, written, 0666, c.links);
        } catch (const std::system_error& e) {
            refused = true;
            EXPECT_EQ(e.code(), std::errc::permission_denied) << e.what();
            // The message names the link that was refused, not the name passed in: for the chain
            // that is "planted", although "mine" was given.
            EXPECT_NE(std::string(e.what()).find(planted.string()), std::string::npos) << e.what();
        }
        EXPECT_EQ(refused, !c.followed);
        EXPECT_EQ(ReadFileBytes(target), c.followed ? written : old);
        EXPECT_TRUE(fs::is_symlink(planted));
        EXPECT_EQ(ListTree(dir.Path()), before);
    }
}

// A killed writer leaves its temporary file; the next write of that file removes the old ones
// and leaves a temporary a writer may still be using, and every other file, alone.
TEST(WriteFileAtomically, RemovesTemporariesLeftByKilledWriters) {
    const TempDir dir;
    const fs::path target = dir.Path() / "data";
    // Makes a one-byte file and moves its modification time back, since age is what separates an
    // abandoned temporary file from one still in use. The ages of 1 and 60 minutes lie on either
    // side of the limit.
    const auto make = [&](const std::string& name, std::chrono::minutes age) {
        WriteFileBytes(dir.Path() / name, {1});
        fs::last_write_time(dir.Path() / name, fs::file_time_type::clock::now() - age);
    };
    make(".data.tmp-Ab12Cd", std::chrono::minutes(60));   // stale: removed
    make(".data.tmp-Ef34Gh", std::chrono::minutes(1));    // a writer may still run
    make(".other.tmp-Ij56Kl", std::chrono::minutes(60));  // another file's
    make(".data.tmp-old", std::chrono::minutes(60));      // not one of ours
    // The target does not exist yet, so the clean-up cannot depend on there being an old file to
    // replace.
    WriteFileAtomically(target, std::vector<std::uint8_t>{9});
    EXPECT_EQ(ListTree(dir.Path()), (std::set<std::string>{"data", ".data.tmp-Ef34Gh",
                                                           ".other.tmp-Ij56Kl", ".data.tmp-old"}));
}

TEST(ReadWholeFile, FileAboveTheLimitIsUnreadable) {
    const TempDir dir;
    const fs::path huge = dir.Path() / "huge";
    WriteFileBytes(huge, {1});
    // One byte over is the smallest size that must be refused.
    fs::resize_file(huge, kMaxWholeFileBytes + 1);  // sparse: costs no disk
    try {
        (void)ReadWholeFile(huge);
        ADD_FAILURE() << "no exception";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::file_too_large) << e.what();
        EXPECT_NE(std::string(e.what()).find(huge.string()), std::string::npos);
    }
}

TEST(ReadWholeFile, ThrowsWithPathWhenMissingOrAFolder) {
    const TempDir dir;
    const struct {
        fs::path path;
        std::errc expected;
    } cases[] = {
        {dir.Path() / "absent", std::errc::no_such_file_or_directory},
        {dir.Path(), std::errc::is_a_directory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            (void)ReadWholeFile(c.path);
            ADD_FAILURE() << "no exception";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), std::make_error_code(c.expected)) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.path.string()), std::string::npos);
        }
    }
}

TEST(ReadWholeFileIfThere, MissingIsNothingAndEveryOtherFaultIsThrown) {
    const TempDir dir;
    WriteFileBytes(dir.Path() / "file", {7, 8});
    EXPECT_EQ(ReadWholeFileIfThere(dir.Path() / "file"), (std::vector<std::uint8_t>{7, 8}));
    EXPECT_EQ(ReadWholeFileIfThere(dir.Path() / "absent"), std::nullopt);
    // Here a path component is a file, which the system reports as "not a directory" rather than
    // "no such file". It counts as missing all the same, since nothing can exist below a file.
    EXPECT_EQ(ReadWholeFileIfThere(dir.Path() / "file" / "below"), std::nullopt);
    try {
        (void)ReadWholeFileIfThere(dir.Path());
        ADD_FAILURE() << "no exception";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::is_a_directory) << e.what();
    }
}

// Files in /proc report size 0: the reader must not trust the size.
TEST(ReadWholeFile, ReadsToTheEndWhateverTheReportedSize) {
    std::vector<std::uint8_t> read;
    EXPECT_NO_THROW(read = ReadWholeFile("/proc/self/status"));
    const std::string text(read.begin(), read.end());
    EXPECT_NE(text.find("\nUmask:"), std::string::npos);
    EXPECT_NE(text.find("\nVmSize:"), std::string::npos);  // well past the first line
}

// A FIFO put where a file is read is refused at once, never waited on for a writer that may
// never come; so is a character device. Every reader refuses it the same way.
TEST(ReadWholeFile, RefusesAFifoOrDeviceWithoutWaiting) {
    const TempDir dir;
    const fs::path fifo = dir.Path() / "value";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* what;
        std::function<void(const fs::path&)> read;
    } readers[] = {
        {"ReadWholeFile", [](const fs::path& p) { (void)ReadWholeFile(p); }},
        {"ReadWholeFileIfThere", [](const fs::path& p) { (void)ReadWholeFileIfThere(p); }},
        {"OpenRegularFile", [](const fs::path& p) { (void)OpenRegularFile(p); }},
    };
    for (const auto& reader : readers) {
        // Opening a FIFO for reading blocks until a writer comes, while /dev/null opens at once
        // and reads as empty. The second would pass for an empty file if the kind of file were not
        // checked.
        for (const fs::path& path : {fifo, fs::path("/dev/null")}) {
            SCOPED_TRACE(std::string(reader.what) + " " + path.string());
            std::promise<std::string> outcome;
            std::future<std::string> ended = outcome.get_future();
            // The read runs on its own thread so that a blocked open can be noticed from here. The
            // promise carries back "refused", "read", or the text of an unexpected error, which
            // then shows in the failure.
            std::thread worker([&] {
                try {
                    reader.read(path);
                    outcome.set_value("read");
                } catch (const std::system_error& e) {
                    outcome.set_value(e.code() == std::errc::invalid_argument ? "refused"
                                                                              : e.what());
                }
            });
            if (ended.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
                ADD_FAILURE() << "still waiting after 5 s";
                // A writer end lets the waiting open return, so the test ends.
                const int release = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
                worker.join();
                if (release >= 0) ::close(release);
                continue;
            }
            // A thread that is still joinable when destroyed ends the program, so it is joined
            // before the scope is left.
            worker.join();
            const std::string said = ended.get();
            EXPECT_EQ(said, "refused");
        }
    }
    // The worker passed on only "refused", so the wording and the path in the message are checked
    // separately.
    try {
        (void)ReadWholeFile(fifo);
        ADD_FAILURE() << "no exception";
    } catch (const std::system_error& e) {
        EXPECT_NE(std::string(e.what()).find("not a regular file: " + fifo.string()),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace zor
