/*
 * Runs zorsim and zormon as child processes that meet at one socket, and reads the simulator's
 * state over that socket. A control line goes out through Ctl, Dump picks one number from the
 * reply to "dump", and MouseOpened polls Dump. StartSim comes first, since the others need its
 * socket.
 */
#include "tests/monitor_app/zormon_sim_fixture.h"

#include <regex>

#include "profile/shared_names.h"
#include "sim/sim_server.h"
#include "tests/device_qt/wait_for.h"

namespace zor::test {

namespace fs = std::filesystem;

void ZormonSimFixture::TearDown() {
    // The monitor is stopped before the simulator it talks to.
    monitor_.reset();
    sim_.reset();
}

void ZormonSimFixture::AddEnvironment(const std::string& name, const std::string& value) {
    extraEnv_.push_back(std::make_unique<ScopedEnv>(name, value));
}

bool ZormonSimFixture::StartSim(std::chrono::milliseconds timeout) {
    sim_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{ZOR_BIN_DIR "/zorsim", "--socket", socket_});
    return WaitFor([&] { return fs::exists(socket_); }, timeout);
}

std::unique_ptr<ChildProcess> ZormonSimFixture::LaunchMonitor(const fs::path& log) {
    return std::make_unique<ChildProcess>(std::vector<std::string>{ZOR_BIN_DIR "/zormon"}, log);
}

bool ZormonSimFixture::MouseOpened(std::chrono::milliseconds timeout) {
    // An undelivered line gives -1, which is not 1, so polling just goes on.
    return WaitFor([&] { return Dump("input_readers") == 1; }, timeout);
}

TDM& ZormonSimFixture::Profiles() {
    if (!dm_) dm_ = std::make_unique<TDM>(TDMServices{store_, folders_, clock_, config_});
    return *dm_;
}

std::optional<std::uint32_t> ZormonSimFixture::StoredProfileId() {
    return store_.ReadDword(RegRoot::CurrentUser, Profiles().RegistryKeyPath(),
                            kProfileIDValueName);
}

std::string ZormonSimFixture::Ctl(const std::string& line) {
    const auto outcomes = sim::SendCtl(socket_, std::vector<std::string>{line});
    return outcomes.empty() || !outcomes[0].delivered ? std::string() : outcomes[0].text;
}

long ZormonSimFixture::Dump(const std::string& field) {
    const std::string text = Ctl("dump");
    std::smatch match;
    // Only digits after a colon and one space match: "input_readers": 1 gives 1.
    if (!std::regex_search(text, match, std::regex("\"" + field + "\": (\\d+)"))) return -1;
    return std::stol(match[1]);
}

}  // namespace zor::test
