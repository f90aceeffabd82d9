// Measures zormon following the window in front, in one run: openbox on a private Xvfb, two
// windows of this program, zormon with one rule against zorsim with modelled full-speed USB
// times, all in a temporary HOME. Prints the time from asking the window manager to activate a
// window to the mouse's active profile byte holding the rule's profile (total, and after the
// focus settle time), the transfers' own modelled time, and zormon's idle wake-ups while it
// watches the focus and nothing changes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app_profiles/app_follower.h"
#include "bench/count_option.h"
#include "bench/monitor_bench_support.h"
#include "device/device_commands.h"
#include "tests/monitor_app/openbox_desktop.h"
#include "tests/support/temp_env.h"

namespace {

using namespace std::chrono_literals;
using zor::bench::CtlConnection;
using zor::bench::SetupError;
using Child = zor::bench::LoggedChild;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultRounds = 100;
constexpr int kIdleSeconds = 10;
constexpr double kGoalAfterSettleMs = 50.0;
constexpr int kGameProfile = 4;  // PROFILE5
// Expected while the editor is in front, which no rule names.
constexpr int kFactoryProfile = 2;
constexpr auto kSwitchLimit = 5s;
constexpr auto kPollStep = 200us;
// The monitor's start-up work (the first settle, the mouse's opening) ends well within this.
constexpr auto kStartSettle = 4s;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Returns -1 when the field is missing. The quotes in the pattern keep `count` from matching
// inside `update_count`, and exactly one space must follow the colon.
long JsonNumber(const std::string& text, const std::string& field) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex("\"" + field + "\": (\\d+)"))) return -1;
    return std::stol(match[1]);
}

// Voluntary and involuntary context switches of all of a process's threads, by thread name.
std::map<std::string, long> Switches(pid_t pid) {
    std::map<std::string, long> byName;
    std::error_code ec;
    // With an error code the folder of an ended process gives an empty loop instead of an
    // exception.
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream status(task.path() / "status");
        std::string name;
        long switches = 0;
        for (std::string line; std::getline(status, line);) {
            std::istringstream fields(line);
            std::string key;
            fields >> key;
            if (key == "Name:") {
                std::getline(fields >> std::ws, name);
            } else if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
                long n = 0;
                fields >> n;
                switches += n;
            }
        }
        // The thread id in the key keeps threads of the same name apart, so each can be compared
        // with itself in the next sample.
        byName[name + " " + task.path().filename().string()] += switches;
    }
    return byName;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

