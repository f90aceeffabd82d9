/*
 * Starts the processes a monitor benchmark depends on, talks to the simulator and reads process
 * figures from /proc. MonitorRig checks what it needs, sets the environment, launches zorsim,
 * waits for its socket and only then opens the control connection. The benchmark later starts
 * zormon itself and polls zorsim over that connection until an input reader shows up. Failures
 * surface as SetupError, with the child's log tail where a child's output can explain them.
 */
#include "bench/monitor_bench_support.h"

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "device/seqpacket.h"
#include "device/sim_wire.h"

namespace zor::bench {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kLogTailLines = 20;
// One kind byte, then a four-byte status; the reply text starts at offset 5.
constexpr std::size_t kCtlReplyHeader = 5;
constexpr auto kCtlReplyLimit = 10s;
constexpr auto kSocketLimit = 5s;
constexpr auto kReaderOpenLimit = 20s;
constexpr auto kPollStep = 20ms;

// Plain text search, so the colon must follow the key's closing quote directly. In
// {"input_readers":2} the match is at 1 and parsing starts at 1 + 13 + 3 = 17, the digit. A
// missing key gives -1, which callers can tell from a real 0.
long JsonNumber(const std::string& json, const std::string& key) {
    const auto at = json.find("\"" + key + "\":");
    return at == std::string::npos ? -1
                                   : std::strtol(json.c_str() + at + key.size() + 3, nullptr, 10);
}

}  // namespace

LoggedChild::LoggedChild(std::vector<std::string> args, const std::filesystem::path& log)
    : ChildProcess(args, log), log_(log) {
    // The base class gets a copy of args, so args[0] is still there for the message; args must not
    // be empty.
    if (!Started()) throw SetupError("cannot start " + args[0]);
}

// Reads the file afresh on each call and keeps a sliding window of lines, so a long log costs
// little memory. A log that can't be opened gives an empty string.
std::string LoggedChild::LogTail() const {
    std::ifstream in(log_);
    std::deque<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
        if (lines.size() > kLogTailLines) lines.pop_front();
    }
    std::string out;
    for (const auto& line : lines) out += "  | " + line + "\n";
    return out;
}

CtlConnection::CtlConnection(const std::string& socket) : fd_(ConnectSeqPacket(socket)) {
    if (!fd_.Valid()) throw SetupError("cannot reach zorsim at " + socket);
}

std::string CtlConnection::Send(std::string_view line) {
    if (!SendPacket(fd_.Get(), simwire::CtlRequest(line))) {
        throw SetupError("zorsim closed the control connection");
    }
    const auto reply = ReceivePacket(fd_.Get(), kCtlReplyLimit);
    // The size test must come before the indexing here and the status read below; a reply of
    // exactly five bytes is valid and has empty text.
    if (!reply || reply->size() < kCtlReplyHeader || (*reply)[0] != simwire::kCtlReply) {
        throw SetupError("zorsim did not answer '" + std::string(line) + "'");
    }
    std::string text(reply->begin() + kCtlReplyHeader, reply->end());
    if (simwire::GetU32(*reply, 1) != 0) {
        throw SetupError("zorsim refused '" + std::string(line) + "': " + text);
    }
    return text;
}

void WaitForSim(const std::string& socket, LoggedChild& sim) {
    const auto start = Clock::now();
    // Each attempt is a throwaway connection. One is made before the limit or the child's state is
    // looked at, so a simulator already listening passes at once.
    while (!ConnectSeqPacket(socket).Valid()) {
        if (Clock::now() - start > kSocketLimit || !sim.Alive()) {
            throw SetupError("zorsim did not listen on " + socket + ":\n" + sim.LogTail());
        }
        std::this_thread::sleep_for(kPollStep);
    }
}

void WaitUntilReaderOpen(CtlConnection& ctl, LoggedChild& zormon) {
    const auto start = Clock::now();
    while (Clock::now() - start < kReaderOpenLimit) {
        // Checked ahead of the query so that a dead zormon is reported with its output at once,
        // not after the whole time limit.
        if (!zormon.Alive()) {
            throw SetupError("zormon exited before opening the mouse; its output:\n" +
                             zormon.LogTail());
        }
        if (JsonNumber(ctl.Send("dump"), "input_readers") >= 1) return;
        std::this_thread::sleep_for(kPollStep);
    }
    throw SetupError("zormon never opened the mouse's vendor collection (no input reader after " +
                     std::to_string(std::chrono::seconds(kReaderOpenLimit).count()) +
                     " s); its output:\n" + zormon.LogTail());
}

// Members are built in declaration order: home_ must precede socket_, whose path lies inside it,
// and pulse_ is already constructed when this body runs. Destruction goes the other way, so the
// control connection goes first, then zorsim, then the environment settings.
MonitorRig::MonitorRig(const std::filesystem::path& bin, const std::vector<std::string>& programs)
    : socket_((home_.RuntimeDir() / "zorsim.sock").string()) {
    for (const std::string& program : programs) {
        if (!std::filesystem::exists(bin / program)) {
            throw SetupError((bin / program).string() + " not built");
        }
    }
    if (!test::PrivatePulseServer::Installed()) {
        throw SetupError(std::string("PulseAudio is not installed (") + test::kPulseBinary + ")");
    }
    if (!pulse_.Running()) throw SetupError("the private PulseAudio server did not start");
    const std::pair<const char*, std::string> env[] = {{"QT_QPA_PLATFORM", "offscreen"},
                                                       {"ZOR_HID_BACKEND", "sim"},
                                                       {"ZOR_SIM_SOCKET", socket_},
                                                       {"PULSE_SERVER", pulse_.Address()}};
    for (const auto& [name, value] : env)
        env_.push_back(std::make_unique<test::ScopedEnv>(name, value));
    sim_ = std::make_unique<LoggedChild>(
        std::vector<std::string>{(bin / "zorsim").string(), "--socket", socket_},
        Logs() / "zorsim.log");
    // CtlConnection tries to connect just once and throws on failure, so this wait has to come
    // first.
    WaitForSim(socket_, *sim_);
    ctl_ = std::make_unique<CtlConnection>(socket_);
}

double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may itself hold spaces or parentheses, so the last one marks its end; a
    // vanished process leaves the text empty and ends in the throw.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) throw SetupError("cannot read /proc/PID/stat");
    // After the command's closing parenthesis come fields 3, 4, ...; utime and stime are 14, 15.
    constexpr int kFieldsBeforeUtime = 11;
    std::istringstream fields(stat.substr(close + 1));
    std::string skip;
    for (int i = 0; i < kFieldsBeforeUtime; ++i) fields >> skip;
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    fields >> utime >> stime;
    // Both counts are in clock ticks: at 100 ticks per second, utime 250 and stime 50 give 3.0 s.
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

long VmRssKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // Parsing starts after the six characters of the label; strtol skips the blanks and stops
        // at the unit. A process that has exited has no such line, so the loop runs out and the
        // function throws.
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    throw SetupError("no VmRSS for process " + std::to_string(pid));
}

}  // namespace zor::bench
