// Drives zormon with the mouse's DPI-level reports through zorsim at a steady rate and counts
// what it handled: each such report makes zormon post MSG_DPI_LEVEL_CHANGED to the configuration
// window, played here by this process. Samples zormon's resident memory on the way and quotes
// its CPU time. Run by hand; every child runs in a temporary HOME.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/monitor_bench_support.h"
#include "platform/peer_messages.h"
#include "tests/monitor_app/config_peer.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using zor::bench::CtlConnection;
using zor::bench::LoggedChild;
using zor::bench::SetupError;

constexpr int kDefaultRate = 1000;
constexpr int kDefaultSeconds = 60;
constexpr int kDefaultSampleSeconds = 5;
constexpr int kDpiLevels = 5;
// The start-up work that follows the reader's opening is over before the first sample.
constexpr auto kSettle = 2s;
// After the last report: how long the handled count may stand still before the run ends.
constexpr auto kDrainQuiet = 5s;
constexpr auto kPollStep = 20ms;
constexpr double kKiBPerMiB = 1024.0;

struct Options {
    int rate = kDefaultRate;
    int seconds = kDefaultSeconds;
    int sampleSeconds = kDefaultSampleSeconds;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        int* target = arg == "--rate"             ? &options.rate
                      : arg == "--seconds"        ? &options.seconds
                      : arg == "--sample-seconds" ? &options.sampleSeconds
                                                  : nullptr;
        if (target == nullptr || i + 1 >= argc) {
            throw SetupError(
                "usage: monitor_load_bench [--rate N per s] [--seconds N] [--sample-seconds N]");
        }
        *target = std::atoi(argv[++i]);
        if (*target <= 0) throw SetupError(std::string(arg) + " needs a positive number");
    }
    return options;
}

// The report for DPI level `level`: report 8, kind 2, the level, padding.
std::string DpiReport(int level) {
    char line[32];
    std::snprintf(line, sizeof line, "report 0802%02x0000000000", level);
    return line;
}

// Sends `count` reports on a thread of its own, each at its slot of a fixed schedule; a late one
// goes at once, so the rate holds on average.
class Sender {
public:
    Sender(const std::string& socket, int count, int rate)
        : ctl_(socket), count_(count), period_(std::chrono::nanoseconds(1s) / rate) {}
    ~Sender() {
        if (thread_.joinable()) thread_.join();
    }
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;

    void Start() {
        thread_ = std::thread([this] { Run(); });
    }
    [[nodiscard]] bool Done() const { return done_.load(); }
    [[nodiscard]] int Sent() const { return sent_.load(); }
    [[nodiscard]] double Seconds() const { return seconds_.load(); }
    [[nodiscard]] const std::string& Error() const { return error_; }  // after Done()

private:
    void Run() {
        const auto start = Clock::now();
        try {
            for (int i = 0; i < count_; ++i) {
                std::this_thread::sleep_until(start + i * period_);
                (void)ctl_.Send(DpiReport(i % kDpiLevels));
                sent_.fetch_add(1);
            }
        } catch (const std::exception& error) {
            error_ = error.what();
        }
        seconds_ = std::chrono::duration<double>(Clock::now() - start).count();
        done_ = true;
    }

    CtlConnection ctl_;
    int count_;
    std::chrono::nanoseconds period_;
    std::thread thread_;
    std::atomic<int> sent_{0};
    std::atomic<double> seconds_{0};
    std::atomic<bool> done_{false};
    std::string error_;
};

