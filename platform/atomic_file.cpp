#include "platform/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>  // mkostemp
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/unique_fd.h"

namespace zor {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTemporarySuffixLength = 6;  // mkostemp's XXXXXX

// Removes the temporary file unless the write got as far as renaming it.
class TempFileGuard {
public:
    explicit TempFileGuard(std::string path) : path_(std::move(path)) {}
    ~TempFileGuard() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;

    void Release() noexcept { path_.clear(); }

private:
    std::string path_;
};

[[noreturn]] void ThrowError(int error, std::string_view what, const fs::path& path) {
    std::string message(what);
    message += ' ';
    message += path.string();
    throw std::system_error(error, std::generic_category(), message);
}

// umask() can only be read by changing it, which races with other threads creating files,
// so the kernel's report is preferred.
mode_t CurrentUmask() {
    try {
        const std::vector<std::uint8_t> status = ReadWholeFile("/proc/self/status");
        const std::string_view text(reinterpret_cast<const char*>(status.data()), status.size());
        constexpr std::string_view kLabel = "\nUmask:";
        const std::size_t at = text.find(kLabel);
        if (at != std::string_view::npos) {
            std::size_t pos = at + kLabel.size();
            while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
            unsigned value = 0;
            const auto [end, ec] =
                std::from_chars(text.data() + pos, text.data() + text.size(), value, 8);
            if (ec == std::errc() && end != text.data() + pos) return value & 0777U;
        }
    } catch (const std::system_error&) {
        // Fall through to the racy way below.
    }
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

void WriteAll(int fd, std::span<const std::uint8_t> data, const fs::path& path) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowError(errno, "cannot write", path);
        }
        data = data.subspan(static_cast<std::size_t>(written));
    }
}

// Makes the rename itself durable. The new content is already in place by then, so a failure
// here is not reported: throwing would tell the caller that the old file stayed.
void SyncFolder(const fs::path& folder) {
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) (void)::fsync(fd.Get());
}

// The kernel's rule for following a link (protected_symlinks), with root's links trusted too.
[[nodiscard]] bool MayFollow(const fs::path& link, const struct stat& linkInfo) {
    const uid_t me = ::geteuid();
    if (linkInfo.st_uid == me || linkInfo.st_uid == 0) return true;
    const fs::path folder = link.has_parent_path() ? link.parent_path() : fs::path(".");
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0) return false;
    const bool shared = (folderInfo.st_mode & S_ISVTX) != 0 && (folderInfo.st_mode & S_IWOTH) != 0;
    return !shared || linkInfo.st_uid == folderInfo.st_uid;
}

// The file a chain of symbolic links ends at (it may not exist yet), so that renaming over it
// updates the linked file rather than replacing the link.
fs::path FinalTarget(const fs::path& path, LinkFollowing links) {
    constexpr int kMaxLinks = 40;  // as the kernel allows
    fs::path current = path;
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        if (hops == kMaxLinks) ThrowError(ELOOP, "cannot resolve", path);
        if (links == LinkFollowing::Trusted && !MayFollow(current, info)) {
            ThrowError(
                EACCES,
                "not following a link of another user in a folder everyone may write to:", current);
        }
        std::error_code error;
        const fs::path target = fs::read_symlink(current, error);
        if (error) ThrowError(error.value(), "cannot resolve", path);
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
}

[[nodiscard]] std::string TemporaryPrefix(const fs::path& path) {
    // Appended, not `"." + string`: GCC 12 at -O3 warns (-Wrestrict) about the inlined insert.
    std::string prefix = ".";
    prefix += path.filename().string();
    prefix += ".tmp-";
    return prefix;
}

// A writer that was killed leaves its temporary file behind; one that old belongs to no writer
// still running, and each would otherwise stay for good.
void RemoveStaleTemporaries(const fs::path& folder, const fs::path& path) {
    constexpr auto kStaleAge = std::chrono::minutes(10);
    const std::string prefix = TemporaryPrefix(path);
    const auto now = fs::file_time_type::clock::now();
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kTemporarySuffixLength || !name.starts_with(prefix)) {
            continue;
        }
        std::error_code ignored;
        const fs::file_time_type written = fs::last_write_time(it->path(), ignored);
        if (!ignored && now - written > kStaleAge) fs::remove(it->path(), ignored);
    }
}

}  // namespace

