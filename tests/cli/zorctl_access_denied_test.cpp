// zorctl's device commands in this process, over a transport whose mouse may not be opened.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "cli/device_commands.h"
#include "cli/exit_codes.h"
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
        bool apply;   // else select-profile 1
        bool listed;  // the mouse's collection is there (and refuses to open)
        int exitCode;
    };
    const Case cases[] = {
        {true, true, kExitAccessDenied},
        {false, true, kExitAccessDenied},
        {true, false, kExitUsage},        // no mouse at all
        {false, false, kExitNotWritten},  // not reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.apply ? "apply" : "select-profile") +
                     (c.listed ? ", refused" : ", absent"));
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
        const int code =
            c.apply ? ApplyProfiles(false, {}, makeBackend) : RunSelectProfile({"1"}, makeBackend);
        EXPECT_EQ(code, c.exitCode);
        EXPECT_EQ(errors.Text().find(kToldText) != std::string::npos, c.listed) << errors.Text();
    }
}

}  // namespace
}  // namespace zor::test
