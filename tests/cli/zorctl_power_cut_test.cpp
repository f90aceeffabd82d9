// zorctl against the real zorsim whose power goes during an apply: the next plain apply repairs
// whatever the mouse kept.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "cli/exit_codes.h"
#include "tests/cli/zorsim_fixture.h"

namespace zor::test {
namespace {

class ZorctlPowerCut : public ZorsimTest {
protected:
    // zorsim with a state file, a wire log and full-speed USB timing, listening.
    void StartSim() {
        sim = std::make_unique<ChildProcess>(std::vector<std::string>{
            ZOR_ZORSIM_PATH, "--socket", socket_, "--state", state.string(), "--wire-log",
            wireLog.string(), "--usb-timing", "full-speed"});
        for (int i = 0; i < 200 && Ctl("dump").exitCode != 0; ++i) {
            std::this_thread::sleep_for(10ms);
        }
    }
    // The write transfers (feature reports set) in the wire log.
    int LoggedWrites() const {
        std::ifstream log(wireLog);
        int writes = 0;
        for (std::string line; std::getline(log, line);) {
            if (line.find("\"op\": \"set_feature\"") != std::string::npos) ++writes;
        }
        return writes;
    }

    fs::path state = home_.Home() / "zorsim-state.bin";
    fs::path wireLog = home_.Home() / "wire.log";
    std::unique_ptr<ChildProcess> sim;
};

// zorctl apply --all; zorctl set --profile 1 rate 125; zorctl apply --all, and the mouse keeps
// only its first 8 write transfers (the session, the stamp and the DPI level's read requests)
// though it answered all but the update command; zorsim again on the same state; zorctl apply.
TEST_F(ZorctlPowerCut, AnApplyCutShortIsRepairedByThePlainApplyAfterIt) {
    sim_.Stop();
    StartSim();
    const RunResult first = RunZorctl("apply --all");
    ASSERT_EQ(first.exitCode, kExitOk) << first.output;
    const int writes = LoggedWrites();
    ASSERT_GT(writes, 9);
    ASSERT_EQ(RunZorctl("set --profile 1 rate 125").exitCode, kExitOk);

    ASSERT_EQ(Ctl("power-cut-after 8 " + std::to_string(writes - 1)).exitCode, 0);
    const RunResult cut = RunZorctl("apply --all");
    EXPECT_NE(cut.exitCode, kExitOk) << cut.output;
    sim->Kill();
    StartSim();
    const RunResult kept = RunZorctl("verify");
    EXPECT_EQ(kept.exitCode, kExitDiffers) << kept.output;
    EXPECT_NE(kept.output.find("PROFILE2 polling rate"), std::string::npos) << kept.output;

    const RunResult repair = RunZorctl("apply");
    EXPECT_EQ(repair.exitCode, kExitOk) << repair.output;
    const RunResult verify = RunZorctl("verify");
    EXPECT_EQ(verify.exitCode, kExitOk) << verify.output;
}

}  // namespace
}  // namespace zor::test
