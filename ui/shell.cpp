#include "ui/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QSocketNotifier>
#include <QString>
#include <QUrl>
#include <cerrno>
#include <memory>
#include <thread>
#include <vector>

extern char** environ;

namespace zor {
namespace {

// Owns the attributes and file actions of one spawn.
struct SpawnSetup {
    SpawnSetup() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawnattr_t attributes{};
    posix_spawn_file_actions_t actions{};
};

// A started program is not waited for, but once it ends it must not stay behind as a zombie.
void ReapWhenEnded(pid_t pid) {
    const auto pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    QCoreApplication* app = QCoreApplication::instance();
    if (pidFd >= 0 && app != nullptr) {
        ::fcntl(pidFd, F_SETFD, FD_CLOEXEC);
        auto* notifier =
            std::make_unique<QSocketNotifier>(pidFd, QSocketNotifier::Read, app).release();
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, pid, pidFd] {
            notifier->setEnabled(false);
            ::waitpid(pid, nullptr, WNOHANG);
            ::close(pidFd);
            notifier->deleteLater();
        });
        return;
    }
    if (pidFd >= 0) ::close(pidFd);
    // Kernels before 5.3: a thread that only waits.
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

bool QtShell::StartProgram(const std::filesystem::path& program,
                           const std::filesystem::path& workingFolder) {
    // posix_spawn does not copy this process's page tables as fork does: the window's memory
    // stays untouched while the monitor starts.
    SpawnSetup setup;
    sigset_t none;
    sigemptyset(&none);
    sigset_t ours;
    sigemptyset(&ours);
    for (const int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGCHLD}) sigaddset(&ours, signal);
    // Its own session, as a program started from the desktop, so it outlives this one's terminal.
    posix_spawnattr_setflags(&setup.attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &ours);
    if (!workingFolder.empty()) {
        posix_spawn_file_actions_addchdir_np(&setup.actions, workingFolder.c_str());
    }
    const std::string path = program.string();
    std::vector<char*> argv{const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attributes, argv.data(),
                      environ) != 0) {
        return false;
    }
    ReapWhenEnded(pid);
    return true;
}

bool QtShell::OpenAddress(const std::string& address) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

}  // namespace zor
