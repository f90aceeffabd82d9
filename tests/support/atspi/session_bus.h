#pragma once

#include <string>

struct DBusConnection;

namespace zor::test::atspi {

// A private connection to a D-Bus bus (libdbus), closed with the object.
class BusConnection {
public:
    // Check Connected(); `error` tells why not.
    BusConnection(const std::string& address, std::string& error);
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    [[nodiscard]] bool Connected() const { return connection_ != nullptr; }
    // Whether some connection owns `name` (never starts a service for it).
    [[nodiscard]] bool HasOwner(const std::string& name) const;
    // org.a11y.Bus.GetAddress; empty on failure, with `error` set.
    [[nodiscard]] std::string AccessibilityBusAddress(std::string& error) const;

private:
    DBusConnection* connection_ = nullptr;
};

}  // namespace zor::test::atspi
