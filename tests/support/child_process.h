#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zor::test {

// A child program started for a test, its stdout and stderr on /dev/null (or in `log`) so that it
// never holds the test runner's pipes; killed when the object goes.
class ChildProcess {
public:
    // args[0] is the program's path.
    explicit ChildProcess(std::vector<std::string> args, const std::filesystem::path& log = {});
    ~ChildProcess() { Kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] bool Started() const { return pid_ > 0; }
    [[nodiscard]] pid_t Pid() const { return pid_; }
    // Whether it still runs (reaps it when it has ended).
    [[nodiscard]] bool Alive();
    // SIGKILL and reap.
    void Kill();
    // SIGTERM; the exit code, or -1 when it did not exit normally.
    int Stop();
    // Waits for a short-lived child; its exit code, or -1.
    int Wait();

private:
    pid_t pid_ = -1;
};

struct FinishedProgram {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs a short-lived program to its end; args[0] is the program's path.
[[nodiscard]] FinishedProgram RunToEnd(std::vector<std::string> args);

}  // namespace zor::test
