// zorctl's device commands in this process, over a transport whose mouse may not be opened.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "cli/device_commands.h"
#include "cli/exit_codes.h"
#include "cli/verify_command.h"
#include "tests/device/fake_hid_backend.h"
#include "tests/support/temp_env.h"

namespace zor::test {
namespace {

// What the commands write to standard error while it lives.
class CapturedErrors {
public:
    CapturedErrors() : previous_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CapturedErrors() { std::cerr.rdbuf(previous_); }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;
    [[nodiscard]] std::string Text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* previous_;
};

constexpr const char* kToldText =
    "THIS USER MAY NOT OPEN THE MOUSE AT /dev/hidraw3. INSTALL THE UDEV RULE 70-zor.rules AND "
    "PLUG THE MOUSE IN AGAIN.";

TEST(ZorctlAccessDenied, IsToldWithTheNodeAndTheFixAndItsOwnExitCode) {
    struct Case {
        std::string command;  // apply, select-profile (of PROFILE2) or verify
        bool listed;          // the mouse's collection is there (and refuses to open)
        int exitCode;
    };
    const Case cases[] = {
        {"apply", true, kExitAccessDenied},
        {"select-profile", true, kExitAccessDenied},
        {"verify", true, kExitAccessDenied},
        {"apply", false, kExitUsage},                // no mouse at all
        {"select-profile", false, kExitNotWritten},  // not reached
        {"verify", false, kExitUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + (c.listed ? ", refused" : ", absent"));
        const TempHome home;
        const HidBackendMaker makeBackend = [&c](const IniFile&) {
            auto backend = std::make_unique<FakeHidBackend>();
            if (c.listed) {
                backend->collections.push_back(VendorCollection("/dev/hidraw3#col02"));
                backend->collections[0].openError = kErrorAccessDenied;
            }
            return backend;
        };
        const CapturedErrors errors;
        const int code = c.command == "apply"            ? ApplyProfiles(false, {}, makeBackend)
                         : c.command == "select-profile" ? RunSelectProfile({"1"}, makeBackend)
                                                         : RunVerify({}, makeBackend);
        EXPECT_EQ(code, c.exitCode);
        EXPECT_EQ(errors.Text().find(kToldText) != std::string::npos, c.listed) << errors.Text();
    }
}

}  // namespace
}  // namespace zor::test
