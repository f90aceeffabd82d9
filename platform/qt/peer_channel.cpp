#include "platform/qt/peer_channel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <exception>
#include <map>
#include <memory>

#include "platform/folders.h"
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

int Millis(std::chrono::milliseconds duration) {
    return static_cast<int>(
        std::clamp<std::chrono::milliseconds::rep>(duration.count(), 0, INT_MAX));
}

bool PeerIsThisUser(const QLocalSocket& socket, const PeerUidReader& peerUid) {
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0 || !peerUid) return false;
    const std::optional<uid_t> uid = peerUid(fd);
    return uid.has_value() && *uid == ::getuid();
}

bool WriteFrame(QLocalSocket& socket, const PeerFrame& frame) {
    const PeerFrameBytes bytes = EncodePeerFrame(frame);
    const auto size = static_cast<qint64>(bytes.size());
    if (socket.write(reinterpret_cast<const char*>(bytes.data()), size) != size) return false;
    socket.flush();
    return true;
}

std::optional<PeerFrame> ReadFrame(QLocalSocket& socket) {
    PeerFrameBytes bytes{};
    const auto size = static_cast<qint64>(bytes.size());
    if (socket.read(reinterpret_cast<char*>(bytes.data()), size) != size) return std::nullopt;
    return DecodePeerFrame(bytes);
}

std::unique_ptr<QLocalSocket> ConnectToPeer(const QString& className,
                                            std::chrono::milliseconds timeout,
                                            const PeerUidReader& peerUid) {
    const QString path = PeerSocketPath(className);
    if (path.isEmpty()) return nullptr;
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path);
    if (socket->state() != QLocalSocket::ConnectedState &&
        !socket->waitForConnected(Millis(timeout))) {
        return nullptr;
    }
    if (!PeerIsThisUser(*socket, peerUid)) {
        qCDebug(lcPeer) << "refusing the listener of" << className << ": another user";
        socket->abort();
        return nullptr;
    }
    return socket;
}

std::optional<std::int64_t> ReadAnswer(QLocalSocket& socket, const PeerFrame& request) {
    const std::optional<PeerFrame> frame = ReadFrame(socket);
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
    const std::unique_ptr<QLocalSocket> socket =
        ConnectToPeer(className, std::min(timeout, kConnectTimeout), peerUid);
    if (!socket) return std::nullopt;

    const PeerFrame request{kind, g_nextSequence.fetch_add(1), msg, wParam, lParam};
    if (!WriteFrame(*socket, request)) return std::nullopt;

    std::optional<std::int64_t> answer;
    bool done = false;
    QEventLoop loop;
    const auto finish = [&] {
        done = true;
        loop.quit();
    };
    const auto takeAnswer = [&] {
        if (done || socket->bytesAvailable() < static_cast<qint64>(kPeerFrameSize)) return;
        answer = ReadAnswer(*socket, request);
        if (!answer) qCDebug(lcPeer) << "broken answer from" << className;
        finish();
    };
    QObject::connect(socket.get(), &QLocalSocket::readyRead, &loop, takeAnswer);
    // An answer may come in together with the peer hanging up.
    const auto hangUp = [&] {
        takeAnswer();
        finish();
    };
    QObject::connect(socket.get(), &QLocalSocket::disconnected, &loop, hangUp);
    QObject::connect(socket.get(), &QLocalSocket::errorOccurred, &loop, hangUp);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, finish);

    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    timer.start(left);
    takeAnswer();
    if (!done && socket->state() == QLocalSocket::ConnectedState) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return answer;
}

bool OnApplicationThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && app->thread() == QThread::currentThread();
}

