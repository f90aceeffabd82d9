#pragma once

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/atspi/atspi_client.h"
#include "tests/support/atspi/process_group.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"

namespace zor::test::atspi {

using EnvironmentList = std::vector<std::pair<std::string, std::string>>;

// What the desktop is beyond the buses; the defaults give Xvfb's own screen and no window
// manager.
struct DesktopOptions {
    std::string screen;                      // Xvfb's -screen argument, "1366x768x24"
    std::vector<std::string> windowManager;  // its command line, run on the session bus
};

// A program running in a desktop session; killed with the object, or with the session when that
// goes first.
class SessionProgram {
public:
    SessionProgram(pid_t pid, std::weak_ptr<void> session)
        : pid_(pid), session_(std::move(session)) {}
    ~SessionProgram() { Kill(); }
    SessionProgram(const SessionProgram&) = delete;
    SessionProgram& operator=(const SessionProgram&) = delete;

    [[nodiscard]] pid_t Pid() const { return pid_; }
    [[nodiscard]] bool Alive() const;
    // `signal`, SIGKILL after `grace`; the exit code, or -1 when it did not exit normally.
    int Stop(std::chrono::milliseconds grace = std::chrono::seconds(10), int signal = SIGTERM);
    void Kill();

private:
    pid_t pid_;
    std::weak_ptr<void> session_;  // expired: the session has reaped it
};

// A desktop for out-of-process window tests: a private X server, a private D-Bus session bus and
// the AT-SPI accessibility bus with its registry, all in a private temporary folder (sessions of
// several test programs run side by side). DISPLAY, DBUS_SESSION_BUS_ADDRESS and
// AT_SPI_BUS_ADDRESS point at it in this process while it lives. Every process it started is
// gone once it is destroyed, also when the test program is killed.
// One per test program: libatspi connects only once per process (see AtspiClient). Tests share
// it through ForThisProgram() and start their own program in it.
class DesktopSession {
public:
    // What is not installed (a reason to skip), or empty.
    [[nodiscard]] static std::string MissingTool();
    // The session of this test program, started on the first call and ended when the program
    // exits. Null with `error` set when it could not be started (the same answer then on every
    // later call). `options` count on the first call only.
    [[nodiscard]] static DesktopSession* ForThisProgram(std::string& error,
                                                        const DesktopOptions& options = {});
    // A session owned by the caller; null with `error` set when a part did not start, or when
    // this process has had a session already. With a window manager, it has named itself on
    // the root window when this returns.
    [[nodiscard]] static std::unique_ptr<DesktopSession> Start(std::string& error,
                                                               const DesktopOptions& options = {});
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    [[nodiscard]] const std::string& Display() const { return xvfb_->Name(); }
    [[nodiscard]] const std::string& SessionBusAddress() const { return sessionBus_; }
    [[nodiscard]] const std::string& AccessibilityBusAddress() const { return accessibilityBus_; }
    // The process group of the buses and programs.
    [[nodiscard]] pid_t ProcessGroupId() const { return group_.Id(); }
    [[nodiscard]] AtspiClient& Client() { return *client_; }

    // Starts a program on this desktop with Qt's accessibility bridge on (it finds the
    // accessibility bus through the session bus, as on a desktop) and the xcb platform; `env`
    // goes over this process's environment; its output goes into `log`, or nowhere. args[0] is
    // the program's path. Null when it could not be started.
    [[nodiscard]] std::unique_ptr<SessionProgram> Launch(const std::vector<std::string>& args,
                                                         const EnvironmentList& env = {},
                                                         const std::filesystem::path& log = {});

private:
    DesktopSession() = default;
    [[nodiscard]] bool StartSessionBus(std::string& error);
    [[nodiscard]] bool StartAccessibilityBus(std::string& error);
    [[nodiscard]] bool StartWindowManager(const std::vector<std::string>& args, std::string& error);
    [[nodiscard]] std::vector<std::string> BusEnvironment() const;

    TempDir dir_;
    std::unique_ptr<Xvfb> xvfb_;
    ProcessGroup group_;
    std::string sessionBus_;
    std::string accessibilityBus_;
    std::vector<std::unique_ptr<ScopedEnv>> env_;
    std::unique_ptr<AtspiClient> client_;
    std::shared_ptr<void> alive_;  // SessionProgram's weak link to this session
};

}  // namespace zor::test::atspi
