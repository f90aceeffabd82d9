/*
 * Runs zorsim out of an installed program folder for as long as a test needs it. Start edits
 * config.ini in place, keeps the original bytes, launches zorsim and waits for its socket to
 * appear; Stop ends the process first and then writes the original back. The destructor calls Stop
 * too, so a test that fails halfway still restores the file.
 */
#include "tests/install/installed_sim.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "tests/support/temp_env.h"

namespace zor::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool WaitForPath(const fs::path& path) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

InstalledSim::InstalledSim(fs::path programFolder, fs::path socket)
    : config_(std::move(programFolder) / "config.ini"), socket_(std::move(socket)) {}

InstalledSim::~InstalledSim() {
    (void)Stop();
}

std::string InstalledSim::Start() {
    // Only config.ini may lead the programs to the socket.
    ::unsetenv("ZOR_HID_BACKEND");
    ::unsetenv("ZOR_SIM_SOCKET");
    const std::vector<std::uint8_t> shipped = ReadFileBytes(config_);
    std::string config(shipped.begin(), shipped.end());
    // The leading newline ties each key to the start of a line, so "Backend=hidraw" inside a
    // comment line is not touched. Removing the semicolon is what activates SimSocket.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\nBackend=hidraw", "\nBackend=sim"},
          {"\n;SimSocket=", "\nSimSocket=" + socket_.string()}}) {
        const auto at = config.find(from);
        if (at == std::string::npos)
            return "the shipped config.ini has no '" + from.substr(1) + "'";
        config.replace(at, from.size(), to);
    }
    WriteFileBytes(config_, {config.begin(), config.end()});
    shipped_ = shipped;
    sim_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{(config_.parent_path() / "zorsim").string()});
    if (!WaitForPath(socket_)) return "zorsim did not listen where the installed config.ini says";
    return {};
}

int InstalledSim::Stop() {
    int exitCode = -1;
    // The exchange empties sim_, so a second Stop, such as the destructor's after a test's own,
    // finds nothing to end and returns -1.
    if (sim_) exitCode = std::exchange(sim_, nullptr)->Stop();
    if (!shipped_.empty()) WriteFileBytes(config_, std::exchange(shipped_, {}));
    return exitCode;
}

}  // namespace zor::test
