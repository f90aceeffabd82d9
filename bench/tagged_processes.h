#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace zor::bench {

// Processes are tagged by an entry NAME=VALUE in the environment they were started with, which
// every program they start inherits, detached or not.
struct TaggedProcess {
    pid_t pid = 0;
    std::string name;
};

// This user's live processes with `entry` in their environment (this process excluded).
[[nodiscard]] std::vector<TaggedProcess> FindTagged(const std::string& entry);

// Ends them all: SIGTERM, then SIGKILL to any still there after `grace`; returns once none is
// left. The processes found, to report what was ended.
std::vector<TaggedProcess> EndTagged(const std::string& entry, std::chrono::milliseconds grace);

}  // namespace zor::bench
