/*
 * Runs a dbus-daemon as a child process and puts a notification service on it that notes what it
 * is sent. PrivateSessionBus starts the daemon, waits for its socket and proves with a probe
 * connection that it answers; its address then goes to RecordingNotifications, which claims the
 * service name there. Incoming messages reach handleMessage through Qt's virtual object dispatch,
 * so the thread that built the service has to run its event loop for calls to be recorded. Setup
 * failures are not thrown: they show as false from Running() and Serving(), to be asked before
 * use.
 */
#include "tests/monitor_app/notification_service.h"

#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>
#include <array>
#include <filesystem>

#include "platform/dbus/freedesktop_notifier.h"
#include "tests/support/session_bus_daemon.h"

namespace zor::test {

namespace {

namespace fs = std::filesystem;
constexpr int kBusStartMs = 20000;
constexpr const char* kDaemon = "dbus-daemon";

// Looks in fixed folders, not in PATH, and takes the first hit; an empty path means none was
// found, which Installed() reports as false.
[[nodiscard]] fs::path DaemonPath() {
    for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"}) {
        const fs::path candidate = fs::path(folder) / kDaemon;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace

bool PrivateSessionBus::Installed() {
    return !DaemonPath().empty();
}

PrivateSessionBus::PrivateSessionBus() {
    const SessionBusDaemon bus = PrepareSessionBus(DaemonPath(), dir_.Path(), "bus");
    address_ = bus.address;
    daemon_ = std::make_unique<ChildProcess>(bus.args);
    // The socket appears once the daemon listens; a connection then proves it answers.
    QElapsedTimer clock;
    clock.start();
    // A daemon that exits early ends the wait at once instead of using up the 20 seconds.
    while (!fs::exists(bus.socket) && daemon_->Alive() && clock.elapsed() < kBusStartMs) {
        QThread::msleep(5);
    }
    if (!fs::exists(bus.socket)) return;
    const QString name = QStringLiteral("probe");
    {
        // The inner scope drops this reference before the disconnect below, since Qt keeps a
        // connection open while a QDBusConnection object still refers to it.
        const QDBusConnection probe =
            QDBusConnection::connectToBus(QString::fromStdString(address_), name);
        running_ = probe.isConnected();
    }
    QDBusConnection::disconnectFromBus(name);
}

RecordingNotifications::RecordingNotifications(const std::string& busAddress)
    : bus_(QDBusConnection::connectToBus(QString::fromStdString(busAddress),
                                         QStringLiteral("notification-service"))) {
    if (!bus_.isConnected()) return;
    // The object goes up before the name, so whoever sees the name owned also finds the object
    // behind it.
    serving_ = bus_.registerVirtualObject(QString::fromLatin1(kNotificationsPath), this) &&
               bus_.registerService(QString::fromLatin1(kNotificationsService));
}

RecordingNotifications::~RecordingNotifications() {
    bus_.unregisterService(QString::fromLatin1(kNotificationsService));
    bus_.unregisterObject(QString::fromLatin1(kNotificationsPath));
    QDBusConnection::disconnectFromBus(bus_.name());
}

bool RecordingNotifications::handleMessage(const QDBusMessage& message,
                                           const QDBusConnection& connection) {
    constexpr qsizetype kNotifyArguments = 8;
    const QList<QVariant> args = message.arguments();
    if (message.interface() != QString::fromLatin1(kNotificationsInterface) ||
        message.member() != QStringLiteral("Notify") || args.size() != kNotifyArguments ||
        message.signature() != QStringLiteral("susssasa{sv}i")) {
        // The error reply is already sent here, so true is returned to keep Qt from answering a
        // second time.
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        return true;
    }
    Call call;
    call.appName = args[0].toString();
    call.replacesId = args[1].toUInt();
    call.summary = args[3].toString();
    call.body = args[4].toString();
    call.hints = qdbus_cast<QVariantMap>(args[6]);
    call.expireTimeout = args[7].toInt();
    // A call with replacesId 0 gets 41, the next such call 42; one that replaces 41 is answered 41
    // and uses up no number.
    call.answeredId = call.replacesId != 0 ? call.replacesId : nextId_++;
    calls_.push_back(call);
    connection.send(message.createReply(QVariant::fromValue(call.answeredId)));
    return true;
}

QString RecordingNotifications::introspect(const QString& /*path*/) const {
    return QStringLiteral(
        "<interface name=\"org.freedesktop.Notifications\">"
        "<method name=\"Notify\"><arg type=\"s\" direction=\"in\"/><arg type=\"u\" "
        "direction=\"in\"/><arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
        "<arg type=\"s\" direction=\"in\"/><arg type=\"as\" direction=\"in\"/><arg "
        "type=\"a{sv}\" direction=\"in\"/><arg type=\"i\" direction=\"in\"/><arg type=\"u\" "
        "direction=\"out\"/></method></interface>");
}

}  // namespace zor::test
