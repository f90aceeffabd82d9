/*
 * Runs zorctl through the shell and returns its exit code with both output streams merged into one
 * string.
 */
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace zor::test {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

inline RunResult RunZorctl(const std::string& args) {
    const std::string command = std::string(ZOR_ZORCTL_PATH) + " " + args + " 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    // Leaves exitCode at -1.
    if (pipe == nullptr) return result;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0)
        result.output.append(buf.data(), n);
    const int status = ::pclose(pipe);
    // Death by a signal gives 128 plus its number, so signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace zor::test
