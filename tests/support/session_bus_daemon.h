#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zor::test {

// A dbus-daemon serving a session bus of its own, which starts no services of the machine.
struct SessionBusDaemon {
    std::vector<std::string> args;  // the daemon's command line, in the foreground
    std::filesystem::path socket;   // appears once the daemon listens
    std::string address;            // for DBUS_SESSION_BUS_ADDRESS
};

// Writes the bus's configuration as `folder`/`name`.conf, the socket to be `folder`/`name`;
// `daemon` is the dbus-daemon program.
[[nodiscard]] SessionBusDaemon PrepareSessionBus(const std::filesystem::path& daemon,
                                                 const std::filesystem::path& folder,
                                                 const std::string& name);

}  // namespace zor::test
