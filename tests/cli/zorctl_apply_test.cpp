// zorctl's device commands against the real zorsim, each test in its own HOME and socket.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "device/device_commands.h"
#include "device/device_encoders.h"
#include "tests/cli/run_zorctl.h"
#include "tests/cli/stored_profile.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_env.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// The raw text of a top-level field of zorsim's dump: a number, true/false, [..] or a string
// without its quotes.
std::string JsonField(const std::string& json, const std::string& key) {
    auto at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return {};
    at = json.find_first_not_of(' ', at + key.size() + 3);
    if (json[at] == '"') return json.substr(at + 1, json.find('"', at + 1) - at - 1);
    const auto end = json[at] == '[' ? json.find(']', at) + 1 : json.find_first_of(",}", at);
    std::string field = json.substr(at, end - at);
    field.erase(std::remove(field.begin(), field.end(), ' '), field.end());
    return field;
}

class ZorctlApply : public ::testing::Test {
protected:
    ZorctlApply()
        : socket_((home_.RuntimeDir() / "zorsim.sock").string()),
          simSocket_("ZOR_SIM_SOCKET", socket_),
          backend_("ZOR_HID_BACKEND", "sim") {
        EXPECT_TRUE(sim_.Started());
        for (int i = 0; i < 200 && !fs::exists(socket_); ++i) std::this_thread::sleep_for(10ms);
    }
    ~ZorctlApply() override { sim_.Stop(); }

    RunResult Ctl(const std::string& command) const {
        const std::string cmd =
            std::string(ZOR_ZORSIM_PATH) + " ctl --socket " + socket_ + " " + command + " 2>&1";
        RunResult result;
        FILE* pipe = ::popen(cmd.c_str(), "r");
        std::array<char, 65536> buf{};
        std::size_t n = 0;
        while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0)
            result.output.append(buf.data(), n);
        result.exitCode = WEXITSTATUS(::pclose(pipe));
        return result;
    }
    Bytes Memory() const { return FromHex(JsonField(Ctl("dump").output, "memory")); }

    TempHome home_;
    std::string socket_;
    ScopedEnv simSocket_;
    ScopedEnv backend_;
    ChildProcess sim_{{ZOR_ZORSIM_PATH, "--socket", socket_}};
};

TEST_F(ZorctlApply, WritesAllFiveProfilesAsTheMouseExpectsThem) {
    const RunResult r = RunZorctl("apply --restore-defaults");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Bytes memory = Memory();
    ASSERT_EQ(memory.size(), 65536U);
    for (int p = 0; p < kProfileCount; ++p) {
        auto profile = StoredProfile(p);
        const std::uint32_t page = ProfilePageAddress(p);
        ApplyDeviceButtonOrder(*profile);
        profile->ConfigInfo.ButtonCount = kDeviceButtonSlots;
        const ButtonBlock buttons = EncodeButtonBlock(*profile);
        const LedBlock led = EncodeLedBlock(profile->ConfigInfo.LEDConfig);
        EXPECT_EQ(Bytes(memory.begin() + page + kOffsetButtonBlock,
                        memory.begin() + page + kOffsetButtonBlock + kButtonBlockSize),
                  Bytes(buttons.begin(), buttons.end()))
            << p;
        EXPECT_EQ(Bytes(memory.begin() + page + kOffsetLedBlock,
                        memory.begin() + page + kOffsetLedBlock + kLedBlockSize),
                  Bytes(led.begin(), led.end()))
            << p;
        EXPECT_EQ(memory[page + kOffsetPerformanceBlock], 5) << p;
        EXPECT_EQ(memory[kAddrReportRateBase + static_cast<std::uint32_t>(p)], 2) << p;  // 500 Hz
    }
    EXPECT_EQ(memory[kAddrActiveProfile], 2);
    const std::string dump = Ctl("dump").output;
    EXPECT_EQ(JsonField(dump, "session_open"), "false");
    EXPECT_EQ(JsonField(dump, "last_update"), "[1,0]");
    // session 2, time stamp 1, two reads 8, five profiles 20, active profile 1, update 1
    EXPECT_EQ(JsonField(dump, "transfer_count"), "33");
}

