// Owns a desktop session with the demo program in it, as a test program does: writes
// "<process group> <display>" on one line, then waits. On SIGTERM it ends the session and exits
// with 0 when the environment is back as it was and the demo is gone; a test also kills it the
// way ctest kills a test program on its timeout.
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/support/atspi/desktop_session.h"

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "(unset)";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, nullptr);

    const std::string display = Env("DISPLAY");
    const std::string sessionBus = Env("DBUS_SESSION_BUS_ADDRESS");
    std::string error;
    auto session = zor::test::atspi::DesktopSession::Start(error);
    if (!session) {
        std::cerr << error << "\n";
        return 1;
    }
    auto demo = session->Launch({argv[1]});
    if (!demo || !session->Client().WaitForApplication("zor_atspi_demo", demo->Pid())) return 1;
    std::cout << session->ProcessGroupId() << " " << session->Display() << std::endl;

    int signal = 0;
    sigwait(&term, &signal);
    session.reset();
    if (Env("DISPLAY") != display || Env("DBUS_SESSION_BUS_ADDRESS") != sessionBus) return 3;
    // Outliving the session is harmless: the program is neither killed nor waited for twice.
    if (demo->Alive()) return 4;
    return 0;
}
