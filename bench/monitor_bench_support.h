#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unique_fd.h"
#include "tests/support/child_process.h"
#include "tests/support/pulse_server.h"
#include "tests/support/temp_env.h"

namespace zor::bench {

// What keeps a monitor benchmark from running at all (no figures).
class SetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A child program with its standard output and error in a log file.
class LoggedChild : public test::ChildProcess {
public:
    LoggedChild(std::vector<std::string> args, const std::filesystem::path& log);
    // The last lines of its output, indented, for an error message.
    [[nodiscard]] std::string LogTail() const;

private:
    std::filesystem::path log_;
};

// zorsim's control channel over one connection kept open, so a command costs one round trip.
class CtlConnection {
public:
    explicit CtlConnection(const std::string& socket);
    // The reply text; throws SetupError when the command is not delivered or fails.
    std::string Send(std::string_view line);

private:
    UniqueFd fd_;
};

// Waits until zorsim listens on `socket`; throws with its output when it does not.
void WaitForSim(const std::string& socket, LoggedChild& sim);

// Waits until zormon has opened the mouse's vendor collection; throws with its output when not.
void WaitUntilReaderOpen(CtlConnection& ctl, LoggedChild& zormon);

// What every monitor benchmark runs zormon against: a temporary HOME, a private PulseAudio
// server, the offscreen platform, and zorsim as the mouse with its control channel open.
// Throws SetupError when a part is missing or does not start.
class MonitorRig {
public:
    // `programs` must exist in `bin`; zorsim is always needed.
    MonitorRig(const std::filesystem::path& bin, const std::vector<std::string>& programs);

    [[nodiscard]] std::filesystem::path Logs() const { return home_.Home(); }
    [[nodiscard]] const std::string& SimSocket() const { return socket_; }
    [[nodiscard]] std::string PulseAddress() const { return pulse_.Address(); }
    [[nodiscard]] CtlConnection& Ctl() { return *ctl_; }

private:
    test::TempHome home_;
    std::string socket_;
    test::PrivatePulseServer pulse_;
    std::vector<std::unique_ptr<test::ScopedEnv>> env_;
    std::unique_ptr<LoggedChild> sim_;
    std::unique_ptr<CtlConnection> ctl_;
};

// utime + stime of a process, in seconds.
[[nodiscard]] double CpuSeconds(pid_t pid);
// Resident memory of a process.
[[nodiscard]] long VmRssKiB(pid_t pid);

}  // namespace zor::bench