TEST_F(ZorctlApply, WithoutAMouseItSaysSoAndExits2) {
    ASSERT_EQ(Ctl("unplug").exitCode, 0);
    const RunResult r = RunZorctl("apply");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("PLEASE CONNECT YOUR MOUSE DEVICE BEFORE APPLY NEW SETTINGS!"),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(fs::exists(home_.ConfigHome() / "zor" / "registry" / "HKEY_CURRENT_USER" /
                           "software" / "software" / "vivozururi" / "QELProfile3.pfd.REG_BINARY"));
}

TEST_F(ZorctlApply, FaultsDuringTheApplyAreReported) {
    for (const char* fault : {"fail 1", "unplug-after 12"}) {
        ASSERT_EQ(Ctl("plug").exitCode, 0);
        ASSERT_EQ(Ctl(fault).exitCode, 0) << fault;
        const RunResult r = RunZorctl("apply --all");
        EXPECT_EQ(r.exitCode, 3) << fault << "\n" << r.output;
        EXPECT_NE(r.output.find("not fully written"), std::string::npos) << r.output;
    }
}

// An edit of a profile that is not the current one reaches the mouse, and the current level is
// written as the level radio writes it, not replaced by the mouse's.
TEST_F(ZorctlApply, EditsWithApplyReachTheMouse) {
    struct Row {
        const char* command;
        int slot;
        std::uint16_t offset;
        std::function<Bytes(const TMouseProfileInfo&)> block;
    };
    const Row rows[] = {
        {"set --profile 0 --apply color 123456", 0, kOffsetLedBlock,
         [](const TMouseProfileInfo& p) {
             const LedBlock led = EncodeLedBlock(p.ConfigInfo.LEDConfig);
             return Bytes(led.begin(), led.end());
         }},
        {"set --apply dpi-level 4", 2, kOffsetPerformanceBlock,
         [](const TMouseProfileInfo& p) {
             const PerformanceBlock block = EncodePerformanceBlock(p);
             return Bytes(block.begin(), block.end());
         }},
        {"button --apply 3 copy", 2, kOffsetButtonBlock,
         [](const TMouseProfileInfo& p) {
             auto sent = std::make_unique<TMouseProfileInfo>(p);
             ApplyDeviceButtonOrder(*sent);
             sent->ConfigInfo.ButtonCount = kDeviceButtonSlots;
             const ButtonBlock block = EncodeButtonBlock(*sent);
             return Bytes(block.begin(), block.end());
         }},
    };
    for (const Row& row : rows) {
        const RunResult r = RunZorctl(row.command);
        ASSERT_EQ(r.exitCode, 0) << row.command << "\n" << r.output;
        const Bytes expected = row.block(*StoredProfile(row.slot));
        const Bytes memory = Memory();
        ASSERT_EQ(memory.size(), 65536U);
        const std::uint32_t at = ProfilePageAddress(row.slot) + row.offset;
        EXPECT_EQ(Bytes(memory.begin() + at, memory.begin() + at + expected.size()), expected)
            << row.command;
    }
    EXPECT_EQ(StoredProfile(0)->ConfigInfo.LEDConfig.B, 0x56);
    EXPECT_EQ(StoredProfile(2)->ConfigInfo.CurrentCPIIndex, 3);
    EXPECT_EQ(StoredProfile(2)->ConfigInfo.ButtonFuncInfo[2].MenuItemId, 802);  // COPY
}

TEST_F(ZorctlApply, SelectProfileWritesTheMouseAndTheProfileId) {
    EXPECT_EQ(RunZorctl("select-profile 7").exitCode, 2);
    const RunResult r = RunZorctl("select-profile 3");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Bytes memory = Memory();
    ASSERT_EQ(memory.size(), 65536U);
    EXPECT_EQ(memory[kAddrActiveProfile], 3);
    EXPECT_EQ(JsonField(Ctl("dump").output, "last_update"), "[1,3]");
    const fs::path id = home_.ConfigHome() / "zor" / "registry" / "HKEY_CURRENT_USER" / "software" /
                        "software" / "vivozururi" / "ProfileID.REG_DWORD";
    EXPECT_EQ(ReadFileBytes(id), (Bytes{3, 0, 0, 0}));
    const RunResult show = RunZorctl("show");
    EXPECT_NE(show.output.find("Current profile: PROFILE4"), std::string::npos);
}

}  // namespace
}  // namespace zor::test
