/*
 * Runs programs in one process group led by a watchdog shell, so that they all can be killed
 * together. The watchdog blocks on a pipe whose write end this process holds, Spawn adds programs
 * to its group, and the destructor kills and reaps the group. Alive, Stop and Kill work on a
 * single pid through waitpid, so they need a child that has not been reaped yet.
 */
#include "tests/support/atspi/process_group.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace zor::test::atspi {

namespace {

using namespace std::chrono_literals;

constexpr auto kReapPoll = 10ms;

// Owns posix_spawn's attribute and file-action objects.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawnattr_init(&attr_);
        posix_spawn_file_actions_init(&actions_);
        // The child starts with no signal blocked, whatever the calling thread blocks. The mask
        // takes effect only through the flag that JoinGroup sets.
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attr_, &none);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attr_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    void JoinGroup(pid_t group) {
        // Setting flags replaces earlier ones, so both are given together.
        posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
        posix_spawnattr_setpgroup(&attr_, group);
    }
    void Open(int fd, const char* path, int flags) {
        posix_spawn_file_actions_addopen(&actions_, fd, path, flags, S_IRUSR | S_IWUSR);
    }
    // File actions run in the child in the order they were added, so a descriptor has to be opened
    // before it is duplicated.
    void Dup(int from, int to) { posix_spawn_file_actions_adddup2(&actions_, from, to); }

    // Taken by value because posix_spawn wants pointers to mutable characters; the pointer arrays
    // refer to these strings and end with a null entry.
    pid_t Run(std::vector<std::string> args, std::vector<std::string> env) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions_, &attr_, argv.data(), envp.data()) != 0) return -1;
        return pid;
    }

private:
    posix_spawnattr_t attr_;
    posix_spawn_file_actions_t actions_;
};

}  // namespace

ProcessGroup::ProcessGroup() {
    // Orphaned descendants are handed to this process instead of init, which lets the destructor
    // wait for them too.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    SpawnSetup setup;
    setup.JoinGroup(0);  // a new group, named after the watchdog
    // Both pipe ends close on exec, but the copy on stdin stays open. The shell thus has no write
    // end of its own, which would keep its read from ever ending.
    setup.Dup(pipeFds[0], STDIN_FILENO);
    setup.Open(STDOUT_FILENO, "/dev/null", O_WRONLY);
    setup.Open(STDERR_FILENO, "/dev/null", O_WRONLY);
    // `read` ends at end of file: when the last holder of the write end is gone.
    watchdog_ = setup.Run({"/bin/sh", "-c", "read -r _; kill -9 0"}, {"PATH=/usr/bin:/bin"});
    close(pipeFds[0]);
    if (watchdog_ > 0) {
        // Held open as long as this object lives. If this process is killed, the kernel closes it,
        // the shell's read ends, and its kill with pid 0 hits the whole group.
        lifeline_ = pipeFds[1];
    } else {
        close(pipeFds[1]);
    }
}

ProcessGroup::~ProcessGroup() {
    if (watchdog_ <= 0) return;
    // A negative pid addresses the group, watchdog included. The loop below then reaps members
    // until waitpid reports that no child is left in it.
    kill(-watchdog_, SIGKILL);
    close(lifeline_);
    // Members are this process's children, or become so as their parents die (subreaper).
    while (waitpid(-watchdog_, nullptr, 0) > 0 || errno == EINTR) {
    }
}

pid_t ProcessGroup::Spawn(const Launch& launch) {
    if (watchdog_ <= 0 || launch.args.empty()) return -1;
    SpawnSetup setup;
    setup.JoinGroup(watchdog_);
    setup.Open(STDIN_FILENO, "/dev/null", O_RDONLY);
    // A given descriptor takes precedence over the log; with a log, stderr shares stdout's open
    // file, so neither overwrites the other.
    if (launch.stdoutFd >= 0) {
        setup.Dup(launch.stdoutFd, STDOUT_FILENO);
        setup.Open(STDERR_FILENO, "/dev/null", O_WRONLY);
    } else if (!launch.log.empty()) {
        setup.Open(STDOUT_FILENO, launch.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
        setup.Dup(STDOUT_FILENO, STDERR_FILENO);
    } else {
        setup.Open(STDOUT_FILENO, "/dev/null", O_WRONLY);
        setup.Open(STDERR_FILENO, "/dev/null", O_WRONLY);
    }
    return setup.Run(launch.args, launch.env);
}

bool ProcessGroup::Alive(pid_t pid) {
    // waitpid gives 0 only for a child that is still running. An ended child is reaped by this
    // very call, and later calls fail with -1, which also counts as not alive.
    return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0;
}

int ProcessGroup::Stop(pid_t pid, std::chrono::milliseconds grace, int signal) {
    if (pid <= 0) return -1;
    kill(pid, signal);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    int status = 0;
    pid_t reaped = 0;
    while ((reaped = waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kReapPoll);
    }
    // Still running after the grace period; SIGKILL cannot be caught, so this wait may block.
    if (reaped == 0) {
        kill(pid, SIGKILL);
        reaped = waitpid(pid, &status, 0);
    }
    // A program that exits with 3 gives 3; one ended by a signal gives -1, even if it was the
    // signal sent here.
    return reaped == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ProcessGroup::Kill(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    // Reaps the child so that no zombie stays behind.
    waitpid(pid, nullptr, 0);
}

}  // namespace zor::test::atspi
