// The real zorsim binary, reached through its socket and its ctl command.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/sim_wire.h"
#include "sim/sim_descriptors.h"
#include "sim/sim_server.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_env.h"

namespace zor::sim {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using test::SimProcess;

// One connection to zorsim, closed when the object goes. SOCK_SEQPACKET keeps message borders, so
// one send is one message and one recv returns one message. A failed connect is only recorded,
// because Start probes a socket that may not exist yet.
class Client {
public:
    explicit Client(const std::string& path)
        : fd_(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The copy stops one byte short of the zeroed array, so the path stays terminated; a
        // longer path would be cut, so tests must keep their socket paths short.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        connected_ =
            ::connect(fd_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    [[nodiscard]] bool Connected() const { return connected_; }

    void Send(const Bytes& msg) {
        // MSG_NOSIGNAL turns a send to a closed connection into an error instead of a SIGPIPE that
        // would end the test program. A failed ASSERT leaves only Send, so the calling test goes
        // on.
        ASSERT_EQ(::send(fd_.Get(), msg.data(), msg.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(msg.size()));
    }
    // The next message; nullopt on timeout; an empty message when zorsim closed the connection.
    std::optional<Bytes> Receive(int timeoutMs = 5000) {
        pollfd p{fd_.Get(), POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
        Bytes buffer(simwire::kMaxMessage);
        const ssize_t n = ::recv(fd_.Get(), buffer.data(), buffer.size(), 0);
        // An end of stream and a receive error both give an empty message.
        buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return buffer;
    }
    Bytes Request(const Bytes& msg) {
        Send(msg);
        // Timeout and closed connection look the same here; tests that must tell them apart call
        // Receive.
        return Receive().value_or(Bytes{});
    }
    std::optional<std::uint32_t> Result(const Bytes& msg) {
        // Stays empty when the reply is not a result message, so a comparison with a number fails
        // instead of taking other bytes for a code.
        return simwire::DecodeResult(Request(msg));
    }

private:
    UniqueFd fd_;
    bool connected_ = false;
};

struct CtlRun {
    // Stays -1 when the command could not be started, and is -1 too when a signal ended it.
    int exitCode = -1;
    std::string output;
};

CtlRun Ctl(const fs::path& socket, const std::string& command) {
    // The shell splits this line, so a command such as press 0 becomes separate arguments, and the
    // socket path must hold no spaces or shell characters. Error text is joined to the output for
    // use in failure messages.
    const std::string line =
        std::string(ZOR_ZORSIM_PATH) + " ctl --socket " + socket.string() + " " + command + " 2>&1";
    CtlRun run;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) run.output.append(buf.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The value after "key": in a one-line JSON object, up to the next comma or brace.
std::string JsonField(const std::string& json, const std::string& key) {
    // The one space after the colon is part of the match, so the lookup depends on zorsim's exact
    // JSON spacing.
    const std::string label = "\"" + key + "\": ";
    const std::size_t at = json.find(label);
    if (at == std::string::npos) return "<missing>";
    const std::size_t start = at + label.size();
    // An array holds commas of its own, so [0, 0] is taken through its closing bracket. A string
    // keeps its quotes, which callers must count in lengths and offsets.
    const std::size_t end =
        json[start] == '[' ? json.find(']', start) + 1 : json.find_first_of(",}", start);
    return json.substr(start, end - start);
}

Bytes Msg(simwire::MessageType type, const Bytes& body = {}) {
    return simwire::Message(type, body);
}

// A memory write framed in feature report 2 (at most 8 bytes of data).
Bytes WriteReport2(std::uint16_t address, const Bytes& data) {
    Bytes report(16, 0);
    // Six bytes for 0x01F1 give the header 02 02 F1 01 06 00 FA FA. The length's high byte can
    // stay 0 because at most eight bytes fit.
    const Bytes head{2,
                     2,
                     static_cast<std::uint8_t>(address),
                     static_cast<std::uint8_t>(address >> 8),
                     static_cast<std::uint8_t>(data.size()),
                     0,
                     0xFA,
                     0xFA};
    std::copy(head.begin(), head.end(), report.begin());
    std::copy_n(data.begin(), std::min<std::size_t>(data.size(), 8), report.begin() + 8);
    return report;
}

// Each test gets its own fixture object and so its own folder, which keeps the sockets, logs and
// state files of the tests apart.
class ZorsimProcess : public ::testing::Test {
protected:
    // Starts zorsim with `extra` arguments and waits until its socket answers.
    std::unique_ptr<SimProcess> Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--socket", socket_.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        auto process = std::make_unique<SimProcess>(args);
        // Up to 500 tries 10 ms apart allow about five seconds. Each probe connects and closes at
        // once, so zorsim sees short-lived connections before the test's first one.
        for (int i = 0; i < 500; ++i) {
            if (Client(socket_.string()).Connected()) return process;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "zorsim did not start listening";
        return process;
    }

    // Must stay ahead of the paths below, which are built from it during construction in the order
    // of declaration.
    test::TempDir dir_;
    fs::path socket_ = dir_.Path() / "sim.sock";
    fs::path wireLog_ = dir_.Path() / "wire.log";
    fs::path state_ = dir_.Path() / "state.bin";
};

TEST_F(ZorsimProcess, TransfersDumpWireLogAndCleanExit) {
    auto sim = Start({"--wire-log", wireLog_.string(), "--state", state_.string()});
    struct stat info {};
    ASSERT_EQ(::stat(socket_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    Client host(socket_.string());
    const auto devices = simwire::DecodeEnumerateReply(host.Request(Msg(simwire::kEnumerate)));
    ASSERT_TRUE(devices);
    EXPECT_TRUE(devices->plugged);
    EXPECT_EQ(devices->vendorId, 0x1D57);
    EXPECT_EQ(devices->productId, 0xFA60);
    EXPECT_EQ(devices->revision, 0x0100);
    ASSERT_EQ(devices->interfaces.size(), 2u);
    const auto vendor = VendorReportDescriptor();
    EXPECT_EQ(devices->interfaces[1].number, 1);
    EXPECT_EQ(devices->interfaces[1].reportDescriptor, Bytes(vendor.begin(), vendor.end()));

    // Feature reports before an open, and on the mouse interface, are refused.
    EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x43, {1}))), 6u);
    // Opening the mouse interface works; only the feature report on it fails. The same connection
    // then opens interface 1 and uses that from there on.
    ASSERT_EQ(host.Result(Msg(simwire::kOpen, {0})), 0u);
    EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x43, {1}))), 31u);
    ASSERT_EQ(host.Result(Msg(simwire::kOpen, {1})), 0u);