// The receiver never writes on a post connection, so anything readable means it has gone.
bool StillOpen(const QLocalSocket& socket) {
    if (socket.state() != QLocalSocket::ConnectedState || socket.bytesAvailable() > 0) {
        return false;
    }
    char byte = 0;
    const ssize_t got =
        ::recv(static_cast<int>(socket.socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

// Posts reuse one connection per receiver: the receiver reads a connection in order, so posted
// messages keep their order as window messages do. Application thread only; the sockets are
// children of the application.
std::map<QString, QPointer<QLocalSocket>>& PostConnections() {
    static std::map<QString, QPointer<QLocalSocket>> connections;
    return connections;
}

QLocalSocket* PostConnection(const QString& className, const PeerUidReader& peerUid) {
    auto& connections = PostConnections();
    const auto found = connections.find(className);
    if (found != connections.end()) {
        QLocalSocket* cached = found->second.data();
        if (cached != nullptr && StillOpen(*cached) && PeerIsThisUser(*cached, peerUid)) {
            return cached;
        }
        if (cached != nullptr) {
            cached->abort();
            cached->deleteLater();
        }
        connections.erase(found);
    }
    std::unique_ptr<QLocalSocket> fresh = ConnectToPeer(className, kConnectTimeout, peerUid);
    if (!fresh) return nullptr;
    QLocalSocket* socket = fresh.release();
    socket->setParent(QCoreApplication::instance());
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connections[className] = socket;
    return socket;
}

}  // namespace

std::optional<uid_t> ReadSocketPeerUid(qintptr socketDescriptor) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials,
                     &size) != 0 ||
        size != sizeof(credentials)) {
        return std::nullopt;
    }
    return credentials.uid;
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

PeerChannel::~PeerChannel() = default;

bool PeerChannel::IsListening() const {
    return server_ != nullptr && server_->isListening();
}

bool PeerChannel::Listen() {
    if (IsListening()) return true;
    const QString path = PeerSocketPath(className_);
    if (path.isEmpty()) return false;
    {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.state() == QLocalSocket::ConnectedState ||
            probe.waitForConnected(Millis(kConnectTimeout))) {
            return false;
        }
    }
    QLocalServer::removeServer(path);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        qCDebug(lcPeer) << "cannot listen on" << path << ":" << server->errorString();
        return false;
    }
    server_ = server.release();
    server_->setParent(this);
    connect(server_, &QLocalServer::newConnection, this, &PeerChannel::AcceptPending);
    return true;
}

void PeerChannel::AcceptPending() {
    while (server_->hasPendingConnections()) {
        QLocalSocket* connection = server_->nextPendingConnection();
        if (!PeerIsThisUser(*connection, peerUid_)) {
            qCDebug(lcPeer) << className_ << "refused a peer of another user";
            connection->abort();
            connection->deleteLater();
            continue;
        }
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        connect(connection, &QLocalSocket::readyRead, this,
                [this, connection] { Serve(connection); });
    }
}

void PeerChannel::Serve(QLocalSocket* connection) {
    // A handler may run a nested event loop in which the peer leaves or this channel goes away.
    const QPointer<QLocalSocket> socket(connection);
    const QPointer<PeerChannel> self(this);
    while (self && socket && socket->bytesAvailable() >= static_cast<qint64>(kPeerFrameSize)) {
        const std::optional<PeerFrame> frame = ReadFrame(*socket);
        if (!frame || frame->kind == PeerFrameKind::Answer) {
            qCDebug(lcPeer) << className_ << "dropped a malformed frame";
            socket->abort();
            socket->deleteLater();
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
        if (socket && socket->state() == QLocalSocket::ConnectedState) {
            WriteFrame(*socket, PeerFrame{PeerFrameKind::Answer, frame->sequence, frame->message, 0,
                                          result});
        }
    }
}

bool FindPeerWindow(const QString& className, const PeerUidReader& peerUid) {
    return ConnectToPeer(className, kConnectTimeout, peerUid) != nullptr;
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
        QLocalSocket* socket = PostConnection(className, peerUid);
        return socket != nullptr && WriteFrame(*socket, frame);
    }
    // Elsewhere the socket dies with this call, so the frame must reach the kernel first.
    const std::unique_ptr<QLocalSocket> socket = ConnectToPeer(className, kConnectTimeout, peerUid);
    if (!socket || !WriteFrame(*socket, frame)) return false;
    if (socket->bytesToWrite() > 0 && !socket->waitForBytesWritten(Millis(kConnectTimeout))) {
        return false;
    }
    socket->disconnectFromServer();
    return true;
}

bool ActivatePeer(const QString& className, std::chrono::milliseconds timeout,
                  const PeerUidReader& peerUid) {
    const std::optional<std::int64_t> answer =
        Exchange(className, PeerFrameKind::Activate, 0, 0, 0, timeout, peerUid);
    return answer.has_value() && *answer != 0;
}

}  // namespace zor
