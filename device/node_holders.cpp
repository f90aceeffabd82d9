/*
 * Walks the numeric directories of a proc tree and compares the fd links of each process with the
 * node's path. An error of the outer walk ends the search, and what was found up to then is
 * returned.
 */
#include "device/node_holders.h"

#include <charconv>
#include <fstream>
#include <string_view>
#include <system_error>

namespace zor {

namespace fs = std::filesystem;

namespace {

// The whole name has to be a positive number: "12" passes, while "self" and "12a" do not.
[[nodiscard]] bool ParsePid(std::string_view name, int& pid) {
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
    return ec == std::errc{} && end == name.data() + name.size() && pid > 0;
}

[[nodiscard]] std::string ProcessName(const fs::path& processDir) {
    std::ifstream in(processDir / "comm");
    std::string name;
    std::getline(in, name);
    // comm is at most 15 characters; anything longer is not the kernel's.
    if (name.size() > 64) name.resize(64);
    return name.empty() ? "?" : name;
}

}  // namespace

NodeHolders FindNodeHolders(const fs::path& procRoot, const fs::path& node) {
    NodeHolders result;
    std::error_code ec;
    for (auto process = fs::directory_iterator(procRoot, ec);
         !ec && process != fs::directory_iterator(); process.increment(ec)) {
        int pid = 0;
        if (!ParsePid(process->path().filename().string(), pid)) continue;
        std::error_code fdError;
        auto fd = fs::directory_iterator(process->path() / "fd", fdError);
        if (fdError) {
            // A process that ended meanwhile is no holder.
            if (fdError != std::errc::no_such_file_or_directory) ++result.unreadable;
            continue;
        }
        for (; !fdError && fd != fs::directory_iterator(); fd.increment(fdError)) {
            std::error_code linkError;
            const fs::path target = fs::read_symlink(fd->path(), linkError);
            // The link's text is compared as it stands, so `node` has to be spelled the way the
            // link spells it. A descriptor closed meanwhile gives an error and is passed over.
            if (linkError || target != node) continue;
            result.holders.push_back({pid, ProcessName(process->path())});
            // One match is enough: a process that has the node open twice is listed once.
            break;
        }
    }
    return result;
}

}  // namespace zor