    const Bytes led = {0x00, 0xFF, 0xFF, 0x03, 0x01, 0x05};
    EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x01F1, led))), 0u);
    const Bytes readRequest = {2, 3, 0xF1, 0x01, 6, 0, 0xFA, 0xFA, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, readRequest)), 0u);
    const Bytes answer = host.Request(simwire::GetFeatureRequest(2, 16));
    // The reply is type 66, a four-byte result and the whole 16-byte report: the echoed read
    // header, six data bytes and two zeros.
    const Bytes expectedAnswer = {66,   0,    0,    0,    0,    2,    3,    0xF1, 0x01, 6, 0,
                                  0xFA, 0xFA, 0x00, 0xFF, 0xFF, 0x03, 0x01, 0x05, 0,    0};
    EXPECT_EQ(answer, expectedAnswer);
    // A get of a length the report does not have fails in the reply, not by hanging up.
    EXPECT_EQ(host.Request(simwire::GetFeatureRequest(2, 17)), (Bytes{66, 31, 0, 0, 0}));

    const CtlRun dump = Ctl(socket_, "dump");
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    EXPECT_EQ(JsonField(dump.output, "plugged"), "true");
    // Two sets and two gets on interface 1, the get of the wrong length included. The sets refused
    // before the open and on the mouse interface do not count.
    EXPECT_EQ(JsonField(dump.output, "transfer_count"), "4");
    EXPECT_EQ(JsonField(dump.output, "active_profile"), "0");
    EXPECT_EQ(JsonField(dump.output, "last_update"), "[0, 0]");
    const std::string memory = JsonField(dump.output, "memory");
    ASSERT_EQ(memory.size(), 2 + 2 * 65536u);
    // Memory is a quoted hex string with two digits a byte: 1 skips the quote, 2 * 0x01F1 the
    // bytes before, and 12 digits cover the six LED bytes.
    EXPECT_EQ(memory.substr(1 + 2 * 0x01F1, 12), "00ffff030105");

    // zorsim is still running here, so the lines must reach the file as the transfers happen and
    // not at exit.
    std::ifstream log(wireLog_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], R"({"seq": 1, "op": "set_feature", "report_id": 2, )"
                        R"("data": "0202f1010600fafa00ffff0301050000", "result": 0})");
    EXPECT_EQ(lines[2], R"({"seq": 3, "op": "get_feature", "report_id": 2, )"
                        R"("data": "0203f1010600fafa00ffff0301050000", "result": 0})");
    EXPECT_EQ(lines[3],
              R"({"seq": 4, "op": "get_feature", "report_id": 2, "data": "", "result": 31})");

    // Malformed messages end their connection and nothing else.
    for (const Bytes& bad : {Msg(simwire::kResult), Msg(simwire::kOpen, {1, 1}),
                             Msg(simwire::kGetFeature, {2}), Bytes(simwire::kMaxMessage + 1, 3)}) {
        // Each bad message has a connection of its own. An empty message means zorsim closed it; a
        // timeout would give nullopt and fail.
        Client rogue(socket_.string());
        rogue.Send(bad);
        EXPECT_EQ(rogue.Receive(), Bytes{}) << int{bad[0]} << " of " << bad.size();
    }
    EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x43, {2}))), 0u);

    EXPECT_EQ(sim->Stop(), 0);
    EXPECT_FALSE(fs::exists(socket_));
    const Bytes saved = test::ReadFileBytes(state_);
    ASSERT_EQ(saved.size(), 65536u);
    EXPECT_EQ(saved[0x43], 2);
    EXPECT_EQ(Bytes(saved.begin() + 0x01F1, saved.begin() + 0x01F7), led);
}

