/*
 * Talks to zorsim over its packet socket for the benches. WaitUntilListening comes first,
 * SimControl then sends a command, and JsonNumber picks a number from the reply. No connection
 * outlives its call.
 */
#include "bench/sim_control.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "device/seqpacket.h"
#include "device/sim_wire.h"

namespace zor::bench {

namespace {
constexpr auto kReplyLimit = std::chrono::seconds(10);
constexpr std::size_t kReplyHeader = 5;
constexpr auto kPollStep = std::chrono::milliseconds(5);
}  // namespace

std::string SimControl(const std::string& socket, const std::string& command) {
    const UniqueFd fd = ConnectSeqPacket(socket);
    if (!fd.Valid() || !SendPacket(fd.Get(), simwire::CtlRequest(command))) return {};
    const auto reply = ReceivePacket(fd.Get(), kReplyLimit);
    if (!reply || reply->size() < kReplyHeader) return {};
    return {reply->begin() + kReplyHeader, reply->end()};
}

bool WaitUntilListening(const std::string& socket, std::chrono::milliseconds limit,
                        const std::function<bool()>& running) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ConnectSeqPacket(socket).Valid()) {
        // Checked only after a failed connect, so one attempt is made even with a limit of zero.
        if (std::chrono::steady_clock::now() > deadline || !running()) return false;
        std::this_thread::sleep_for(kPollStep);
    }
    return true;
}

long JsonNumber(const std::string& json, const std::string& key) {
    const auto at = json.find("\"" + key + "\":");
    // The 3 skips both quotes and the colon: a 4-letter key found at 10 has its number from 17.
    return at == std::string::npos ? -1
                                   : std::strtol(json.c_str() + at + key.size() + 3, nullptr, 10);
}

}  // namespace zor::bench
