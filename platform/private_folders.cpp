/*
 * Creates a folder and its missing parents with mode 0700. MakePrivateFolders climbs until it
 * meets an existing folder, then makes the collected paths from the top down.
 */
#include "platform/private_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

namespace zor {

namespace {

namespace fs = std::filesystem;

// Must run right after the failed call, before anything else changes errno.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

std::error_code CheckIsFolder(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return LastError();
    if (!S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::not_a_directory);
    return {};
}

}  // namespace

std::error_code MakePrivateFolders(const fs::path& folder) {
    std::vector<fs::path> missing;
    for (fs::path current = folder;;) {
        struct stat info {};
        if (::stat(current.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::not_a_directory);
            break;
        }
        if (errno != ENOENT) return LastError();
        // "a/b/" is collected as "a/b/" and "a/b"; the second mkdir then gets EEXIST, which is
        // accepted for a folder.
        missing.push_back(current);
        fs::path parent = current.parent_path();
        // Ends the climb for a relative path, whose last parent is empty, and at the root, its own
        // parent.
        if (parent.empty() || parent == current) break;
        current = std::move(parent);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0) {
            if (errno != EEXIST) return LastError();
            // Another process may have made it meanwhile; only a folder will do.
            if (auto error = CheckIsFolder(*it)) return error;
        }
    }
    return {};
}

void MakePrivateFoldersOrThrow(const fs::path& folder) {
    if (const std::error_code error = MakePrivateFolders(folder)) {
        throw fs::filesystem_error("cannot make the folder", folder, error);
    }
}

}  // namespace zor