TEST_F(ZorsimProcess, ButtonsPlugNoticesAndInjectedFaults) {
    auto sim = Start();
    // host sends the transfers, reader has an open interface and takes input reports, and watcher
    // opens nothing and waits for plug notices.
    Client host(socket_.string());
    Client reader(socket_.string());
    Client watcher(socket_.string());
    ASSERT_EQ(host.Result(Msg(simwire::kOpen, {1})), 0u);
    ASSERT_EQ(reader.Result(Msg(simwire::kOpen, {1})), 0u);
    ASSERT_EQ(reader.Result(Msg(simwire::kSubscribeInput)), 0u);
    ASSERT_EQ(watcher.Result(Msg(simwire::kWatch)), 0u);

    // Button slot 0 of profile 0 switches profile.
    ASSERT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x0090, {19, 13, 0, 0, 0}))), 0u);
    // The write above put the count 19 at 0x90 and code 13 for slot 0 at 0x91, so the press moves
    // from profile 0 to 1.
    const CtlRun press = Ctl(socket_, "press 0");
    EXPECT_EQ(press.exitCode, 0) << press.output;
    EXPECT_EQ(reader.Receive(), (Bytes{67, 8, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Ctl(socket_, "report 07 00 02 00 00 00 00 00").exitCode, 0);
    EXPECT_EQ(reader.Receive(), (Bytes{67, 7, 0, 2, 0, 0, 0, 0, 0}));
    EXPECT_NE(Ctl(socket_, "press 19").exitCode, 0);
    EXPECT_NE(Ctl(socket_, "no-such-command").exitCode, 0);

    // The two failures cover sets and gets alike: the next set and the get after it use them up,
    // and the third transfer passes. 1167 is 0x048F, hence 8F 04 in the reply.
    ASSERT_EQ(Ctl(socket_, "fail 2 1167").exitCode, 0);
    EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x43, {3}))), 1167u);
    EXPECT_EQ(host.Request(simwire::GetFeatureRequest(2, 16)), (Bytes{66, 0x8F, 0x04, 0, 0}));
    EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x43, {3}))), 0u);

    ASSERT_EQ(Ctl(socket_, "unplug").exitCode, 0);
    EXPECT_EQ(reader.Receive(), Msg(simwire::kUnplugged));
    EXPECT_EQ(watcher.Receive(), Msg(simwire::kUnplugged));
    // host neither watches nor subscribes, so no notice is queued in front of this result.
    EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x43, {4}))), 1167u);
    const auto gone = simwire::DecodeEnumerateReply(host.Request(Msg(simwire::kEnumerate)));
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->plugged);
    EXPECT_TRUE(gone->interfaces.empty());
    EXPECT_EQ(host.Result(Msg(simwire::kOpen, {1})), 1167u);
    EXPECT_EQ(JsonField(Ctl(socket_, "dump").output, "plugged"), "false");

    ASSERT_EQ(Ctl(socket_, "plug").exitCode, 0);
    EXPECT_EQ(watcher.Receive(), Msg(simwire::kPlugged));
    // The handle from before the unplug died with the device.
    Client stale(socket_.string());
    ASSERT_EQ(stale.Result(Msg(simwire::kOpen, {1})), 0u);
    ASSERT_EQ(Ctl(socket_, "unplug").exitCode, 0);
    ASSERT_EQ(Ctl(socket_, "plug").exitCode, 0);
    // Plugging in again does not revive the old open; the connection has to open the interface
    // anew, as host does below.
    EXPECT_EQ(stale.Result(Msg(simwire::kSetFeature, WriteReport2(0x43, {4}))), 1167u);
    EXPECT_EQ(watcher.Receive(), Msg(simwire::kUnplugged));
    EXPECT_EQ(watcher.Receive(), Msg(simwire::kPlugged));

    ASSERT_EQ(host.Result(Msg(simwire::kOpen, {1})), 0u);
    ASSERT_EQ(Ctl(socket_, "unplug-after 2").exitCode, 0);
    EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x43, {4}))), 0u);
    // One transfer is left, so the device must still be there: silence on an open connection gives
    // nullopt.
    EXPECT_EQ(watcher.Receive(200), std::nullopt);
    EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x43, {4}))), 0u);
    EXPECT_EQ(watcher.Receive(), Msg(simwire::kUnplugged));
    EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x43, {4}))), 1167u);

    EXPECT_EQ(sim->Stop(), 0);
}

