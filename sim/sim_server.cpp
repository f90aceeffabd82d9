/*
 * Serves the simulated mouse to other processes over a Unix socket where one packet is one
 * message. Run's poll loop does the work in one thread: it queues replies whose delay is over,
 * accepts peers, passes packets through ReadRequests to Handle, flushes the output queues, drops
 * closed connections and saves changed memory. Handle answers the host's calls; feature reports go
 * through FeatureTransfer, which applies armed faults and the modelled USB time around the
 * Firmware. Control arms those faults and changes the same state from text commands. SendCtl is
 * the client side of those commands.
 */
#include "sim/sim_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <deque>
#include <fstream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "device/device_commands.h"
#include "device/sim_wire.h"
#include "device/win_error.h"
#include "platform/atomic_file.h"
#include "sim/sim_descriptors.h"
#include "sim/sim_firmware.h"
#include "sim/spoilt_answers.h"

namespace zor::sim {

const char* const kCtlHelp =
    "control commands:\n"
    "  press SLOT              press device button slot 0..18 of the active profile\n"
    "  report HEX              send one raw input report (report ID first) to the readers\n"
    "  unplug | plug           pull the mouse out or put it back\n"
    "  fail COUNT [CODE]       the next COUNT transfers fail with CODE (default 31)\n"
    "  slow COUNT MS           the next COUNT transfers take MS milliseconds longer\n"
    "  unplug-after COUNT      the mouse unplugs after COUNT more transfers\n"
    "  spoil short|empty|id|echo [COUNT]\n"
    "                          the next COUNT (default 1) feature reports got are answered\n"
    "                          spoilt: with only their report ID, with no bytes, in full length\n"
    "                          but with report ID 0, or echoing the address after the one read;\n"
    "                          COUNT 0 ends it\n"
    "  power-cut-after KEEP [DROP]\n"
    "                          the power goes after DROP (default KEEP) more write transfers\n"
    "                          and the mouse keeps only the first KEEP of them: it unplugs,\n"
    "                          its memory (and the state file, saved at once) is as they left\n"
    "                          it and no session is open; the writes after them were answered\n"
    "                          but are lost; plug, or a restart on the state file, goes on\n"
    "                          from that memory\n"
    "  read ADDRESS LENGTH     memory as hex (LENGTH at most 32768)\n"
    "  write ADDRESS HEX       write memory directly, outside the command set\n"
    "  dump                    the state as one JSON object: plugged, active_profile,\n"
    "                          session_open, update_count, last_update, led_preview,\n"
    "                          sensor_lift, transfer_count, modelled_transfer_us,\n"
    "                          input_readers (open now), reader_opens (ever), memory\n"
    "                          (hex of all 65536 bytes; over the socket `dump` leaves it out\n"
    "                          and `zorsim ctl dump` adds it with `read`)\n"
    "a transfer is one feature report set or got on interface 1 while plugged, a write transfer\n"
    "one set (a memory write, a read request or a command); numbers are decimal or 0x-prefixed\n"
    "hex; hex is two digits a byte (blanks allowed, answers lower case)\n";

void UniqueFd::Reset() noexcept {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxConnections = 256;
// A reader that falls this far behind is dropped rather than let the queue grow without end.
constexpr std::size_t kMaxQueuedMessages = 4096;
// Each byte answers as two hex digits, so the largest read is 65536 characters long and the whole
// memory takes two reads.
constexpr std::size_t kMaxCtlRead = 32768;
constexpr std::size_t kMaxRawInputReport = 4096;
constexpr std::uint32_t kCtlError = kErrorInvalidParameter;
// Memory changes are saved in batches, at most this long after the first unsaved change.
constexpr auto kSaveDelay = std::chrono::milliseconds(200);
constexpr int kCtlReplyTimeoutMs = 10000;

std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

// high holds the first digit of a byte, or -1 between bytes, and blanks do not reset it: "1 F"
// gives 0x1F. An odd digit count fails, while an empty text gives no bytes, which the caller has
// to test if it matters.
std::optional<Bytes> ParseHex(std::string_view text) {
    Bytes out;
    int high = -1;
    for (const char c : text) {
        if (c == ' ' || c == '\t') continue;
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) return std::nullopt;
    return out;
}

// The whole text has to be used up: a sign, trailing characters or a value above 64 bits fails. A
// leading zero does not mean octal, so 010 is 10, and a bare 0x fails because base 10 stops at the
// x.
std::optional<std::uint64_t> ParseNumber(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The words point into line, so they are valid only as long as its text is; in Control that is the
// receive buffer of ReadRequests.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        const std::size_t end = std::min(line.find_first_of(" \t\r\n"), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

std::string Join(std::span<const std::string_view> words) {
    std::string out;
    for (const std::string_view w : words) out += w;
    return out;
}

Bytes FeatureReplyMessage(std::uint32_t result, std::span<const std::uint8_t> report) {
    Bytes out{simwire::kFeatureReply};
    simwire::PutU32(out, result);
    if (result == kErrorSuccess) out.insert(out.end(), report.begin(), report.end());
    return out;
}

sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for its ending zero byte, which the copy below includes; with
    // Linux's 108-byte sun_path the longest path has 107 characters. The throw reaches the
    // constructor's caller through Listen, while SendCtl turns it into an outcome.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        throw std::runtime_error("socket path '" + path + "' is empty or too long");
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

bool ConnectTo(int fd, const std::string& path) {
    const sockaddr_un address = SocketAddress(path);
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

}  // namespace

class Server::Impl {
public:
    Impl(ServerOptions options, std::ostream& diagnostics);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void Run(int stopFd);

private:
    enum class Role { kRequests, kInputReader, kWatcher };
    // One peer. interface stays empty until an open succeeds, and role leaves kRequests at most
    // once, since a subscribed connection that sends anything more is closed.
    struct Connection {
        UniqueFd fd;
        Role role = Role::kRequests;
        std::optional<std::uint8_t> interface;
        bool stale = false;  // opened before an unplug: the handle died with the device
        std::deque<Bytes> out;
        // Set together with delayedReply. While it is set the connection is not read, so one slot
        // is enough for the reply and requests keep their order.
        std::optional<Clock::time_point> replyAt;
        Bytes delayedReply;
        // Only marks the connection; Run erases it at the end of the pass, so that references and
        // the match with the poll array hold until then.
        bool closing = false;
    };
    struct CtlResult {
        std::uint32_t result;
        std::string text;
    };

    void Listen();
    void LoadState();
    void SaveState();
    void Accept();
    void ReadRequests(Connection& c);
    void Handle(Connection& c, std::span<const std::uint8_t> msg);
    void Queue(Connection& c, Bytes msg);
    void Reply(Connection& c, Bytes msg, std::chrono::microseconds delay);
    void Flush(Connection& c);
    [[nodiscard]] std::uint32_t Access(const Connection& c) const;
    void FeatureTransfer(Connection& c, std::span<const std::uint8_t> setReport, std::uint8_t getId,
                         std::uint16_t getLength);
    void LogTransfer(bool set, std::uint8_t reportId, std::span<const std::uint8_t> data,
                     std::uint32_t result);
    void SendInputReport(std::span<const std::uint8_t> report);
    void Unplug();
    void Plug();
    void CountPowerCutWrite();
    void TakePowerCut();  // keeps the memory and cuts the power when their counts are down
    [[nodiscard]] CtlResult Control(std::string_view line);
    [[nodiscard]] std::string Dump() const;
    [[nodiscard]] std::optional<Clock::time_point> NextDeadline() const;

    ServerOptions options_;
    std::ostream& diagnostics_;
    UniqueFd listen_;
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
    std::ofstream wireLog_;
    std::vector<std::unique_ptr<Connection>> connections_;

    Firmware firmware_;
    bool plugged_ = true;
    std::uint64_t transferCount_ = 0;
    std::uint64_t readerSubscriptions_ = 0;
    std::uint64_t modelledUs_ = 0;
    std::uint64_t failRemaining_ = 0;
    std::uint32_t failCode_ = kErrorGenFailure;
    std::uint64_t slowRemaining_ = 0;
    std::chrono::milliseconds slowExtra_{0};
    // Empty when not armed, otherwise at least 1, so the countdown in FeatureTransfer cannot go
    // below 0.
    std::optional<std::uint64_t> unplugAfter_;
    std::uint64_t spoilRemaining_ = 0;
    Spoil spoil_ = Spoil::kShort;
    // An armed power cut: write transfers still kept, write transfers until the power goes, and
    // the memory as the kept ones left it, once they are all in.
    struct PowerCut {
        // keep never exceeds drop: Control refuses that, and each write lowers both until keep
        // reaches 0. So kept is filled by the time drop is 0.
        std::uint64_t keep = 0;
        std::uint64_t drop = 0;
        std::optional<Bytes> kept;
    };
    std::optional<PowerCut> powerCut_;
    // The firmware's generation at the last load or save; a difference means unsaved changes.
    std::uint64_t savedGeneration_ = 0;
    std::optional<Clock::time_point> saveAt_;
};

// options_ is declared before plugged_, so startUnplugged is read from the member, not from the
// moved-from parameter. The state is loaded before Listen, so a client cannot connect to a mouse
// without its memory. If a step throws, the destructor does not run, which is why Listen itself
// removes a socket file it has bound.
Server::Impl::Impl(ServerOptions options, std::ostream& diagnostics)
    : options_(std::move(options)), diagnostics_(diagnostics), plugged_(!options_.startUnplugged) {
    LoadState();
    if (!options_.wireLog.empty()) {
        wireLog_.open(options_.wireLog, std::ios::app);
        if (!wireLog_) throw std::runtime_error("cannot open " + options_.wireLog.string());
    }
    Listen();
}

// Saves first, then closes the peers and the listener. The path is removed only if it still names
// the socket made in Listen: if that one was deleted meanwhile, another server may have put its
// own there.
Server::Impl::~Impl() {
    SaveState();
    connections_.clear();
    listen_.Reset();
    struct stat info {};
    if (::lstat(options_.socketPath.c_str(), &info) == 0 && info.st_dev == socketDevice_ &&
        info.st_ino == socketInode_) {
        ::unlink(options_.socketPath.c_str());
    }
}

// An existing path is removed only if it is a socket and the probe's connect fails; a connect that
// succeeds means a live server. lstat does not follow links, so a link at the path counts as not a
// socket.
void Server::Impl::Listen() {
    const std::string& path = options_.socketPath;
    const sockaddr_un address = SocketAddress(path);
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) {
            throw std::runtime_error(path + " exists and is not a socket");
        }
        const UniqueFd probe(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
        if (probe.Valid() && ConnectTo(probe.Get(), path)) {
            throw std::runtime_error("another zorsim is listening on " + path);
        }
        ::unlink(path.c_str());
    }

    listen_ = UniqueFd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listen_.Valid()) throw std::system_error(errno, std::generic_category(), "socket");
    // The socket is born 0600, so no other user can connect between bind and chmod.
    const mode_t oldMask = ::umask(0177);
    const int bound =
        ::bind(listen_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int bindError = errno;
    ::umask(oldMask);
    if (bound != 0) throw std::system_error(bindError, std::generic_category(), "bind " + path);
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(listen_.Get(), 16) != 0 ||
        ::lstat(path.c_str(), &info) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        throw std::system_error(error, std::generic_category(), "listen " + path);
    }
    socketDevice_ = info.st_dev;
    socketInode_ = info.st_ino;
}

// A file that cannot be read or has the wrong size is reported and ignored; the server then starts
// with zeroed memory and leaves the file as it is until the memory first changes.
void Server::Impl::LoadState() {
    if (options_.stateFile.empty()) return;
    std::error_code ec;
    if (!fs::exists(options_.stateFile, ec)) return;
    try {
        const Bytes image = ReadWholeFile(options_.stateFile);
        if (!firmware_.LoadMemory(image)) {
            diagnostics_ << "zorsim: ignoring state file " << options_.stateFile.string() << ": "
                         << image.size() << " bytes, expected " << kDeviceMemorySize << '\n';
        }
    } catch (const std::exception& e) {
        diagnostics_ << "zorsim: ignoring state file: " << e.what() << '\n';
    }
    // Loading raised the generation; without this line the image just read would count as unsaved.
    savedGeneration_ = firmware_.MemoryGeneration();
}

// Does nothing when the generation has not moved since the last save. A failed write is only
// reported and leaves savedGeneration_ behind, so a later pass of Run arms another try.
void Server::Impl::SaveState() {
    saveAt_.reset();
    if (options_.stateFile.empty() || firmware_.MemoryGeneration() == savedGeneration_) return;
    try {
        WriteFileAtomically(options_.stateFile, firmware_.Memory(), 0600);
        savedGeneration_ = firmware_.MemoryGeneration();
    } catch (const std::exception& e) {
        diagnostics_ << "zorsim: cannot save the state: " << e.what() << '\n';
    }
}

std::optional<Clock::time_point> Server::Impl::NextDeadline() const {
    std::optional<Clock::time_point> next = saveAt_;
    for (const auto& c : connections_) {
        if (c->replyAt && (!next || *c->replyAt < *next)) next = c->replyAt;
    }
    return next;
}

// Returns as soon as stopFd has any event, before replies or requests of that pass are handled.
// Entry i + 2 of fds belongs to connection i, which holds because Accept only appends and the
// erase waits until the end of the pass.
void Server::Impl::Run(int stopFd) {
    std::vector<pollfd> fds;
    while (true) {
        fds.clear();
        fds.push_back({stopFd, POLLIN, 0});
        fds.push_back({listen_.Get(), POLLIN, 0});
        for (const auto& c : connections_) {
            // A connection with a waiting reply is not polled for input; its next requests stay in
            // the socket until the reply has been queued.
            short events = c->replyAt ? 0 : POLLIN;
            if (!c->out.empty()) events = static_cast<short>(events | POLLOUT);
            fds.push_back({c->fd.Get(), events, 0});
        }

        timespec timeout{};
        timespec* timeoutPtr = nullptr;
        if (const auto deadline = NextDeadline()) {
            // A deadline already past gives a zero wait, not a negative one, which ppoll would
            // reject. A wait of 1.5 s becomes 1 second and 500,000,000 ns.
            const auto wait = std::max(Clock::duration::zero(), *deadline - Clock::now());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
            timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
            timeoutPtr = &timeout;
        }
        if (::ppoll(fds.data(), fds.size(), timeoutPtr, nullptr) < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        if (fds[0].revents != 0) return;

        const auto now = Clock::now();
        for (const auto& c : connections_) {
            if (c->replyAt && *c->replyAt <= now) {
                c->replyAt.reset();
                Queue(*c, std::move(c->delayedReply));
                c->delayedReply.clear();
            }
        }
        // Connections accepted below are not in `fds` yet; only the first `polled` are.
        const std::size_t polled = connections_.size();
        if ((fds[1].revents & POLLIN) != 0) Accept();
        for (std::size_t i = 0; i < polled; ++i) {
            Connection& c = *connections_[i];
            const short revents = fds[i + 2].revents;
            // Input goes before the hang-up test, so commands sent just before a peer closed still
            // take effect.
            if ((revents & POLLIN) != 0 && !c.replyAt) ReadRequests(c);
            if ((revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) c.closing = true;
        }
        for (const auto& c : connections_) Flush(*c);
        std::erase_if(connections_, [](const auto& c) { return c->closing; });

        // Armed only if no save is waiting, so steady writing cannot push the save off: changes at
        // 0 and 150 ms are both saved at about 200 ms.
        if (firmware_.MemoryGeneration() != savedGeneration_ && !saveAt_) {
            saveAt_ = Clock::now() + kSaveDelay;
        }
        if (saveAt_ && *saveAt_ <= Clock::now()) SaveState();
    }
}

// Takes peers until none is waiting; root and the server's own user are let in. A peer that is
// refused, for its user or because 256 are connected, has already left the backlog, so it cannot
// keep waking the poll.
void Server::Impl::Accept() {
    while (true) {
        UniqueFd fd(::accept4(listen_.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!fd.Valid()) return;  // EAGAIN, or a client that gave up
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            (peer.uid != ::getuid() && peer.uid != 0) || connections_.size() >= kMaxConnections) {
            continue;
        }
        auto c = std::make_unique<Connection>();
        c->fd = std::move(fd);
        connections_.push_back(std::move(c));
    }
}

// Each recvmsg yields one packet, and MSG_TRUNC in the returned flags shows one larger than the
// buffer. The loop stops when a request starts a delayed reply, so later requests wait for it.
// Handle gets at least one byte, which it relies on for the message type.
void Server::Impl::ReadRequests(Connection& c) {
    Bytes buffer(simwire::kMaxMessage);
    while (!c.closing && !c.replyAt) {
        iovec io{buffer.data(), buffer.size()};
        msghdr header{};
        header.msg_iov = &io;
        header.msg_iovlen = 1;
        const ssize_t n = ::recvmsg(c.fd.Get(), &header, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        // An error, the end of the stream, an empty or an oversized message all end the peer.
        if (n <= 0 || (header.msg_flags & MSG_TRUNC) != 0) {
            c.closing = true;
            return;
        }
        Handle(c, std::span(buffer).first(static_cast<std::size_t>(n)));
    }
}

void Server::Impl::Queue(Connection& c, Bytes msg) {
    if (c.closing) return;
    if (c.out.size() >= kMaxQueuedMessages) {
        c.closing = true;
        return;
    }
    c.out.push_back(std::move(msg));
}

// A delay uses the connection's single reply slot, so it must be free; ReadRequests sees to that
// by not reading while replyAt is set.
void Server::Impl::Reply(Connection& c, Bytes msg, std::chrono::microseconds delay) {
    if (delay.count() <= 0) {
        Queue(c, std::move(msg));
        return;
    }
    c.delayedReply = std::move(msg);
    c.replyAt = Clock::now() + delay;
}

// A packet socket sends a message whole or not at all, so no offset is kept. A full socket leaves
// the rest queued for POLLOUT, and MSG_NOSIGNAL turns a vanished peer into an error instead of a
// signal that ends the process.
void Server::Impl::Flush(Connection& c) {
    while (!c.closing && !c.out.empty()) {
        const Bytes& msg = c.out.front();
        const ssize_t n = ::send(c.fd.Get(), msg.data(), msg.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            if (errno == EINTR) continue;
            c.closing = true;
            return;
        }
        c.out.pop_front();
    }
}

// The missing handle is tested first: a connection without an interface gets the invalid-handle
// error even while the mouse is out. After an unplug the old handle stays dead even once the mouse
// is back, until a new kOpen.
std::uint32_t Server::Impl::Access(const Connection& c) const {
    if (!c.interface) return kErrorInvalidHandle;
    if (!plugged_ || c.stale) return kErrorDeviceNotConnected;
    return kErrorSuccess;
}

// In the cases below, return means answered and break means a malformed message, which ends at the
// bottom by closing the connection without a reply.
void Server::Impl::Handle(Connection& c, std::span<const std::uint8_t> msg) {
    // A connection that subscribed only listens from then on.
    if (c.role != Role::kRequests) {
        c.closing = true;
        return;
    }
    const auto body = msg.subspan(1);
    switch (msg[0]) {
        case simwire::kEnumerate: {
            if (!body.empty()) break;
            simwire::EnumerateReply reply;
            reply.plugged = plugged_;
            if (plugged_) {
                reply.vendorId = kVendorId;
                reply.productId = kProductId;
                reply.revision = kRevision;
                const auto mouse = MouseReportDescriptor();
                const auto vendor = VendorReportDescriptor();
                reply.interfaces.push_back({kMouseInterface, Bytes(mouse.begin(), mouse.end())});
                reply.interfaces.push_back({kVendorInterface, Bytes(vendor.begin(), vendor.end())});
            }
            Queue(c, simwire::EncodeEnumerateReply(reply));
            return;
        }
        case simwire::kOpen: {
            if (body.size() != 1) break;
            const bool known = body[0] == kMouseInterface || body[0] == kVendorInterface;
            if (!plugged_ || !known) {
                Queue(c, simwire::ResultMessage(kErrorDeviceNotConnected));
                return;
            }
            c.interface = body[0];
            c.stale = false;
            Queue(c, simwire::ResultMessage(kErrorSuccess));
            return;
        }
        case simwire::kSetFeature:
            if (body.empty()) break;
            FeatureTransfer(c, body, 0, 0);
            return;
        case simwire::kGetFeature:
            if (body.size() != 3) break;
            FeatureTransfer(c, {}, body[0], simwire::GetU16(body, 1));
            return;
        case simwire::kWriteOutput: {
            if (body.empty()) break;
            std::uint32_t result = Access(c);
            // The report is checked and answered but its LED bits are not kept, and it does not
            // count as a transfer.
            const bool ledReport = body[0] == kKeyboardReportId &&
                                   body.size() == kKeyboardOutputLength &&
                                   c.interface == kVendorInterface;
            if (result == kErrorSuccess && !ledReport) result = kErrorGenFailure;
            Queue(c, simwire::ResultMessage(result));
            return;
        }
        case simwire::kSubscribeInput: {
            if (!body.empty()) break;
            const std::uint32_t result = Access(c);
            Queue(c, simwire::ResultMessage(result));
            if (result == kErrorSuccess) {
                c.role = Role::kInputReader;
                ++readerSubscriptions_;
            }
            return;
        }
        case simwire::kWatch:
            if (!body.empty()) break;
            // Watching needs no open interface and works while unplugged, so a watcher can wait
            // for the mouse to come back.
            Queue(c, simwire::ResultMessage(kErrorSuccess));
            c.role = Role::kWatcher;
            return;
        case simwire::kCtl: {
            const CtlResult r =
                Control(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
            Queue(c, simwire::CtlReply(r.result, r.text));
            return;
        }
        default:
            break;
    }
    c.closing = true;
}

// Carries out one set or get: an empty setReport means a get, and getId and getLength count only
// then. A call refused by Access or made on the mouse interface returns before the counters, so it
// uses up no armed fault. After that point the transfer counts even if it fails.
void Server::Impl::FeatureTransfer(Connection& c, std::span<const std::uint8_t> setReport,
                                   std::uint8_t getId, std::uint16_t getLength) {
    const bool set = !setReport.empty();
    const auto fail = [&](std::uint32_t result) {
        Queue(c, set ? simwire::ResultMessage(result) : FeatureReplyMessage(result, {}));
    };
    if (const std::uint32_t access = Access(c); access != kErrorSuccess) return fail(access);
    // Only the vendor collection has feature reports; the mouse interface never sees them.
    if (c.interface != kVendorInterface) return fail(kErrorGenFailure);

    ++transferCount_;
    std::uint32_t result = kErrorSuccess;
    FeatureAnswer answer;
    const std::uint64_t updatesBefore = firmware_.UpdateCount();
    // An injected failure does not reach the firmware, so memory stays as it was, but the transfer
    // still takes its time and counts towards unplug-after and, for a set, a power cut.
    if (failRemaining_ > 0) {
        --failRemaining_;
        result = failCode_;
    } else if (set) {
        result = firmware_.SetFeature(setReport);
    } else {
        answer = firmware_.GetFeature(getId, getLength);
        result = answer.result;
        if (result == kErrorSuccess && spoilRemaining_ > 0) {
            --spoilRemaining_;
            SpoilAnswer(spoil_, answer.report);
        }
    }
    if (set) {
        LogTransfer(true, setReport[0], setReport, result);
    } else {
        // Logged after spoiling, so the log shows the bytes the host receives; a failed get shows
        // none.
        LogTransfer(false, getId, result == kErrorSuccess ? answer.report : Bytes{}, result);
    }

    const std::size_t wireBytes = set ? setReport.size() : getLength;
    const auto modelled = ControlTransferTime(options_.usbTiming, wireBytes);
    modelledUs_ += static_cast<std::uint64_t>(modelled.count());
    auto delay = modelled;
    if (slowRemaining_ > 0) {
        --slowRemaining_;
        delay += slowExtra_;
    }
    // The answer is fixed before any unplug below, so the transfer that triggers the unplug still
    // reports its own result.
    Reply(c, set ? simwire::ResultMessage(result) : FeatureReplyMessage(result, answer.report),
          delay);

    // The host sends update after an apply: the moment the new settings must be safe.
    if (firmware_.UpdateCount() != updatesBefore) SaveState();
    // Runs after the save above: that save may have written changes the cut takes back, and
    // TakePowerCut then saves the older memory over them.
    if (set && powerCut_) CountPowerCutWrite();
    if (unplugAfter_ && --*unplugAfter_ == 0) {
        unplugAfter_.reset();
        Unplug();
    }
}

// Writes one JSON object a line, flushed each time so a reader of the log sees it at once.
// transferCount_ has already been raised, so seq starts at 1; the file is appended to, so seq
// starts at 1 again with each server.
void Server::Impl::LogTransfer(bool set, std::uint8_t reportId, std::span<const std::uint8_t> data,
                               std::uint32_t result) {
    if (!wireLog_.is_open()) return;
    wireLog_ << "{\"seq\": " << transferCount_ << ", \"op\": \""
             << (set ? "set_feature" : "get_feature") << "\", \"report_id\": " << int{reportId}
             << ", \"data\": \"" << Hex(data) << "\", \"result\": " << result << "}\n";
    wireLog_.flush();
}

void Server::Impl::SendInputReport(std::span<const std::uint8_t> report) {
    const Bytes msg = simwire::Message(simwire::kInputReport, report);
    for (const auto& c : connections_) {
        if (c->role == Role::kInputReader && !c->stale && c->interface == kVendorInterface) {
            Queue(*c, msg);
        }
    }
}

// stale outlasts Plug, which forces the host to open again. A reader gets the notice once, and as
// it may send nothing more it has to connect anew; a watcher gets it at each unplug. Armed counts
// for fail, slow and spoil carry on across the unplug.
void Server::Impl::Unplug() {
    if (!plugged_) return;
    plugged_ = false;
    const Bytes notice = simwire::Message(simwire::kUnplugged);
    for (const auto& c : connections_) {
        const bool reader = c->role == Role::kInputReader && !c->stale;
        if (reader || c->role == Role::kWatcher) Queue(*c, notice);
        if (c->interface) c->stale = true;
    }
}

// Traced for KEEP 2, DROP 3: after the second write keep is 0 and drop 1, so the memory is copied;
// after the third, drop is 0 and that copy comes back, undoing the third. A write that failed
// counts as well.
void Server::Impl::CountPowerCutWrite() {
    PowerCut& cut = *powerCut_;
    if (cut.keep > 0) --cut.keep;
    --cut.drop;
    TakePowerCut();
}

// Also called straight from Control, so KEEP 0 copies the memory before any further write, and
// DROP 0 cuts the power at once.
void Server::Impl::TakePowerCut() {
    PowerCut& cut = *powerCut_;
    if (cut.keep == 0 && !cut.kept) {
        cut.kept = Bytes(firmware_.Memory().begin(), firmware_.Memory().end());
    }
    if (cut.drop > 0) return;
    (void)firmware_.LoadMemory(*cut.kept);
    // cut refers into powerCut_, so it must not be used after this reset.
    powerCut_.reset();
    firmware_.PowerLoss();
    // LoadMemory raised the generation, so this save takes place even when nothing else changed,
    // and before the unplug notice is sent.
    SaveState();
    Unplug();
}

void Server::Impl::Plug() {
    if (plugged_) return;
    plugged_ = true;
    const Bytes notice = simwire::Message(simwire::kPlugged);
    for (const auto& c : connections_) {
        if (c->role == Role::kWatcher) Queue(*c, notice);
    }
}

// Most branches test the name and the argument count together, so a known command with the wrong
// number of arguments ends as unknown at the bottom; help ignores extra words. Arguments are
// checked in full before anything changes.
Server::Impl::CtlResult Server::Impl::Control(std::string_view line) {
    const std::vector<std::string_view> words = SplitWords(line);
    const auto error = [](std::string text) { return CtlResult{kCtlError, std::move(text)}; };
    if (words.empty()) return error("no command (try help)");
    const std::string_view command = words[0];
    const std::span<const std::string_view> args(words.begin() + 1, words.end());
    const auto number = [&](std::size_t i) -> std::optional<std::uint64_t> {
        return i < args.size() ? ParseNumber(args[i]) : std::nullopt;
    };

    if (command == "help") return {kErrorSuccess, kCtlHelp};
    if (command == "dump" && args.empty()) return {kErrorSuccess, Dump()};
    if (command == "plug" && args.empty()) {
        Plug();
        return {kErrorSuccess, ""};
    }
    if (command == "unplug" && args.empty()) {
        Unplug();
        return {kErrorSuccess, ""};
    }
    if (command == "press" && args.size() == 1) {
        const auto slot = number(0);
        if (!slot || *slot >= static_cast<std::uint64_t>(kDeviceButtonSlots)) {
            return error("press: SLOT must be 0..18");
        }
        if (!plugged_) return {kErrorDeviceNotConnected, "the mouse is unplugged"};
        std::string sent;
        // Press may change the memory, such as the active profile, whether or not a reader is
        // there; the text lists the reports it produced, not those received.
        for (const InputReport& report : firmware_.Press(static_cast<int>(*slot))) {
            SendInputReport(report);
            sent += Hex(report) + "\n";
        }
        return {kErrorSuccess, sent.empty() ? "no report\n" : sent};
    }
    if (command == "report" && !args.empty()) {
        const auto report = ParseHex(Join(args));
        if (!report || report->empty() || report->size() > kMaxRawInputReport) {
            return error("report: HEX must be 1..4096 bytes of hex");
        }
        if (!plugged_) return {kErrorDeviceNotConnected, "the mouse is unplugged"};
        SendInputReport(*report);
        return {kErrorSuccess, ""};
    }
    if (command == "fail" && (args.size() == 1 || args.size() == 2)) {
        const auto count = number(0);
        const auto code = args.size() == 2 ? number(1) : std::optional<std::uint64_t>(31);
        // Code 0 means success, so it is refused: an injected failure has no report to return.
        // COUNT 0 is allowed and ends earlier failures.
        if (!count || !code || *code == 0 || *code > 0xFFFFFFFFULL) {
            return error("fail: COUNT [CODE], CODE 1..4294967295");
        }
        failRemaining_ = *count;
        failCode_ = static_cast<std::uint32_t>(*code);
        return {kErrorSuccess, ""};
    }
    if (command == "slow" && args.size() == 2) {
        const auto count = number(0);
        const auto ms = number(1);
        if (!count || !ms || *ms > 600'000) return error("slow: COUNT MS, MS at most 600000");
        slowRemaining_ = *count;
        slowExtra_ = std::chrono::milliseconds(*ms);
        return {kErrorSuccess, ""};
    }
    if (command == "spoil" && (args.size() == 1 || args.size() == 2)) {
        const auto how = ParseSpoil(args[0]);
        const auto count = args.size() == 2 ? number(1) : std::optional<std::uint64_t>(1);
        if (!how || !count) return error("spoil: short|empty|id|echo [COUNT]");
        spoil_ = *how;
        spoilRemaining_ = *count;
        return {kErrorSuccess, ""};
    }
    if (command == "unplug-after" && args.size() == 1) {
        const auto count = number(0);
        if (!count) return error("unplug-after: COUNT");
        // An earlier count is dropped first. COUNT 0 unplugs right here because the countdown
        // tests for 0 only after taking 1 off.
        unplugAfter_.reset();
        if (*count == 0) {
            Unplug();
        } else {
            unplugAfter_ = *count;
        }
        return {kErrorSuccess, ""};
    }
    if (command == "power-cut-after" && (args.size() == 1 || args.size() == 2)) {
        const auto keep = number(0);
        // Without DROP both are equal, so the power goes right after the last kept write and no
        // answered write is lost.
        const auto drop = args.size() == 2 ? number(1) : keep;
        if (!keep || !drop || *drop < *keep) {
            return error("power-cut-after: KEEP [DROP], DROP at least KEEP");
        }
        powerCut_ = PowerCut{*keep, *drop, std::nullopt};
        TakePowerCut();
        return {kErrorSuccess, ""};
    }
    if (command == "read" && args.size() == 2) {
        const auto address = number(0);
        const auto length = number(1);
        // Written as a subtraction so a huge LENGTH or ADDRESS cannot wrap: ADDRESS 65530 leaves 6
        // bytes, so LENGTH 7 is refused.
        if (!address || !length || *length > kMaxCtlRead || *address > kDeviceMemorySize ||
            *length > kDeviceMemorySize - *address) {
            return error("read: ADDRESS LENGTH inside the 64 KiB, LENGTH at most 32768");
        }
        return {kErrorSuccess, Hex(firmware_.Memory().subspan(*address, *length))};
    }
    if (command == "write" && args.size() >= 2) {
        const auto address = number(0);
        const auto data = ParseHex(Join(args.subspan(1)));
        // The address is tested as 64 bits before the cast; 0x100000000 would otherwise become 0
        // and overwrite the start of the memory.
        if (!address || !data || *address > kDeviceMemorySize ||
            !firmware_.PokeMemory(static_cast<std::uint32_t>(*address), *data)) {
            return error("write: ADDRESS HEX inside the 64 KiB");
        }
        return {kErrorSuccess, ""};
    }
    return error("unknown command '" + std::string(line) + "' (try help)");
}

std::string Server::Impl::Dump() const {
    const auto last = firmware_.LastUpdate();
    std::string out = "{\"plugged\": ";
    out += plugged_ ? "true" : "false";
    out += ", \"active_profile\": " + std::to_string(firmware_.ActiveProfile());
    out += ", \"session_open\": ";
    out += firmware_.SessionOpen() ? "true" : "false";
    out += ", \"update_count\": " + std::to_string(firmware_.UpdateCount());
    out += ", \"last_update\": [" + std::to_string(last[0]) + ", " + std::to_string(last[1]) + "]";
    out += ", \"led_preview\": \"" + Hex(firmware_.LedPreview()) + "\"";
    out += ", \"sensor_lift\": " + std::to_string(firmware_.SensorLift());
    out += ", \"transfer_count\": " + std::to_string(transferCount_);
    out += ", \"modelled_transfer_us\": " + std::to_string(modelledUs_);
    // Counted afresh on each dump: readers cut off by an unplug may still be connected but are
    // left out, unlike reader_opens, which only grows.
    std::size_t readers = 0;
    for (const auto& c : connections_) {
        if (c->role == Role::kInputReader && !c->stale) ++readers;
    }
    out += ", \"input_readers\": " + std::to_string(readers);
    out += ", \"reader_opens\": " + std::to_string(readerSubscriptions_);
    out += "}";
    return out;
}

Server::Server(ServerOptions options, std::ostream& diagnostics)
    : impl_(std::make_unique<Impl>(std::move(options), diagnostics)) {}

Server::~Server() = default;

void Server::Run(int stopFd) {
    impl_->Run(stopFd);
}

// Sends the lines one after another over one connection and waits for each answer. A transport
// failure adds a last outcome with false and ends the run, keeping the earlier ones; a command the
// server refuses is an answered outcome with its code, and the next line is still sent.
std::vector<CtlOutcome> SendCtl(const std::string& socketPath,
                                std::span<const std::string> commandLines) {
    std::vector<CtlOutcome> outcomes;
    const auto fail = [&](std::string why) {
        outcomes.push_back({false, 0, std::move(why)});
        return outcomes;
    };
    const UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) return fail(std::string("socket: ") + std::strerror(errno));
    try {
        if (!ConnectTo(fd.Get(), socketPath)) {
            return fail("cannot reach zorsim at " + socketPath + ": " + std::strerror(errno));
        }
    } catch (const std::exception& e) {
        return fail(e.what());
    }

    Bytes buffer(simwire::kMaxMessage);
    for (const std::string& line : commandLines) {
        const Bytes request = simwire::CtlRequest(line);
        if (::send(fd.Get(), request.data(), request.size(), MSG_NOSIGNAL) < 0) {
            return fail(std::string("send: ") + std::strerror(errno));
        }
        pollfd p{fd.Get(), POLLIN, 0};
        if (::poll(&p, 1, kCtlReplyTimeoutMs) <= 0) return fail("zorsim did not answer");
        const ssize_t n = ::recv(fd.Get(), buffer.data(), buffer.size(), 0);
        const auto msg = std::span(buffer).first(n > 0 ? static_cast<std::size_t>(n) : 0);
        if (msg.size() < 5 || msg[0] != simwire::kCtlReply) return fail("bad answer from zorsim");
        // Byte 0 is the type, bytes 1 to 4 the result, and the text starts at byte 5, so a 5-byte
        // message carries an empty text.
        outcomes.push_back(
            {true, simwire::GetU32(msg, 1),
             std::string(reinterpret_cast<const char*>(msg.data()) + 5, msg.size() - 5)});
    }
    return outcomes;
}

}  // namespace zor::sim
