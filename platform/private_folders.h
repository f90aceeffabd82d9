#pragma once

#include <filesystem>
#include <system_error>

namespace zor {

// Like create_directories, but each folder made here is private to the user (0700); folders
// that exist are left as they are.
[[nodiscard]] std::error_code MakePrivateFolders(const std::filesystem::path& folder);

// The same, failing as create_directories fails: std::filesystem::filesystem_error.
void MakePrivateFoldersOrThrow(const std::filesystem::path& folder);

}  // namespace zor
