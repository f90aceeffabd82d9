#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/unique_fd.h"

namespace zor {

// Which symbolic links a write follows to their target.
enum class LinkFollowing {
    // The program's own stored files: a link the user put there keeps working.
    Any,
    // A path the user names. The rename is done on the resolved target, out of the kernel's
    // sight, so its rule for sticky world-writable folders (such as /tmp) is kept here: a link
    // there is followed only when it belongs to this user, to root or to the folder's owner.
    // Otherwise another user could plant a link that makes root replace any file.
    Trusted,
};

// Replaces `path` with exactly `data`: written beside it, flushed, then renamed over it, so a
// reader sees the old or the new content and never a part. A symbolic link is followed to its
// final target, which is the file replaced (the link stays); with LinkFollowing::Trusted a link
// not to follow fails with std::errc::permission_denied. A new file gets `newFileMode`; an
// existing one keeps its mode. Throws std::system_error on failure (the old file stays).
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                         unsigned newFileMode = 0666, LinkFollowing links = LinkFollowing::Any);

// Files read whole are settings, profiles and databases of well under a megabyte; anything this
// big is not one of them and is refused rather than read into memory.
inline constexpr std::uintmax_t kMaxWholeFileBytes = 64U * 1024 * 1024;

// The whole file, which must be a regular one: it is opened as OpenRegularFile opens it, so a
// FIFO, device or socket put in its place is refused at once instead of waited on. Throws
// std::system_error when it cannot be opened or read, is no regular file (as OpenRegularFile),
// or holds more than kMaxWholeFileBytes (std::errc::file_too_large).
[[nodiscard]] std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);
// The same, but nullopt without throwing when there is no such file (or a part of its folder
// path is no folder): a missing stored value is no fault, and throwing for it is slow. Anything
// there that is no regular file throws as for ReadWholeFile.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadWholeFileIfThere(
    const std::filesystem::path& path);

// Opens a file that must be a regular one, for reading. Its kind is looked at before it is
// opened, as opening a FIFO waits for a writer and opening a device may act on it, and again
// once open, as the name may have been replaced meanwhile. Throws std::system_error: the
// error of looking or opening, std::errc::is_a_directory for a folder and
// std::errc::invalid_argument for any other kind that is no regular file.
[[nodiscard]] UniqueFd OpenRegularFile(const std::filesystem::path& path);

}  // namespace zor