int Run(int rounds, const fs::path& bin) {
    for (const char* program : {"zormon", "zorsim"}) {
        if (!fs::exists(bin / program)) throw SetupError((bin / program).string() + " not built");
    }
    // Declared first and so destroyed last, after the desktop and the children that work in it.
    zor::test::TempHome home;
    std::string error;
    const auto desktop = zor::test::OpenboxDesktop::Start(
        home.Home(), {{"game", "GameClass", "Level 1"}, {"editor", "Editor", "notes.txt"}}, error);
    if (!desktop) throw SetupError(error);
    const auto game = desktop->Window(0);
    const auto editor = desktop->Window(1);
    // The editor starts in front, so that round 0, which goes to the game window, is a real
    // change.
    desktop->RequestActivation(editor);
    if (!desktop->WaitActive(editor, kSwitchLimit)) throw SetupError("openbox did not focus");

    const std::string socket = (home.RuntimeDir() / "zorsim.sock").string();
    // Set before zorsim and zormon are created below; DISPLAY names the private Xvfb, not the
    // user's own screen.
    zor::test::ScopedEnv env[] = {{"QT_QPA_PLATFORM", "offscreen"},
                                  {"ZOR_HID_BACKEND", "sim"},
                                  {"ZOR_SIM_SOCKET", socket},
                                  {"DISPLAY", desktop->DisplayName()}};
    fs::create_directories(home.ConfigHome() / "zor");
    // The one rule ties the game window's class to PROFILE5; the editor matches none. The
    // temporary stream closes at the end of the statement, so the file is complete before zormon
    // starts.
    std::ofstream(home.ConfigHome() / "zor" / "applications.conf")
        << "following on\nclass PROFILE5 GameClass\n";
    Child sim({(bin / "zorsim").string(), "--socket", socket, "--usb-timing", "full-speed"},
              home.Home() / "zorsim.log");
    // zorsim has to answer before the control connection is opened and zormon looks for a mouse.
    zor::bench::WaitForSim(socket, sim);
    CtlConnection ctl(socket);
    Child zormon({(bin / "zormon").string()}, home.Home() / "zormon.log");
    zor::bench::WaitUntilReaderOpen(ctl, zormon);
    std::this_thread::sleep_for(kStartSettle);

    const std::string readByte = "read " + std::to_string(zor::kAddrActiveProfile) + " 1";
    // The reply is parsed as hexadecimal, so "04" gives 4. The read goes to zorsim over the
    // control connection, not through zormon.
    const auto mouseProfile = [&] { return std::stoi(ctl.Send(readByte), nullptr, 16); };
    std::vector<double> totals;
    std::vector<double> transfersMs;
    // Even rounds go to the game, odd ones back to the editor, so each round must change the
    // profile byte.
    for (int i = 0; i < rounds; ++i) {
        const bool toGame = i % 2 == 0;
        const int wanted = toGame ? kGameProfile : kFactoryProfile;
        // Read before the clock starts; both counters are running totals that the end of the round
        // is compared with.
        const std::string before = ctl.Send("dump");
        const long updates = JsonNumber(before, "update_count");
        const long modelledUs = JsonNumber(before, "modelled_transfer_us");
        const auto start = Clock::now();
        desktop->RequestActivation(toGame ? game : editor);
        // The measured time runs up to the first read that shows the new byte, so it includes that
        // read's round trip and up to about one poll step: the figures lean high.
        while (mouseProfile() != wanted) {
            if (Clock::now() - start > kSwitchLimit) {
                // A wait of 0 ms only asks whether the window is in front now. It tells a window
                // manager that did not switch from a monitor that did not react.
                throw SetupError("the mouse did not follow the focus in round " +
                                 std::to_string(i) + " (its profile stayed " +
                                 std::to_string(mouseProfile()) + ", the window " +
                                 (desktop->WaitActive(toGame ? game : editor, 0ms) ? "in front"
                                                                                   : "not in front") +
                                 "); zormon's output:\n" +
                                 zormon.LogTail());
            }
            std::this_thread::sleep_for(kPollStep);
        }
        totals.push_back(Ms(Clock::now() - start));
        // The update command follows the byte: the next round starts after it.
        std::string after;
        // Without this wait the update command's transfer could be counted in the next round
        // instead of this one.
        while (JsonNumber(after = ctl.Send("dump"), "update_count") <= updates) {
            if (Clock::now() - start > kSwitchLimit) throw SetupError("no update command came");
            std::this_thread::sleep_for(kPollStep);
        }
        transfersMs.push_back(
            static_cast<double>(JsonNumber(after, "modelled_transfer_us") - modelledUs) / 1000.0);
    }

    std::this_thread::sleep_for(1s);  // the last switch's own work ends
    const auto first = Switches(zormon.Pid());
    const auto idleStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
    // The sleep may overrun, so rates are divided by the time that really passed.
    const double idleSeconds = std::chrono::duration<double>(Clock::now() - idleStart).count();
    const auto last = Switches(zormon.Pid());
    const long rssKiB = zor::bench::VmRssKiB(zormon.Pid());
    long idleWakeups = 0;
    std::ostringstream byThread;
    for (const auto& [thread, count] : last) {
        const auto was = first.find(thread);
        // A thread that started in the window counts from zero; one that ended in it is absent
        // from `last` and drops out.
        const long woke = count - (was == first.end() ? 0 : was->second);
        idleWakeups += woke;
        byThread << ' ' << thread << ' ' << static_cast<double>(woke) / idleSeconds << ';';
    }

    const double settleMs = static_cast<double>(zor::kFocusSettleTime.count());
    std::vector<double> afterSettle;
    // A total of 330 ms with a settle time of 300 ms, for example, leaves 30 ms for the monitor
    // and the transfers.
    for (const double total : totals) afterSettle.push_back(total - settleMs);
    const double p99After = Percentile(afterSettle, 0.99);
    const double p99Transfers = Percentile(transfersMs, 0.99);
    std::printf(
        "follow bench: openbox on Xvfb, zormon against zorsim --usb-timing full-speed, "
        "%d focus changes between two windows (every one switches the profile)\n",
        rounds);
    std::printf(
        "focus -> profile byte written, from the activation request to openbox: median "
        "%.1f ms, p99 %.1f ms, max %.1f ms (total)\n",
        Percentile(totals, 0.5), Percentile(totals, 0.99),
        *std::max_element(totals.begin(), totals.end()));
    std::printf(
        "of which the settle time %.0f ms by design; after it: median %.1f ms, p99 %.1f ms\n",
        settleMs, Percentile(afterSettle, 0.5), p99After);
    std::printf(
        "the switch's transfers (byte + update command), modelled: median %.2f ms, p99 "
        "%.2f ms\n",
        Percentile(transfersMs, 0.5), p99Transfers);
    std::printf(
        "idle with the focus watched and no change: %ld wake-ups in %.1f s = %.2f per "
        "second; by thread:%s\n",
        idleWakeups, idleSeconds, static_cast<double>(idleWakeups) / idleSeconds,
        byThread.str().c_str());
    std::printf("memory: VmRSS zormon %ld KiB with the focus watched (compare monitor_bench)\n",
                rssKiB);
    std::printf("\nsummary\n");
    // The transfers' time is added to the limit: with a p99 of 3 ms the limit is 53 ms.
    std::printf("after the settle time p99 %.1f ms (goal < %.0f ms + transfers' p99 %.2f ms: %s)\n",
                p99After, kGoalAfterSettleMs, p99Transfers,
                p99After < kGoalAfterSettleMs + p99Transfers ? "met" : "NOT met");
    std::printf("idle wake-ups: %.2f per second (goal: 0 from our code)\n",
                static_cast<double>(idleWakeups) / idleSeconds);
    // A missed goal is printed but still ends with 0; 1 is for a run that could not be made.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const int rounds = zor::bench::CountOption(argc, argv, "--rounds", kDefaultRounds);
        // CountOption gives 0 for wrong arguments as well as for a count that is not positive.
        if (rounds == 0) throw SetupError("usage: follow_bench [--rounds N]");
        return Run(rounds, fs::absolute(argv[0]).parent_path());
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::cerr << "follow_bench: cannot run: " << error.what() << '\n';
        return 1;
    }
}
