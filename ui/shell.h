#pragma once

#include <filesystem>
#include <string>

namespace zor {

// Starting programs and opening addresses for the user; tests record the requests.
class IShell {
public:
    virtual ~IShell() = default;
    // Starts `program` detached with `workingFolder` as its working folder; false when it could
    // not be started.
    virtual bool StartProgram(const std::filesystem::path& program,
                              const std::filesystem::path& workingFolder) = 0;
    // Opens a document or web address with the desktop's handler.
    virtual bool OpenAddress(const std::string& address) = 0;
};

// The desktop's shell: posix_spawn and QDesktopServices.
class QtShell final : public IShell {
public:
    bool StartProgram(const std::filesystem::path& program,
                      const std::filesystem::path& workingFolder) override;
    bool OpenAddress(const std::string& address) override;
};

}  // namespace zor
