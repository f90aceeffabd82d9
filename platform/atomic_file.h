#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace zor {

// Replaces `path` with exactly `data`: written beside it, flushed, then renamed over it, so a
// reader sees the old or the new content and never a part. A symbolic link is followed to its
// final target, which is the file replaced (the link stays). A new file gets `newFileMode`; an
// existing one keeps its mode. Throws std::system_error on failure (the old file stays).
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                         unsigned newFileMode = 0666);

// Files read whole are settings, profiles and databases of well under a megabyte; anything this
// big is not one of them and is refused rather than read into memory.
inline constexpr std::uintmax_t kMaxWholeFileBytes = 64U * 1024 * 1024;

// The whole file. Throws std::system_error when it cannot be opened or read, or holds more than
// kMaxWholeFileBytes (std::errc::file_too_large).
[[nodiscard]] std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

}  // namespace zor
