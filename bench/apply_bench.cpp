// Times a full apply against zorsim with modelled USB full-speed transfers: all five profiles
// changed and the most macros the limits allow (five distinct 59-step macros per profile). The
// floor is the modelled transfer time plus the apply's fixed pauses; the goal is a wall time
// within 10 % of it. Then counts the wake-ups of a reader that waits for reports that never
// come (goal: none).
#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/full_apply_load.h"
#include "bench/no_peer.h"
#include "bench/sim_control.h"
#include "config_core/apply_pipeline.h"
#include "device/seqpacket.h"
#include "device/sim_backend.h"
#include "device/sim_wire.h"
#include "device/tui_hid_data.h"
#include "macro/default_macro_set.h"
#include "macro/macro_steps.h"
#include "platform/file_settings_store.h"
#include "platform/folders.h"
#include "profile/function_table.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using zor::bench::JsonNumber;
using zor::bench::SimControl;

constexpr auto kApplyPauses = 600ms;  // five profile writes and the closing pause, 100 ms each

// No window system runs here, so there are no messages to pump. Sleep really waits, so the pauses
// the apply asks for count in the wall time, which is why kApplyPauses belongs to the floor.
struct Pump final : zor::IMessagePump {
    void PumpMessages() override {}
    void Sleep(std::chrono::milliseconds d) override { std::this_thread::sleep_for(d); }
};
// Dialog texts go to stderr, so the run does not stop for a user and stdout is left to the
// figures.
struct QuietHost final : zor::IApplyHost {
    void ShowMessageDialog(const std::string& t, const std::string& x) override {
        std::cerr << t << ": " << x << '\n';
    }
    void StartProgress(bool) override {}
};

// args[0] must be a path, as posix_spawn does not search PATH. The pointers in argv point into
// `args`, which outlives the call; the const_cast is needed only for the signature.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Voluntary context switches of every thread of a process but the calling one.
long ThreadSwitches(const std::string& process = "self") {
    long total = 0;
    // Task folders are named by thread id. Leaving out the caller matters for "self": its own
    // sleep in main would count as a wake-up.
    const std::string self = std::to_string(::gettid());
    for (const auto& task : fs::directory_iterator("/proc/" + process + "/task")) {
        if (task.path().filename() == self) continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            // rfind at position 0 is a prefix test, so the nonvoluntary_ctxt_switches line does
            // not match. The prefix is 24 characters long, and stol skips the blank after it.
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stol(line.substr(24));
        }
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path zorsim =
        argc > 1 ? fs::path(argv[1]) : fs::path(argv[0]).parent_path() / "zorsim";
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/zor-bench-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / ".config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    const std::string socket = (dir / "zorsim.sock").string();
    // Started after the setenv calls, so zorsim inherits the temporary folders through environ.
    const pid_t sim = Spawn({zorsim.string(), "--socket", socket, "--usb-timing", "full-speed"});
    // Up to 200 tries 10 ms apart give zorsim about 2 s to open its socket.
    for (int i = 0; i < 200 && !zor::ConnectSeqPacket(socket).Valid(); ++i)
        std::this_thread::sleep_for(10ms);

    int status = 1;
    {
        // This block's objects use the simulator and the temporary folder, so they are destroyed
        // before zorsim is stopped and the folder removed.
        const zor::XdgUserFolders folders;
        zor::FileSettingsStore store(folders.SettingsBase());
        const zor::SystemClock clock;
        const zor::IniFile config;
        zor::TDM dm(zor::TDMServices{store, folders, clock, config});
        zor::TuiMacroSetClass sets;
        zor::OpenDefaultMacroSet(sets, dm);
        zor::bench::PrepareFullApply(dm, sets);

        zor::SimBackend backend(socket);
        zor::TuiHIDData hid(backend, config, nullptr);
        Pump pump;
        static zor::NullSystemMouseSettings desktop;
        QuietHost host;
        zor::bench::NoPeer peer;
        zor::ApplyPipeline pipeline({dm, sets, hid, pump, desktop, peer, host, clock});

        // The counters are running totals, so the apply's share is the difference of two dumps.
        // Both are read before the clock starts, to keep the control requests out of the wall
        // time.
        const long transfersBefore = JsonNumber(SimControl(socket, "dump"), "transfer_count");
        const long modelledBefore = JsonNumber(SimControl(socket, "dump"), "modelled_transfer_us");
        const auto start = std::chrono::steady_clock::now();
        const zor::ApplyResult result =
            pipeline.ApplySettings(zor::SystemMouseSettingsOf(dm.FCurrentProfileInfo), false);
        const auto wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const std::string dump = SimControl(socket, "dump");
        const long transfers = JsonNumber(dump, "transfer_count") - transfersBefore;
        const double modelledMs =
            static_cast<double>(JsonNumber(dump, "modelled_transfer_us") - modelledBefore) / 1000.0;
        // With 250,000 modelled microseconds the floor is 250 + 600 = 850 ms, and the goal allows
        // a wall time up to 935 ms.
        const double floorMs = modelledMs + static_cast<double>(kApplyPauses.count());
        std::printf(
            "apply: outcome %s, %ld transfers\n",
            result.outcome == zor::ApplyResult::Outcome::Written ? "written" : "NOT WRITTEN",
            transfers);
        std::printf(
            "apply: wall %.1f ms, floor %.1f ms (modelled transfers %.1f ms + pauses %lld ms), "
            "ratio %.3f (goal <= 1.10)\n",
            wall, floorMs, modelledMs, static_cast<long long>(kApplyPauses.count()),
            wall / floorMs);

        // The count of transfers is already taken, so the reader cannot change it. The 200 ms let
        // its start-up end before the idle window begins.
        hid.HidFindAndReadDevice(zor::VENDOR_USAGE_AND_PAGE, "*");
        std::this_thread::sleep_for(200ms);
        const long before = ThreadSwitches();
        const long simBefore = ThreadSwitches(std::to_string(sim));
        std::this_thread::sleep_for(2s);
        const long wakeups = ThreadSwitches() - before;
        const long simWakeups = ThreadSwitches(std::to_string(sim)) - simBefore;
        std::printf(
            "idle reader: %d reader(s), %.1f wake-ups per second (goal 0); zorsim idle: %.1f per "
            "second\n",
            hid.RunningReaderCount(), static_cast<double>(wakeups) / 2.0,
            static_cast<double>(simWakeups) / 2.0);
        hid.HidStopRead();
        // Success needs the written outcome and exactly 58 transfers; missed time or wake-up goals
        // are printed but do not change the exit status.
        status = result.outcome == zor::ApplyResult::Outcome::Written && transfers == 58 ? 0 : 1;
    }
    ::kill(sim, SIGTERM);
    ::waitpid(sim, nullptr, 0);
    fs::remove_all(dir);
    return status;
}