// Each spoilt answer goes out as asked, as many times as asked, to gets only; then the mouse
// answers whole again.
TEST_F(ZorsimProcess, SpoiltAnswersGoOutAsAskedUntilTheirCountIsSpent) {
    auto sim = Start();
    Client host(socket_.string());
    ASSERT_EQ(host.Result(Msg(simwire::kOpen, {1})), 0u);
    ASSERT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x43, {3}))), 0u);
    const Bytes readRequest = {2, 3, 0x43, 0, 1, 0, 0xFA, 0xFA, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(host.Result(Msg(simwire::kSetFeature, readRequest)), 0u);
    const auto get = [&] { return host.Request(simwire::GetFeatureRequest(2, 16)); };
    const auto reply = [](Bytes report) {
        report.insert(report.begin(), {simwire::kFeatureReply, 0, 0, 0, 0});  // result 0
        return report;
    };
    // The right answer to readRequest: its header followed by the 3 written to 0x43. Each spoilt
    // form below differs from it in one way.
    const Bytes whole = {2, 3, 0x43, 0, 1, 0, 0xFA, 0xFA, 3, 0, 0, 0, 0, 0, 0, 0};
    Bytes idZero = whole;
    idZero[0] = 0;
    Bytes nextAddress = whole;
    nextAddress[2] = 0x44;
    const std::pair<const char*, Bytes> cases[] = {
        {"short", {2}}, {"empty", {}}, {"id", idZero}, {"echo", nextAddress}};
    for (const auto& [kind, spoilt] : cases) {
        SCOPED_TRACE(kind);
        // The count of 2 is spent on the two gets; the set before them costs nothing, and the
        // third get is whole.
        ASSERT_EQ(Ctl(socket_, std::string("spoil ") + kind + " 2").exitCode, 0);
        EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, readRequest)), 0u) << "sets stay whole";
        EXPECT_EQ(get(), reply(spoilt));
        EXPECT_EQ(get(), reply(spoilt));
        EXPECT_EQ(get(), reply(whole));
    }
    ASSERT_EQ(Ctl(socket_, "spoil empty").exitCode, 0);
    EXPECT_EQ(get(), reply({})) << "one by default";
    EXPECT_EQ(get(), reply(whole));
    ASSERT_EQ(Ctl(socket_, "spoil empty 5").exitCode, 0);
    // A new count replaces the old one, so 0 cancels the five still waiting.
    ASSERT_EQ(Ctl(socket_, "spoil empty 0").exitCode, 0);
    EXPECT_EQ(get(), reply(whole)) << "0 ends it";
    for (const char* bad : {"spoil", "spoil long", "spoil short x", "spoil short 1 2"}) {
        EXPECT_NE(Ctl(socket_, bad).exitCode, 0) << bad;
    }
    EXPECT_EQ(get(), reply(whole)) << "a refused command spoils nothing";
    EXPECT_EQ(sim->Stop(), 0);
}

