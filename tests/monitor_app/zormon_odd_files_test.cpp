// The real zormon with a FIFO where a stored value should be: it reads nothing from it, opens
// the mouse as ever and ends on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "config_core/mouse_written_state.h"
#include "profile/tdm.h"
#include "tests/monitor_app/zormon_sim_fixture.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The first opening comes about 3 s after start (1.5 s start arrival + 1.5 s debounce).
constexpr auto kStartWait = 10000ms;

using ZormonOddFiles = test::ZormonSimFixture;

TEST_F(ZormonOddFiles, AFifoOverAStoredValueStillOpensTheMouseAndEndsOnSigterm) {
    TDM& dm = Profiles();  // stores the bookkeeping records
    dm.SaveBackAllProfileInfoToRegistry();
    ASSERT_TRUE(StartSim(8000ms));
    for (const char* value : {kAllSettingsValueName, "QELProfile3.pfd",
                              kProfileSettingGroupValueName, kMouseWrittenValueName}) {
        SCOPED_TRACE(value);
        const fs::path file =
            store_.ValueFile(RegRoot::CurrentUser, dm.RegistryKeyPath(), value, false);
        const fs::path kept = file.string() + ".kept";
        if (fs::exists(file)) fs::rename(file, kept);
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);

        monitor_ = LaunchMonitor();
        EXPECT_TRUE(MouseOpened(kStartWait)) << "zormon never opened the mouse";
        ::kill(monitor_->Pid(), SIGTERM);
        bool ended = false;
        for (int i = 0; i < 100 && !ended; ++i) {
            ended = !monitor_->Alive();
            if (!ended) std::this_thread::sleep_for(50ms);
        }
        EXPECT_TRUE(ended) << "zormon did not end on SIGTERM";
        monitor_.reset();  // killed if it still runs
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file)) || fs::is_regular_file(file));

        fs::remove(file);
        if (fs::exists(kept)) fs::rename(kept, file);
        // The mouse is free again for the next monitor.
        for (int i = 0; i < 100 && Dump("input_readers") != 0; ++i) {
            std::this_thread::sleep_for(20ms);
        }
    }
}

}  // namespace
}  // namespace zor
