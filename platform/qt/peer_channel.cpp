#include "platform/qt/peer_channel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <vector>

#include "platform/folders.h"
#include "platform/local_socket.h"
#include "platform/qt/peer_frame.h"

namespace zor {

namespace {

Q_LOGGING_CATEGORY(lcPeer, "zor.platform.peer", QtWarningMsg)

using Clock = std::chrono::steady_clock;

// Connecting to a local socket never waits for the peer's event loop, so a live peer is known
// at once; the limit only covers a full accept queue.
constexpr std::chrono::milliseconds kConnectTimeout{500};

static_assert(sizeof(std::uintptr_t) <= sizeof(std::uint64_t) &&
              sizeof(std::intptr_t) <= sizeof(std::int64_t));

std::atomic<std::uint32_t> g_nextSequence{1};

bool PeerIsThisUser(int fd, const PeerUidReader& peerUid) {
    if (fd < 0 || !peerUid) return false;
    const std::optional<uid_t> uid = peerUid(fd);
    return uid.has_value() && *uid == ::getuid();
}

bool WriteFrame(int fd, const PeerFrame& frame) {
    const PeerFrameBytes bytes = EncodePeerFrame(frame);
    return WriteAllOrFail(fd, bytes);
}

// Takes one frame off the front of `buffer`; nullopt (and nothing taken) while it is short.
std::optional<PeerFrameBytes> TakeFrameBytes(std::vector<std::uint8_t>& buffer) {
    if (buffer.size() < kPeerFrameSize) return std::nullopt;
    PeerFrameBytes bytes{};
    std::copy_n(buffer.begin(), kPeerFrameSize, bytes.begin());
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(kPeerFrameSize));
    return bytes;
}

std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

UniqueFd ConnectToPeer(const QString& className, std::chrono::milliseconds timeout,
                       const PeerUidReader& peerUid) {
    const QString path = PeerSocketPath(className);
    if (path.isEmpty()) return {};
    UniqueFd fd = ConnectLocalStream(NativePath(path), timeout);
    if (!fd.Valid()) return {};
    if (!PeerIsThisUser(fd.Get(), peerUid)) {
        qCDebug(lcPeer) << "refusing the listener of" << className << ": another user";
        return {};
    }
    return fd;
}

std::optional<std::int64_t> ReadAnswer(const PeerFrameBytes& bytes, const PeerFrame& request) {
    const std::optional<PeerFrame> frame = DecodePeerFrame(bytes);
    if (!frame || frame->kind != PeerFrameKind::Answer || frame->sequence != request.sequence ||
        frame->message != request.message) {
        return std::nullopt;
    }
    return frame->lParam;
}

// One request, then wait for its answer in a nested event loop so this thread's own listeners
// keep answering (A sends to B, B's handler sends back to A).
std::optional<std::int64_t> Exchange(const QString& className, PeerFrameKind kind,
                                     std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam,
                                     std::chrono::milliseconds timeout,
                                     const PeerUidReader& peerUid) {
    const Clock::time_point deadline = Clock::now() + timeout;
    // A fresh connection per request: the receiver may be inside a handler for an older one.
    const UniqueFd fd = ConnectToPeer(className, std::min(timeout, kConnectTimeout), peerUid);
    if (!fd.Valid()) return std::nullopt;

    const PeerFrame request{kind, g_nextSequence.fetch_add(1), msg, wParam, lParam};
    if (!WriteFrame(fd.Get(), request)) return std::nullopt;

    std::optional<std::int64_t> answer;
    bool done = false;
    std::vector<std::uint8_t> input;
    QEventLoop loop;
    const auto finish = [&] {
        done = true;
        loop.quit();
    };
    // An answer may come in together with the peer hanging up.
    const auto takeAnswer = [&] {
        if (done) return;
        const LocalReadState state = ReadAvailable(fd.Get(), input);
        if (const std::optional<PeerFrameBytes> bytes = TakeFrameBytes(input)) {
            answer = ReadAnswer(*bytes, request);
            if (!answer) qCDebug(lcPeer) << "broken answer from" << className;
            finish();
        } else if (state == LocalReadState::Closed) {
            finish();
        }
    };
    QSocketNotifier readable(fd.Get(), QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &loop, takeAnswer);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, finish);

    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    timer.start(left);
    takeAnswer();
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answer;
}

bool OnApplicationThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && app->thread() == QThread::currentThread();
}

// Posts reuse one connection per receiver: the receiver reads a connection in order, so posted
// messages keep their order as window messages do. Application thread only.
std::map<QString, UniqueFd>& PostConnections() {
    static std::map<QString, UniqueFd> connections;
    return connections;
}

