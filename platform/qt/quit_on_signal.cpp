#include "platform/qt/quit_on_signal.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <utility>

namespace zor {

namespace {

// The handler may only write to a descriptor; the event loop reads the other end.
int g_signalWriteFd = -1;

extern "C" void OnQuitSignal(int /*signal*/) {
    const char byte = 1;
    (void)!::write(g_signalWriteFd, &byte, 1);
}

}  // namespace

void QuitOnSignals(std::initializer_list<int> signals, std::function<void()> beforeEnd) {
    std::array<int, 2> fds{-1, -1};
    if (g_signalWriteFd >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds.data()) != 0) {
        return;
    }
    g_signalWriteFd = fds[0];
    // Parented to the application: lives as long as the event loop can run.
    auto* notifier =
        new QSocketNotifier(fds[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [fd = fds[1], beforeEnd = std::move(beforeEnd)] {
                         char buffer[16];
                         while (::read(fd, buffer, sizeof(buffer)) > 0) {
                         }
                         if (beforeEnd) {
                             try {
                                 beforeEnd();
                             } catch (...) {  // the program ends all the same
                             }
                         }
                         // Not quit(): Qt's quit first asks every window to close.
                         QCoreApplication::exit(0);
                     });
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : signals) ::sigaction(signal, &action, nullptr);
}

}  // namespace zor