// Runs this thread's event loop (the peer's messages arrive on it) until `done` or `limit`.
bool SpinUntil(const std::function<bool()>& done, Clock::duration limit) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= end) return false;
        QEventLoop loop;
        QTimer::singleShot(kPollStep, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

struct Sample {
    double at = 0;  // seconds since the first report
    long rssKiB = 0;
};

int Run(const Options& options, const fs::path& bin) {
    zor::bench::MonitorRig rig(bin, {"zorsim", "zormon"});
    const fs::path logs = rig.Logs();
    CtlConnection& ctl = rig.Ctl();

    // The configuration window, as far as zormon can tell.
    zor::test::ConfigPeer peer;
    if (!peer.listening) throw SetupError("cannot listen as the configuration window");
    const auto handled = [&peer] {
        return static_cast<int>(
            std::count_if(peer.received.begin(), peer.received.end(),
                          [](const auto& m) { return m.msg == zor::MSG_DPI_LEVEL_CHANGED; }));
    };

    LoggedChild zormon({(bin / "zormon").string()}, logs / "zormon.log");
    zor::bench::WaitUntilReaderOpen(ctl, zormon);
    (void)SpinUntil([] { return false; }, kSettle);

    const int count = options.rate * options.seconds;
    std::printf("monitor load: %d DPI-level reports at %d per second into zormon through zorsim\n",
                count, options.rate);
    std::vector<Sample> samples;
    const double cpuBefore = zor::bench::CpuSeconds(zormon.Pid());
    Sender sender(rig.SimSocket(), count, options.rate);
    const auto start = Clock::now();
    const auto since = [&start] {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    samples.push_back({0, zor::bench::VmRssKiB(zormon.Pid())});
    sender.Start();
    auto nextSample = start + std::chrono::seconds(options.sampleSeconds);
    const bool sent = SpinUntil(
        [&] {
            if (Clock::now() >= nextSample) {
                samples.push_back({since(), zor::bench::VmRssKiB(zormon.Pid())});
                nextSample += std::chrono::seconds(options.sampleSeconds);
            }
            return sender.Done() || !zormon.Alive();
        },
        std::chrono::seconds(options.seconds) * 3);
    const double sendSeconds = sender.Seconds();
    const double cpuSending = zor::bench::CpuSeconds(zormon.Pid()) - cpuBefore;
    const double wallSending = since();
    // The rest still in the sockets.
    int last = -1;
    while (zormon.Alive() && handled() < sender.Sent() && handled() != last) {
        last = handled();
        (void)SpinUntil([&] { return handled() != last && handled() >= sender.Sent(); },
                        kDrainQuiet);
    }
    const double drained = since();
    samples.push_back({drained, zor::bench::VmRssKiB(zormon.Pid())});
    const double cpu = zor::bench::CpuSeconds(zormon.Pid()) - cpuBefore;
    if (!zormon.Alive()) throw SetupError("zormon exited under load:\n" + zormon.LogTail());
    if (!sent || !sender.Error().empty()) {
        throw SetupError("sending stopped after " + std::to_string(sender.Sent()) +
                         " reports: " + (sent ? sender.Error() : "too slow"));
    }

    // Every handled report names its level: the levels must arrive in the order sent.
    int inOrder = 0;
    int index = 0;
    for (const auto& m : peer.received) {
        if (m.msg != zor::MSG_DPI_LEVEL_CHANGED) continue;
        if (m.wParam == static_cast<std::uintptr_t>(index % kDpiLevels)) ++inOrder;
        ++index;
    }
    std::printf("sent: %d reports in %.2f s (%.1f per second)\n", sender.Sent(), sendSeconds,
                sender.Sent() / sendSeconds);
    std::printf(
        "handled: %d MSG_DPI_LEVEL_CHANGED posts received (%d with the level sent at "
        "that place), all in by %.2f s\n",
        handled(), inOrder, drained);
    std::printf("RSS (s: KiB):");
    for (const Sample& s : samples) std::printf(" %.0f: %ld;", s.at, s.rssKiB);
    std::printf("\n");
    const long first = samples.front().rssKiB;
    const long lastRss = samples.back().rssKiB;
    std::printf("RSS first %.1f MiB, last %.1f MiB, change %+ld KiB\n",
                static_cast<double>(first) / kKiBPerMiB, static_cast<double>(lastRss) / kKiBPerMiB,
                lastRss - first);
    std::printf(
        "CPU: %.2f s over the %.1f s of sending (%.1f %% of one CPU); %.2f s until all "
        "were handled\n",
        cpuSending, wallSending, 100.0 * cpuSending / wallSending, cpu);
    std::printf("\nsummary\nreports sent %d, handled %d%s; RSS %+ld KiB; CPU %.1f %%\n",
                sender.Sent(), handled(), handled() == sender.Sent() ? " (all)" : " (LOST SOME)",
                lastRss - first, 100.0 * cpuSending / wallSending);
    return handled() == sender.Sent() && inOrder == handled() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        const Options options = ParseOptions(argc, argv);
        return Run(options, fs::absolute(argv[0]).parent_path());
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::cerr << "monitor_load_bench: cannot run: " << error.what() << '\n';
        return 1;
    }
}