// The receiver never writes on a post connection, so anything readable means it has gone.
int PostConnection(const QString& className, const PeerUidReader& peerUid) {
    auto& connections = PostConnections();
    const auto found = connections.find(className);
    if (found != connections.end()) {
        const int cached = found->second.Get();
        if (QuietAndOpen(cached) && PeerIsThisUser(cached, peerUid)) return cached;
        connections.erase(found);
    }
    UniqueFd fresh = ConnectToPeer(className, kConnectTimeout, peerUid);
    if (!fresh.Valid()) return -1;
    const int fd = fresh.Get();
    connections[className] = std::move(fresh);
    return fd;
}

}  // namespace

// One accepted connection: what it has sent and not yet been served, and whether it has gone.
class PeerChannel::Connection {
public:
    explicit Connection(UniqueFd fd)
        : fd_(std::move(fd)),
          notifier_(std::make_unique<QSocketNotifier>(fd_.Get(), QSocketNotifier::Read).release()) {
    }

    [[nodiscard]] int Fd() const { return fd_.Get(); }
    [[nodiscard]] QSocketNotifier& Notifier() { return *notifier_; }

    std::vector<std::uint8_t> input;
    bool closed = false;
    bool serving = false;

private:
    // A connection may end inside its own notifier's signal; the notifier is unhooked from the
    // descriptor at once (before it is closed) and deleted from the event loop.
    struct LaterDeleter {
        void operator()(QSocketNotifier* notifier) const {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    };

    UniqueFd fd_;
    std::unique_ptr<QSocketNotifier, LaterDeleter> notifier_;
};

std::optional<uid_t> ReadSocketPeerUid(qintptr socketDescriptor) {
    return LocalPeerUid(static_cast<int>(socketDescriptor));
}

QString PeerSocketPath(const QString& className) {
    if (className.isEmpty() || className == QLatin1String(".") ||
        className == QLatin1String("..") || className.contains(QLatin1Char('/')) ||
        className.contains(QChar(0))) {
        return {};
    }
    try {
        const std::filesystem::path path =
            ZorRuntimeFolder() / QFile::encodeName(className).toStdString();
        return QFile::decodeName(QByteArray::fromStdString(path.native()));
    } catch (const std::exception& e) {
        qCDebug(lcPeer) << "no runtime folder:" << e.what();
        return {};
    }
}

PeerChannel::PeerChannel(QString className, QObject* parent)
    : QObject(parent), className_(std::move(className)) {}

PeerChannel::~PeerChannel() {
    StopListening();
}

void PeerChannel::StopListening() {
    listenerNotifier_.reset();
    listener_.Reset();
    struct stat now {};
    if (boundFile_ && ::lstat(socketPath_.c_str(), &now) == 0 &&
        std::pair(now.st_dev, now.st_ino) == *boundFile_) {
        ::unlink(socketPath_.c_str());
    }
    boundFile_.reset();
}

bool PeerChannel::IsListening() const {
    return listener_.Valid();
}

bool PeerChannel::Listen() {
    if (IsListening()) return true;
    const QString path = PeerSocketPath(className_);
    if (path.isEmpty()) return false;
    const std::string native = NativePath(path);
    if (ConnectLocalStream(native, kConnectTimeout).Valid()) return false;
    // Nobody answers: what is there is a leftover of a program that did not end cleanly.
    ::unlink(native.c_str());
    UniqueFd listener = ListenLocalStream(native);
    struct stat bound {};
    if (!listener.Valid() || ::lstat(native.c_str(), &bound) != 0) {
        qCDebug(lcPeer) << "cannot listen on" << path << ":" << qt_error_string(errno);
        return false;
    }
    socketPath_ = native;
    boundFile_ = std::pair(bound.st_dev, bound.st_ino);
    listener_ = std::move(listener);
    listenerNotifier_ = std::make_unique<QSocketNotifier>(listener_.Get(), QSocketNotifier::Read);
    connect(listenerNotifier_.get(), &QSocketNotifier::activated, this,
            &PeerChannel::AcceptPending);
    return true;
}

void PeerChannel::AcceptPending() {
    for (;;) {
        UniqueFd fd = AcceptLocalStream(listener_.Get());
        if (!fd.Valid()) return;
        if (!PeerIsThisUser(fd.Get(), peerUid_)) {
            qCDebug(lcPeer) << className_ << "refused a peer of another user";
            continue;
        }
        const std::uint64_t id = nextConnectionId_++;
        auto connection = std::make_unique<Connection>(std::move(fd));
        connect(&connection->Notifier(), &QSocketNotifier::activated, this,
                [this, id] { Serve(id); });
        connections_.emplace(id, std::move(connection));
    }
}

void PeerChannel::TakeInput(Connection& connection) {
    if (connection.closed) return;
    if (ReadAvailable(connection.Fd(), connection.input) == LocalReadState::Closed) {
        connection.closed = true;
        // Level-triggered: a hung-up socket would wake the loop again and again.
        connection.Notifier().setEnabled(false);
    }
}

void PeerChannel::Drop(std::uint64_t id) {
    connections_.erase(id);
}

void PeerChannel::Serve(std::uint64_t id) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    TakeInput(*found->second);
    // A handler below may run a nested event loop that wakes this connection again: the input is
    // taken in above and the outer call goes on with it.
    if (found->second->serving) return;
    found->second->serving = true;