void WriteFileAtomically(const fs::path& linkOrFile, std::span<const std::uint8_t> data,
                         unsigned newFileMode, LinkFollowing links) {
    if (!linkOrFile.has_filename()) ThrowError(EISDIR, "cannot write", linkOrFile);
    const fs::path path = FinalTarget(linkOrFile, links);
    if (!path.has_filename()) ThrowError(EISDIR, "cannot write", linkOrFile);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");

    mode_t mode = 0;
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else if (errno == ENOENT) {
        mode = static_cast<mode_t>(newFileMode) & ~CurrentUmask() & 07777;
    } else {
        ThrowError(errno, "cannot inspect", path);
    }

    std::string tempPath = (folder / (TemporaryPrefix(path) + "XXXXXX")).string();
    UniqueFd fd(::mkostemp(tempPath.data(), O_CLOEXEC));
    if (!fd.Valid()) ThrowError(errno, "cannot create a temporary file for", path);
    TempFileGuard guard(tempPath);

    if (::fchmod(fd.Get(), mode) != 0) ThrowError(errno, "cannot set the mode of", path);
    WriteAll(fd.Get(), data, path);
    while (::fsync(fd.Get()) != 0) {
        if (errno != EINTR) ThrowError(errno, "cannot flush", path);
    }
    // On Linux the descriptor is gone even when close() says EINTR.
    if (fd.Close() != 0 && errno != EINTR) ThrowError(errno, "cannot close", path);
    if (::rename(tempPath.c_str(), path.c_str()) != 0) ThrowError(errno, "cannot replace", path);
    guard.Release();
    SyncFolder(folder);
    RemoveStaleTemporaries(folder, path);
}

namespace {

void CheckRegular(mode_t mode, const fs::path& path) {
    if (S_ISDIR(mode)) ThrowError(EISDIR, "cannot read", path);
    if (!S_ISREG(mode)) ThrowError(EINVAL, "not a regular file:", path);
}

std::vector<std::uint8_t> ReadAll(const UniqueFd& fd, const fs::path& path) {
    // Files in /proc report size 0, so the size is only a hint and the limit is checked again
    // while reading.
    std::size_t capacity = 4096;
    struct stat info {};
    if (::fstat(fd.Get(), &info) == 0 && info.st_size > 0) {
        if (static_cast<std::uintmax_t>(info.st_size) > kMaxWholeFileBytes) {
            ThrowError(EFBIG, "too large to read", path);
        }
        capacity = std::max(capacity, static_cast<std::size_t>(info.st_size) + 1);
    }
    std::vector<std::uint8_t> bytes(capacity);
    std::size_t used = 0;
    for (;;) {
        if (used > kMaxWholeFileBytes) ThrowError(EFBIG, "too large to read", path);
        if (used == bytes.size()) {
            bytes.resize(std::min<std::size_t>(bytes.size() * 2, kMaxWholeFileBytes + 1));
        }
        const ssize_t got = ::read(fd.Get(), bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowError(errno, "cannot read", path);
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace

namespace {

// OpenRegularFile's work; with `missingIsNoFault` an invalid descriptor where there is no such
// file (or a part of its folder path is no folder) instead of throwing.
UniqueFd OpenRegular(const fs::path& path, bool missingIsNoFault) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (missingIsNoFault && (errno == ENOENT || errno == ENOTDIR)) return UniqueFd();
        ThrowError(errno, "cannot open", path);
    }
    CheckRegular(info.st_mode, path);
    // Should a FIFO have taken the name since, the open does not wait for its writer.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        if (missingIsNoFault && (errno == ENOENT || errno == ENOTDIR)) return UniqueFd();
        ThrowError(errno, "cannot open", path);
    }
    if (::fstat(fd.Get(), &info) != 0) ThrowError(errno, "cannot inspect", path);
    CheckRegular(info.st_mode, path);
    return fd;
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const fs::path& path) {
    return ReadAll(OpenRegular(path, false), path);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFileIfThere(const fs::path& path) {
    const UniqueFd fd = OpenRegular(path, true);
    if (!fd.Valid()) return std::nullopt;
    return ReadAll(fd, path);
}

UniqueFd OpenRegularFile(const fs::path& path) {
    return OpenRegular(path, false);
}

}  // namespace zor
