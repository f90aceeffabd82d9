#pragma once

#include <QDBusConnection>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/desktop_notifier.h"

class QDBusPendingCallWatcher;

namespace zor {

inline constexpr const char* kNotificationsService = "org.freedesktop.Notifications";
inline constexpr const char* kNotificationsPath = "/org/freedesktop/Notifications";
inline constexpr const char* kNotificationsInterface = "org.freedesktop.Notifications";
// Long enough to read a word and a number, short enough not to linger over a game.
inline constexpr std::int32_t kNoticeExpireMs = 2000;

// The desktop's notification service on the session bus: one bubble, updated in place, low
// urgency. Every call is asynchronous; a notice asked for while one is on its way waits and only
// the newest is sent, with the id the service returned, so that it replaces the bubble. Without a
// bus or a service the notices are dropped.
class FreedesktopNotifier final : public IDesktopNotifier {
public:
    // The connection, made at the first notice; nullopt when there is no session bus.
    using BusOpener = std::function<std::optional<QDBusConnection>()>;

    FreedesktopNotifier(QString appName, QString iconName, BusOpener openBus = SessionBus);
    ~FreedesktopNotifier() override;
    FreedesktopNotifier(const FreedesktopNotifier&) = delete;
    FreedesktopNotifier& operator=(const FreedesktopNotifier&) = delete;

    void Show(const std::string& summary, const std::string& body) override;

    // The user's session bus, when this session has one; never starts one.
    [[nodiscard]] static std::optional<QDBusConnection> SessionBus();

private:
    void Send(const QString& summary, const QString& body);
    void Answered(QDBusPendingCallWatcher& watcher);

    QString appName_;
    QString iconName_;
    BusOpener openBus_;
    bool opened_ = false;
    std::optional<QDBusConnection> bus_;
    // The bubble on screen (0: none yet, or the service went away).
    std::uint32_t shownId_ = 0;
    std::unique_ptr<QDBusPendingCallWatcher> inFlight_;
    std::optional<std::pair<QString, QString>> waiting_;
    bool failureLogged_ = false;
};

}  // namespace zor
