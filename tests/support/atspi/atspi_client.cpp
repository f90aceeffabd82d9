/*
 * Keeps the process's one libatspi connection and looks up applications through it. The first
 * client constructed claims a process-wide flag, and only a successful connection sets connected_,
 * which decides whether a desktop is handed out and whether libatspi is shut down at the end. A
 * lookup goes from the desktop to its children and filters them by name and, if given, by process
 * id; waiting repeats that lookup.
 */
#include "tests/support/atspi/atspi_client.h"

#include <atspi/atspi.h>

#include "tests/support/atspi/glib_handles.h"

namespace zor::test::atspi {

namespace {

// A D-Bus call to a program that does not answer within this fails; generous for a loaded
// machine and sanitizer builds.
constexpr int kCallTimeoutMs = 10000;
constexpr int kStartupTimeoutMs = 30000;

bool used = false;

[[nodiscard]] std::optional<pid_t> ProcessId(const Accessible& application) {
    ErrorHolder error;
    const guint pid = atspi_accessible_get_process_id(application.Raw(), error.Out());
    if (error.Set()) return std::nullopt;
    return static_cast<pid_t>(pid);
}

}  // namespace

bool AtspiClient::Used() {
    return used;
}

AtspiClient::AtspiClient() {
    if (used) return;
    // Set before the attempt, so a failed atspi_init uses up the process's one client as well.
    used = true;
    // 0: connected now; anything else: no bus.
    if (atspi_init() != 0) return;
    atspi_set_timeout(kCallTimeoutMs, kStartupTimeoutMs);
    connected_ = true;
}

AtspiClient::~AtspiClient() {
    if (connected_) atspi_exit();
}

Accessible AtspiClient::Desktop() const {
    if (!connected_) return {};
    return Accessible(atspi_get_desktop(0));
}

std::vector<Accessible> AtspiClient::Applications() const {
    return Desktop().Children();
}

Accessible AtspiClient::FindApplication(std::string_view name, std::optional<pid_t> pid) const {
    for (Accessible& application : Applications()) {
        if (application.Name() != name) continue;
        // An id that cannot be read is nullopt, which never equals a given pid, so that
        // application is passed over.
        if (pid && ProcessId(application) != pid) continue;
        atspi_accessible_set_cache_mask(application.Raw(), ATSPI_CACHE_NONE);
        return application;
    }
    return {};
}

Accessible AtspiClient::WaitForApplication(std::string_view name, std::optional<pid_t> pid,
                                           std::chrono::milliseconds limit) const {
    Accessible found;
    // The wait's own result is not needed: found keeps what the last lookup returned.
    static_cast<void>(
        WaitUntil([&] { return static_cast<bool>(found = FindApplication(name, pid)); }, limit));
    return found;
}

}  // namespace zor::test::atspi
