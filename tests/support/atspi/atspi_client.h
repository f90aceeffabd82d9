#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "tests/support/atspi/accessible.h"
#include "tests/support/atspi/wait.h"

namespace zor::test::atspi {

// This test program's accessibility client. libatspi connects once per process, to the bus that
// AT_SPI_BUS_ADDRESS names at that moment, and cannot connect again after it has been shut down:
// one client per process lifetime (any later one is not Connected()). Every Accessible from it
// must be gone before it is.
class AtspiClient {
public:
    // Whether this process has had its client already.
    [[nodiscard]] static bool Used();

    AtspiClient();
    ~AtspiClient();
    AtspiClient(const AtspiClient&) = delete;
    AtspiClient& operator=(const AtspiClient&) = delete;

    [[nodiscard]] bool Connected() const { return connected_; }

    // The registry's root; its children are the applications.
    [[nodiscard]] Accessible Desktop() const;
    [[nodiscard]] std::vector<Accessible> Applications() const;
    // The application named `name` (Qt: the program's applicationName), of process `pid` when
    // given (a program started anew registers while its ended predecessor may still be listed).
    // libatspi's cache is switched off for it, so every read is fresh.
    [[nodiscard]] Accessible FindApplication(std::string_view name,
                                             std::optional<pid_t> pid = std::nullopt) const;
    [[nodiscard]] Accessible WaitForApplication(std::string_view name,
                                                std::optional<pid_t> pid = std::nullopt,
                                                std::chrono::milliseconds limit = kWaitLimit) const;

private:
    bool connected_ = false;
};

}  // namespace zor::test::atspi
