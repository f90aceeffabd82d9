#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace zor {

// Replaces `path` with exactly `data`: written beside it, flushed, then renamed over it, so a
// reader sees the old or the new content and never a part. A new file gets `newFileMode`; an
// existing one keeps its mode. Throws std::system_error on failure (the old file stays).
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                         unsigned newFileMode = 0666);

// The whole file. Throws std::system_error when it cannot be opened or read.
[[nodiscard]] std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

}  // namespace zor
