/*
 * Starts a program with posix_spawn and tracks it by pid, which is set back to -1 as soon as the
 * child has been reaped. That keeps a later Kill, Stop or Wait from touching a pid the system may
 * have given to another process. RunToEnd builds on this: it sends the output to a file in a
 * temporary folder, waits, and then reads the file.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_env.h"

extern char** environ;

namespace zor::test {

ChildProcess::ChildProcess(std::vector<std::string> args, const std::filesystem::path& log) {
    std::vector<char*> argv;
    // The pointers lead into `args`, which lives until the constructor returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (log.empty()) {
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    } else {
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                           O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
    }
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // posix_spawn reports failure by its return value and may leave the pid undefined.
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    ::posix_spawn_file_actions_destroy(&actions);
}

void ChildProcess::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

bool ChildProcess::Alive() {
    if (pid_ <= 0) return false;
    // 0 means still running. Reaping here discards the exit code, so a later Wait gives -1.
    if (::waitpid(pid_, nullptr, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
}

int ChildProcess::Stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    return Wait();
}

int ChildProcess::Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // A child ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

FinishedProgram RunToEnd(std::vector<std::string> args) {
    const TempDir folder;
    const std::filesystem::path log = folder.Path() / "output";
    ChildProcess program(std::move(args), log);
    FinishedProgram finished;
    finished.exitCode = program.Wait();
    const std::vector<std::uint8_t> bytes = ReadFileBytes(log);
    finished.output.assign(bytes.begin(), bytes.end());
    return finished;
}

}  // namespace zor::test
