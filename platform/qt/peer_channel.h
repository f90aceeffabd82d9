#pragma once

#include <sys/types.h>

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/unique_fd.h"

class QSocketNotifier;

namespace zor {

// Tells whose process sits at the other end of a connected local socket; nullopt when unknown.
// Injected so tests can play a peer of another user.
using PeerUidReader = std::function<std::optional<uid_t>(qintptr socketDescriptor)>;

// SO_PEERCRED of the socket.
[[nodiscard]] std::optional<uid_t> ReadSocketPeerUid(qintptr socketDescriptor);

// <runtime folder>/<className>; empty when the runtime folder cannot be made or the name could
// escape it.
[[nodiscard]] QString PeerSocketPath(const QString& className);

inline constexpr std::chrono::milliseconds kPeerSendTimeout{5000};

// A program's main window as a message receiver, found by its class name: listens on the local
// socket PeerSocketPath(className) and hands every request to the handlers in this thread.
// Connections from processes of another user are closed unread.
class PeerChannel : public QObject {
public:
    // Returns the answer of a sent message; the answer of a posted one is dropped.
    using MessageHandler = std::function<std::intptr_t(std::uint32_t msg, std::uintptr_t wParam,
                                                       std::intptr_t lParam)>;
    // Brings the window forward.
    using ActivateHandler = std::function<void()>;

    explicit PeerChannel(QString className, QObject* parent = nullptr);
    ~PeerChannel() override;
    PeerChannel(const PeerChannel&) = delete;
    PeerChannel& operator=(const PeerChannel&) = delete;

    // False when a live peer already answers on the name (or the socket cannot be made); a
    // socket file nobody answers on is a leftover of a dead process and is replaced.
    [[nodiscard]] bool Listen();
    [[nodiscard]] bool IsListening() const;
    [[nodiscard]] const QString& ClassName() const { return className_; }

    void SetMessageHandler(MessageHandler handler) { messageHandler_ = std::move(handler); }
    void SetActivateHandler(ActivateHandler handler) { activateHandler_ = std::move(handler); }
    void SetPeerUidReader(PeerUidReader reader) { peerUid_ = std::move(reader); }

private:
    class Connection;

    void AcceptPending();
    void TakeInput(Connection& connection);
    void Serve(std::uint64_t id);
    void Drop(std::uint64_t id);
    void StopListening();

    QString className_;
    std::string socketPath_;
    UniqueFd listener_;
    std::unique_ptr<QSocketNotifier> listenerNotifier_;
    // The socket file as bound, so a file another process has put there since is left alone.
    std::optional<std::pair<dev_t, ino_t>> boundFile_;
    std::map<std::uint64_t, std::unique_ptr<Connection>> connections_;
    std::uint64_t nextConnectionId_ = 1;
    MessageHandler messageHandler_;
    ActivateHandler activateHandler_;
    PeerUidReader peerUid_ = ReadSocketPeerUid;
};

// The sending side. Calls need a QCoreApplication and a thread Qt knows (the main thread or a
// QThread); a peer must run as this user.

// True when a peer of this user listens on the class name.
[[nodiscard]] bool FindPeerWindow(const QString& className,
                                  const PeerUidReader& peerUid = ReadSocketPeerUid);

// Delivers the message and waits for the handler's answer; meanwhile this thread keeps serving
// its own PeerChannels (user input stays queued), so the receiver may send back to us.
// nullopt when there is no peer or the answer is broken or later than `timeout`.
std::optional<std::intptr_t> SendPeerMessage(const QString& className, std::uint32_t msg,
                                             std::uintptr_t wParam, std::intptr_t lParam,
                                             std::chrono::milliseconds timeout = kPeerSendTimeout,
                                             const PeerUidReader& peerUid = ReadSocketPeerUid);

// Queues the message and returns at once; true when a peer was connected and the frame handed to
// the socket. Posts from the application's thread to one peer arrive in the order posted.
bool PostPeerMessage(const QString& className, std::uint32_t msg, std::uintptr_t wParam,
                     std::intptr_t lParam, const PeerUidReader& peerUid = ReadSocketPeerUid);

// Asks the peer to bring its window forward; true when it did.
bool ActivatePeer(const QString& className, std::chrono::milliseconds timeout = kPeerSendTimeout,
                  const PeerUidReader& peerUid = ReadSocketPeerUid);

}  // namespace zor
