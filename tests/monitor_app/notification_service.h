#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_env.h"

namespace zor::test {

// A D-Bus session bus of its own (dbus-daemon), starting no services of the machine.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    [[nodiscard]] static bool Installed();
    // Whether it accepts connections.
    [[nodiscard]] bool Running() const { return running_; }
    [[nodiscard]] const std::string& Address() const { return address_; }

private:
    TempDir dir_;
    std::string address_;
    std::unique_ptr<ChildProcess> daemon_;
    bool running_ = false;
};

// Stands in for the desktop's notification service on a bus: owns its name and records every
// Notify call, answering each with a fresh id (or the replaced one, as a real service does).
class RecordingNotifications final : public QDBusVirtualObject {
public:
    struct Call {
        QString appName;
        std::uint32_t replacesId = 0;
        QString summary;
        QString body;
        QVariantMap hints;
        std::int32_t expireTimeout = 0;
        std::uint32_t answeredId = 0;
    };

    explicit RecordingNotifications(const std::string& busAddress);
    ~RecordingNotifications() override;
    // Whether it owns org.freedesktop.Notifications on the bus.
    [[nodiscard]] bool Serving() const { return serving_; }
    [[nodiscard]] const std::vector<Call>& Calls() const { return calls_; }
    [[nodiscard]] QDBusConnection& Bus() { return bus_; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    [[nodiscard]] QString introspect(const QString& path) const override;

private:
    QDBusConnection bus_;
    bool serving_ = false;
    std::uint32_t nextId_ = 41;
    std::vector<Call> calls_;
};

}  // namespace zor::test
