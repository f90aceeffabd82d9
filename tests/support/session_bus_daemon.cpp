/*
 * Lays out a private session bus without starting it: the socket path, the address and the command
 * line all derive from one folder and one name, and the matching configuration is written to disk.
 * The caller runs the returned args and can connect through the address once the socket has
 * appeared.
 */
#include "tests/support/session_bus_daemon.h"

#include <fstream>

namespace zor::test {

SessionBusDaemon PrepareSessionBus(const std::filesystem::path& daemon,
                                   const std::filesystem::path& folder, const std::string& name) {
    SessionBusDaemon bus;
    bus.socket = folder / name;
    bus.address = "unix:path=" + bus.socket.string();
    const std::filesystem::path config = folder / (name + ".conf");
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // daemon can read it.
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC "
                             "\"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>session</type>\n"
                             "  <listen>unix:path="
                          << bus.socket.string()
                          << "</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow eavesdrop=\"true\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n";
    bus.args = {daemon.string(), "--config-file=" + config.string(), "--nofork"};
    return bus;
}

}  // namespace zor::test
