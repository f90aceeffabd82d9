/*
 * Opens a private libdbus connection, registers it with the bus and makes blocking calls on it. A
 * failed open or registration leaves the connection null, and the other methods check for that
 * before they use it. ScopedError and Message free the libdbus objects on each return path.
 */
#include "tests/support/atspi/session_bus.h"

#include <dbus/dbus.h>

#include <memory>

namespace zor::test::atspi {

namespace {

constexpr int kCallTimeoutMs = 5000;

// Frees a DBusError's message with the object.
struct ScopedError {
    ScopedError() { dbus_error_init(&error); }
    ~ScopedError() { dbus_error_free(&error); }
    ScopedError(const ScopedError&) = delete;
    ScopedError& operator=(const ScopedError&) = delete;
    // The message is null while no error is set, so it is read only after the check.
    [[nodiscard]] std::string Text() const {
        return dbus_error_is_set(&error) ? std::string(error.message) : "no reply";
    }
    DBusError error;
};

struct MessageUnref {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

}  // namespace

BusConnection::BusConnection(const std::string& address, std::string& error) {
    ScopedError failure;
    connection_ = dbus_connection_open_private(address.c_str(), &failure.error);
    if (connection_ == nullptr) {
        error = failure.Text();
        return;
    }
    // Keeps libdbus from ending the test program when the bus goes away.
    dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    if (!dbus_bus_register(connection_, &failure.error)) {
        error = failure.Text();
        // A private connection has to be closed before its last reference is dropped.
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
        connection_ = nullptr;
    }
}

BusConnection::~BusConnection() {
    if (connection_ == nullptr) return;
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
}

bool BusConnection::HasOwner(const std::string& name) const {
    ScopedError failure;
    // An error counts as "no owner"; its text is dropped.
    return connection_ != nullptr &&
           dbus_bus_name_has_owner(connection_, name.c_str(), &failure.error) == TRUE;
}

std::string BusConnection::AccessibilityBusAddress(std::string& error) const {
    if (connection_ == nullptr) return {};
    const Message call(dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                                    "GetAddress"));
    ScopedError failure;
    const Message reply(dbus_connection_send_with_reply_and_block(connection_, call.get(),
                                                                  kCallTimeoutMs, &failure.error));
    const char* address = nullptr;
    if (!reply || !dbus_message_get_args(reply.get(), &failure.error, DBUS_TYPE_STRING, &address,
                                         DBUS_TYPE_INVALID)) {
        error = failure.Text();
        return {};
    }
    // `address` points into the reply, so the returned string copies it before `reply` is freed.
    return address;
}

}  // namespace zor::test::atspi
