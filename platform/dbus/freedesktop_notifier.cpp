#include "platform/dbus/freedesktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>
#include <QVariantMap>
#include <exception>

namespace zor {

namespace {

Q_LOGGING_CATEGORY(lcNotices, "zor.notices", QtWarningMsg)

// A service that hangs must not hold the next notice for long.
constexpr int kCallTimeoutMs = 5000;
constexpr uchar kLowUrgency = 0;

}  // namespace

FreedesktopNotifier::FreedesktopNotifier(QString appName, QString iconName, BusOpener openBus)
    : appName_(std::move(appName)), iconName_(std::move(iconName)), openBus_(std::move(openBus)) {}

FreedesktopNotifier::~FreedesktopNotifier() = default;

std::optional<QDBusConnection> FreedesktopNotifier::SessionBus() {
    // Asking Qt for the session bus without an address would let libdbus start one through
    // X11 autolaunch: only a bus this session already has is used.
    QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QString socket = runtime + QStringLiteral("/bus");
        if (runtime.isEmpty() || !QFileInfo(socket).exists()) return std::nullopt;
        address = QStringLiteral("unix:path=") + socket;
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("zor-notices"));
        if (!bus.isConnected()) return std::nullopt;
        return bus;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    return bus;
}

void FreedesktopNotifier::Show(const std::string& summary, const std::string& body) {
    if (!opened_) {
        opened_ = true;
        bus_ = openBus_ ? openBus_() : std::nullopt;
        if (!bus_) qCDebug(lcNotices) << "no session bus: notices are not shown";
    }
    if (!bus_) return;
    const QString summaryText = QString::fromStdString(summary);
    const QString bodyText = QString::fromStdString(body);
    if (inFlight_) {
        // Sent once the service has told the id of the bubble it replaces.
        waiting_.emplace(summaryText, bodyText);
        return;
    }
    Send(summaryText, bodyText);
}

void FreedesktopNotifier::Send(const QString& summary, const QString& body) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kNotificationsService), QString::fromLatin1(kNotificationsPath),
        QString::fromLatin1(kNotificationsInterface), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(kLowUrgency)},
                            {QStringLiteral("transient"), true}};
    call << appName_ << QVariant::fromValue(static_cast<uint>(shownId_)) << iconName_ << summary
         << body << QStringList{} << hints << QVariant::fromValue(kNoticeExpireMs);
    inFlight_ = std::make_unique<QDBusPendingCallWatcher>(bus_->asyncCall(call, kCallTimeoutMs));
    QObject::connect(inFlight_.get(), &QDBusPendingCallWatcher::finished, inFlight_.get(),
                     [this](QDBusPendingCallWatcher* watcher) {
                         // Called from the event loop: nothing may escape into it.
                         try {
                             Answered(*watcher);
                         } catch (const std::exception& error) {
                             qCDebug(lcNotices) << "a notice's answer failed:" << error.what();
                         }
                     });
}

void FreedesktopNotifier::Answered(QDBusPendingCallWatcher& watcher) {
    // Deleted once its signal has returned.
    inFlight_.release()->deleteLater();
    const QDBusPendingReply<uint> reply = watcher;
    if (reply.isError()) {
        // No service (or it went away): the next notice starts a new bubble.
        shownId_ = 0;
        if (!failureLogged_) {
            failureLogged_ = true;
            qCDebug(lcNotices) << "the notification service did not take a notice:"
                               << reply.error().name() << reply.error().message();
        }
    } else {
        shownId_ = reply.value();
    }
    if (waiting_) {
        const auto [summary, body] = *std::exchange(waiting_, std::nullopt);
        Send(summary, body);
    }
}

}  // namespace zor
