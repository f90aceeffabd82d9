#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zor {

struct NodeHolder {
    int pid = 0;
    std::string name;  // the process's comm
};

struct NodeHolders {
    std::vector<NodeHolder> holders;
    // Processes whose open files could not be looked at (most often: of another user).
    int unreadable = 0;
};

// The processes below `procRoot` with `node` open, by their fd links.
[[nodiscard]] NodeHolders FindNodeHolders(const std::filesystem::path& procRoot,
                                          const std::filesystem::path& node);

}  // namespace zor
