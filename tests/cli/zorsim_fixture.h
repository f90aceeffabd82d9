// zorctl against the real zorsim: each test in its own HOME and socket, and zorsim's memory
// read back through its control command.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/run_zorctl.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_env.h"

namespace zor::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Runs zorsim as a child process for the length of one test and talks to it through its ctl
// command, capturing output and exit code. Memory chains the helpers: it fetches a dump, JsonField
// cuts the memory string out of it and FromHex turns that into bytes. The environment is set
// before zorsim starts and names the same socket.
inline Bytes FromHex(const std::string& hex) {
    Bytes out;
    // Comparing i + 1 keeps an empty string from underflowing. "0aff" gives 10 and 255; an odd
    // last digit is left out.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// The raw text of a top-level field of zorsim's dump: a number, true/false, [..] or a string
// without its quotes.
inline std::string JsonField(const std::string& json, const std::string& key) {
    auto at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return {};
    // The 3 covers the key's two quotes and the colon.
    at = json.find_first_not_of(' ', at + key.size() + 3);
    if (json[at] == '"') return json.substr(at + 1, json.find('"', at + 1) - at - 1);
    const auto end = json[at] == '[' ? json.find(']', at) + 1 : json.find_first_of(",}", at);
    std::string field = json.substr(at, end - at);
    // "[1, 2]" comes back as "[1,2]".
    field.erase(std::remove(field.begin(), field.end(), ' '), field.end());
    return field;
}

class ZorsimTest : public ::testing::Test {
protected:
    ZorsimTest()
        : socket_((home_.RuntimeDir() / "zorsim.sock").string()),
          simSocket_("ZOR_SIM_SOCKET", socket_),
          backend_("ZOR_HID_BACKEND", "sim") {
        EXPECT_TRUE(sim_.Started());
        // Waits for the socket for at most 200 times 10 ms, two seconds.
        for (int i = 0; i < 200 && !fs::exists(socket_); ++i) std::this_thread::sleep_for(10ms);
    }
    // Stops the process while home_, which holds its socket, still exists.
    ~ZorsimTest() override { sim_.Stop(); }

    RunResult Ctl(const std::string& command) const {
        const std::string cmd =
            std::string(ZOR_ZORSIM_PATH) + " ctl --socket " + socket_ + " " + command + " 2>&1";
        RunResult result;
        FILE* pipe = ::popen(cmd.c_str(), "r");
        std::array<char, 65536> buf{};
        std::size_t n = 0;
        // The output is drained before pclose, which waits for the command to end.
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
    // Declared last: it needs socket_ and inherits the environment set by the members above.
    ChildProcess sim_{{ZOR_ZORSIM_PATH, "--socket", socket_}};
};

}  // namespace zor::test