    // A handler may also end this channel or let the peer go.
    const QPointer<PeerChannel> self(this);
    const auto live = [&]() -> Connection* {
        if (!self) return nullptr;
        const auto again = connections_.find(id);
        return again == connections_.end() ? nullptr : again->second.get();
    };
    for (Connection* connection = live(); connection != nullptr; connection = live()) {
        const std::optional<PeerFrameBytes> bytes = TakeFrameBytes(connection->input);
        if (!bytes) {
            connection->serving = false;
            if (connection->closed) Drop(id);
            return;
        }
        const std::optional<PeerFrame> frame = DecodePeerFrame(*bytes);
        if (!frame || frame->kind == PeerFrameKind::Answer) {
            qCDebug(lcPeer) << className_ << "dropped a malformed frame";
            Drop(id);
            return;
        }
        std::int64_t result = 0;
        switch (frame->kind) {
            case PeerFrameKind::Send:
            case PeerFrameKind::Post: {
                const MessageHandler handler = messageHandler_;
                if (handler) {
                    result = handler(frame->message, static_cast<std::uintptr_t>(frame->wParam),
                                     static_cast<std::intptr_t>(frame->lParam));
                }
                break;
            }
            case PeerFrameKind::Activate: {
                const ActivateHandler handler = activateHandler_;
                if (handler) {
                    handler();
                    result = 1;
                }
                break;
            }
            case PeerFrameKind::Answer:
                break;
        }
        if (frame->kind == PeerFrameKind::Post) continue;
        connection = live();
        if (connection != nullptr && !connection->closed &&
            !WriteFrame(connection->Fd(), PeerFrame{PeerFrameKind::Answer, frame->sequence,
                                                    frame->message, 0, result})) {
            Drop(id);
            return;
        }
    }
}

bool FindPeerWindow(const QString& className, const PeerUidReader& peerUid) {
    return ConnectToPeer(className, kConnectTimeout, peerUid).Valid();
}

std::optional<std::intptr_t> SendPeerMessage(const QString& className, std::uint32_t msg,
                                             std::uintptr_t wParam, std::intptr_t lParam,
                                             std::chrono::milliseconds timeout,
                                             const PeerUidReader& peerUid) {
    const std::optional<std::int64_t> answer =
        Exchange(className, PeerFrameKind::Send, msg, static_cast<std::uint64_t>(wParam),
                 static_cast<std::int64_t>(lParam), timeout, peerUid);
    if (!answer) return std::nullopt;
    return static_cast<std::intptr_t>(*answer);
}

bool PostPeerMessage(const QString& className, std::uint32_t msg, std::uintptr_t wParam,
                     std::intptr_t lParam, const PeerUidReader& peerUid) {
    const PeerFrame frame{PeerFrameKind::Post, g_nextSequence.fetch_add(1), msg,
                          static_cast<std::uint64_t>(wParam), static_cast<std::int64_t>(lParam)};
    if (OnApplicationThread()) {
        const int fd = PostConnection(className, peerUid);
        if (fd < 0) return false;
        if (WriteFrame(fd, frame)) return true;
        // A receiver whose buffer is full has stopped reading; a part of a frame would break
        // the stream, so the connection goes and the next post starts afresh.
        PostConnections().erase(className);
        return false;
    }
    // Elsewhere the connection ends with this call; the kernel keeps the frame for the receiver.
    const UniqueFd fd = ConnectToPeer(className, kConnectTimeout, peerUid);
    return fd.Valid() && WriteFrame(fd.Get(), frame);
}

bool ActivatePeer(const QString& className, std::chrono::milliseconds timeout,
                  const PeerUidReader& peerUid) {
    const std::optional<std::int64_t> answer =
        Exchange(className, PeerFrameKind::Activate, 0, 0, 0, timeout, peerUid);
    return answer.has_value() && *answer != 0;
}

}  // namespace zor
