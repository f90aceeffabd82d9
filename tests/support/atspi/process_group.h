#pragma once

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace zor::test::atspi {

// Processes of one desktop session, in a process group of their own, killed together when this
// object goes. A watchdog in the group kills them when the test program dies without cleaning up
// (a crash, ctest's kill on timeout): its standard input is a pipe only this process holds open.
// This process becomes a child subreaper, so the grandchildren (the accessibility bus, its
// registry) are reaped here too and none is left behind.
class ProcessGroup {
public:
    ProcessGroup();
    ~ProcessGroup();
    ProcessGroup(const ProcessGroup&) = delete;
    ProcessGroup& operator=(const ProcessGroup&) = delete;

    [[nodiscard]] bool Started() const { return watchdog_ > 0; }
    // The group's id; no member is left once the object has gone.
    [[nodiscard]] pid_t Id() const { return watchdog_; }

    struct Launch {
        std::vector<std::string> args = {};  // args[0]: the program's path
        std::vector<std::string> env = {};   // the whole environment, "NAME=value"
        int stdoutFd = -1;                   // standard output goes here when >= 0 ...
        std::filesystem::path log = {};      // ... else into this file, else to /dev/null
    };
    // The new member's pid, or -1.
    [[nodiscard]] pid_t Spawn(const Launch& launch);

    // Whether a member still runs (reaps it when it has ended).
    [[nodiscard]] static bool Alive(pid_t pid);
    // `signal`, SIGKILL when it is still there after `grace`; its exit code, or -1.
    static int Stop(pid_t pid, std::chrono::milliseconds grace, int signal = SIGTERM);
    // SIGKILL and reap.
    static void Kill(pid_t pid);

private:
    pid_t watchdog_ = -1;
    int lifeline_ = -1;  // the write end of the watchdog's standard input
};

}  // namespace zor::test::atspi