// A power cut keeps exactly the first KEEP write transfers, in the memory and the state file, also
// when the host saw the later ones answered; a restart on the state file goes on from there.
TEST_F(ZorsimProcess, APowerCutKeepsTheFirstWritesAndARestartGoesOnFromThem) {
    {
        auto sim = Start({"--state", state_.string()});
        Client host(socket_.string());
        Client watcher(socket_.string());
        ASSERT_EQ(host.Result(Msg(simwire::kOpen, {1})), 0u);
        ASSERT_EQ(watcher.Result(Msg(simwire::kWatch)), 0u);
        // The number of writes to keep may not be above the number after which the power goes.
        EXPECT_NE(Ctl(socket_, "power-cut-after 3 2").exitCode, 0);
        // Two writes are kept and the power goes after the fourth. The loop below makes three, and
        // neither the get nor the ctl read adds to them.
        ASSERT_EQ(Ctl(socket_, "power-cut-after 2 4").exitCode, 0);
        for (std::uint8_t b = 1; b <= 3; ++b) {
            EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x47 + b, {b}))), 0u);
        }
        // Reads are no writes; until the power goes the mouse answers with all it was given.
        const Bytes got = host.Request(simwire::GetFeatureRequest(2, 16));
        EXPECT_EQ(Bytes(got.begin(), got.begin() + std::min<std::size_t>(got.size(), 5)),
                  (Bytes{66, 0, 0, 0, 0}));  // answered: result 0
        EXPECT_EQ(Ctl(socket_, "read 0x48 3").output, "010203\n");
        const Bytes sessionBegin{2, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // A set that writes no memory still counts as a write transfer, the fourth here. It is
        // answered with 0 before the power goes.
        EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, sessionBegin)), 0u);
        EXPECT_EQ(watcher.Receive(), Msg(simwire::kUnplugged));
        EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x4B, {4}))), 1167u);
        const std::string dump = Ctl(socket_, "dump").output;
        EXPECT_EQ(JsonField(dump, "plugged"), "false");
        EXPECT_EQ(JsonField(dump, "session_open"), "false");
        EXPECT_EQ(Ctl(socket_, "read 0x48 4").output, "01020000\n");
        const Bytes saved = test::ReadFileBytes(state_);
        ASSERT_EQ(saved.size(), 65536u);
        EXPECT_EQ(Bytes(saved.begin() + 0x48, saved.begin() + 0x4C), (Bytes{1, 2, 0, 0}));
        // Kill leaves no clean exit in which memory could be saved, so the restart can only find
        // what the cut itself wrote.
        sim->Kill();
    }
    auto sim = Start({"--state", state_.string()});
    EXPECT_EQ(Ctl(socket_, "read 0x48 4").output, "01020000\n");
    // At once, keeping nothing more.
    ASSERT_EQ(Ctl(socket_, "power-cut-after 0").exitCode, 0);
    EXPECT_EQ(JsonField(Ctl(socket_, "dump").output, "plugged"), "false");
    ASSERT_EQ(Ctl(socket_, "plug").exitCode, 0);
    EXPECT_EQ(Ctl(socket_, "read 0x48 4").output, "01020000\n");
    EXPECT_EQ(sim->Stop(), 0);
}

