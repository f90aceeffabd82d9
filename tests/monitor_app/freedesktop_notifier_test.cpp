// The notifier against a recording service on a private bus, in this process.
#include "platform/dbus/freedesktop_notifier.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/device_qt/wait_for.h"
#include "tests/monitor_app/notification_service.h"

namespace zor {
namespace {

using namespace std::chrono_literals;

// Notices asked for faster than the service answers end in the newest one, and each replaces
// the bubble the service named for the one before.
TEST(FreedesktopNotifier, NoticesWhileOneIsOnItsWayEndInTheNewest) {
    if (!test::PrivateSessionBus::Installed()) GTEST_SKIP() << "no dbus-daemon here";
    const test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.Running());
    test::RecordingNotifications service(bus.Address());
    ASSERT_TRUE(service.Serving());
    const QString name = QStringLiteral("notifier-under-test");
    {
        FreedesktopNotifier notifier(QStringLiteral("APP"), QString(), [&] {
            return std::optional<QDBusConnection>(
                QDBusConnection::connectToBus(QString::fromStdString(bus.Address()), name));
        });
        notifier.Show("first", "");
        notifier.Show("second", "");
        notifier.Show("third", "b");
        ASSERT_TRUE(test::WaitFor([&] { return service.Calls().size() >= 2; }, 8000ms));
        const auto& calls = service.Calls();
        EXPECT_EQ(calls[0].summary, "first");
        EXPECT_EQ(calls[0].replacesId, 0U);
        EXPECT_EQ(calls[1].summary, "third");
        EXPECT_EQ(calls[1].body, "b");
        EXPECT_EQ(calls[1].replacesId, calls[0].answeredId);
        EXPECT_EQ(calls[0].appName, "APP");

        // The dropped one is not sent late either: the next call is the next notice.
        notifier.Show("fourth", "");
        ASSERT_TRUE(test::WaitFor([&] { return service.Calls().size() >= 3; }, 8000ms));
        EXPECT_EQ(calls[2].summary, "fourth");
    }
    QDBusConnection::disconnectFromBus(name);
}

}  // namespace
}  // namespace zor
