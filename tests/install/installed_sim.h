#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace zor::test {

// An installed program folder whose config.ini sends the programs to a zorsim started from that
// folder on its own socket; the shipped config.ini is put back when this ends.
class InstalledSim {
public:
    InstalledSim(std::filesystem::path programFolder, std::filesystem::path socket);
    ~InstalledSim();
    InstalledSim(const InstalledSim&) = delete;
    InstalledSim& operator=(const InstalledSim&) = delete;

    // Empty once zorsim listens where the installed config.ini says, else why not.
    [[nodiscard]] std::string Start();
    // zorsim's exit code (0 when it ended cleanly on SIGTERM); -1 when it never ran.
    [[nodiscard]] int Stop();

private:
    std::filesystem::path config_;
    std::filesystem::path socket_;
    std::vector<std::uint8_t> shipped_;
    std::unique_ptr<ChildProcess> sim_;
};

// True once `path` exists, false when it did not appear within the start limit.
[[nodiscard]] bool WaitForPath(const std::filesystem::path& path);

}  // namespace zor::test