TEST_F(ZorsimProcess, StateSurvivesRestartAndTransfersTakeTheirUsbTime) {
    {
        // A state file of the wrong size is not memory.
        test::WriteFileBytes(state_, Bytes(100, 0xFF));
        auto sim = Start({"--state", state_.string()});
        // The file is all 0xFF, so zeros show that none of it was loaded.
        EXPECT_EQ(Ctl(socket_, "read 0 4").output, "00000000\n");
        EXPECT_EQ(sim->Stop(), 0);
        EXPECT_EQ(test::ReadFileBytes(state_).size(), 100u) << "nothing changed, nothing saved";
    }
    {
        auto sim = Start({"--state", state_.string()});
        Client host(socket_.string());
        ASSERT_EQ(host.Result(Msg(simwire::kOpen, {1})), 0u);
        ASSERT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x0048, {8, 4, 2, 1}))), 0u);
        // The update command is the moment the settings must be on disk, before any exit.
        ASSERT_EQ(host.Result(Msg(simwire::kSetFeature,
                                  Bytes{2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
                  0u);
        // Read while zorsim runs, since a clean exit saves the memory as well and would hide a
        // missing save.
        const Bytes saved = test::ReadFileBytes(state_);
        ASSERT_EQ(saved.size(), 65536u);
        EXPECT_EQ(Bytes(saved.begin() + 0x48, saved.begin() + 0x4C), (Bytes{8, 4, 2, 1}));
        EXPECT_EQ(sim->Stop(), 0);
    }
    auto sim = Start({"--state", state_.string(), "--usb-timing", "full-speed"});
    EXPECT_EQ(Ctl(socket_, "read 0x48 4").output, "08040201\n");

    Client host(socket_.string());
    ASSERT_EQ(host.Result(Msg(simwire::kOpen, {1})), 0u);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x0048, {1}))), 0u);
    // A 16-byte report takes one full-speed frame, 1 ms. Only lower bounds are checked, so a busy
    // machine does not fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1));
    const Bytes big(4096, 0);  // report 6, unknown code 0: accepted, four frames
    Bytes report6 = big;
    report6[0] = 6;
    EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, report6)), 0u);
    // One frame for the 16-byte set and four for the 4096-byte one: 1000 + 4000.
    EXPECT_EQ(JsonField(Ctl(socket_, "dump").output, "modelled_transfer_us"), "5000");

    // A slow transfer is late by its extra time, which is not USB time.
    ASSERT_EQ(Ctl(socket_, "slow 1 100").exitCode, 0);
    const auto slowStart = std::chrono::steady_clock::now();
    EXPECT_EQ(host.Result(Msg(simwire::kSetFeature, WriteReport2(0x0048, {1}))), 0u);
    EXPECT_GE(std::chrono::steady_clock::now() - slowStart, std::chrono::milliseconds(100));
    EXPECT_EQ(JsonField(Ctl(socket_, "dump").output, "modelled_transfer_us"), "6000");
    EXPECT_EQ(sim->Stop(), 0);
}

// Without --socket zorsim listens, and its ctl looks, where the other programs look for it:
// $ZOR_SIM_SOCKET, else config.ini's [Transport] SimSocket beside the program.
TEST(ZorsimSocket, ChosenAsTheOtherProgramsChooseIt) {
    const test::TempHome home;
    const test::TempDir folder;  // a program folder with its own config.ini
    const fs::path program = folder.Path() / "zorsim";
    // zorsim is copied because it reads the config.ini in its own folder; run from its build place
    // it would not find this one.
    fs::copy_file(ZOR_ZORSIM_PATH, program);
    const fs::path fromConfig = folder.Path() / "config.sock";
    const fs::path fromEnv = folder.Path() / "env.sock";
    const fs::path fromArgs = folder.Path() / "args.sock";
    const std::string ini = "[Transport]\nBackend=sim\nSimSocket=" + fromConfig.string() + "\n";
    test::WriteFileBytes(folder.Path() / "config.ini", {ini.begin(), ini.end()});
    struct Case {
        const char* what;
        std::string env;
        std::vector<std::string> args;
        fs::path expected;
    };
    // The weaker sources stay in place: config.ini is there every time and the variable is still
    // set in the last case, so the expected path has to win over them.
    const Case cases[] = {
        {"config.ini", "", {}, fromConfig},
        {"environment", fromEnv.string(), {}, fromEnv},
        {"command line", fromEnv.string(), {"--socket", fromArgs.string()}, fromArgs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the processes start, so that both the server and ctl inherit it; empty counts
        // as not set.
        const test::ScopedEnv env{"ZOR_SIM_SOCKET", c.env};
        std::vector<std::string> serve{program.string()};
        serve.insert(serve.end(), c.args.begin(), c.args.end());
        test::ChildProcess sim(serve);
        bool listening = false;
        for (int i = 0; i < 500 && !listening; ++i) {
            listening = Client(c.expected.string()).Connected();
            if (!listening) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(listening);
        // ctl gets the same arguments and environment as the server, so a successful dump shows
        // that both choose the same socket.
        std::vector<std::string> ctl{program.string(), "ctl"};
        ctl.insert(ctl.end(), c.args.begin(), c.args.end());
        ctl.emplace_back("dump");
        const test::FinishedProgram dump = test::RunToEnd(ctl);
        EXPECT_EQ(dump.exitCode, 0) << dump.output;
        EXPECT_EQ(sim.Stop(), 0);
    }
}

}  // namespace
}  // namespace zor::sim
