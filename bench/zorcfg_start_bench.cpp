// Start-up time of the configuration window zorcfg next to a bare Qt window of the same size, in
// one run on a private X server: from just before the process is spawned to the first pixels
// drawn into its top-level window, seen from outside through the server's DAMAGE extension, so
// neither program needs a hook. The two alternate, A B A B, after one pair that warms the caches.
// Every process a run starts (zorcfg starts zormon detached) carries a tag in its environment
// and is ended, by that tag, before the next run. A third program, the bare window with the
// libraries zorcfg loads at start and it does not preloaded, splits the gap into the cost of
// loading libraries and the rest.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/count_option.h"
#include "bench/first_paint_watch.h"
#include "bench/sim_control.h"
#include "bench/tagged_processes.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using zor::bench::FirstPaintWatch;

constexpr int kDefaultRuns = 10;
// Only decides between met and NOT MET in the summary; the exit status does not depend on it.
constexpr double kRatioGoal = 1.5;
constexpr const char* kScreen = "1280x1024x24";
// Set to a different value for each start; StartOnce ends all processes that carry that value.
constexpr const char* kTagName = "ZOR_BENCH_RUN";
constexpr auto kPaintLimit = 60s;
constexpr auto kEndGrace = 5s;
constexpr auto kSocketLimit = 5s;
// A program that prints this, followed by a time in nanoseconds, lets StartOnce compare its own
// idea of the first paint with the observed one.
constexpr std::string_view kStampLine = "first paint ";

class SetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 10, 20, 30 and 50
// give 25. The list must not be empty.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shared objects the dynamic loader maps for `program` at start, by path.
std::set<std::string> LoadedAtStart(const fs::path& program) {
    // pclose as the deleter ends the pipe on every way out of the function.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        ::popen(("ldd '" + program.string() + "'").c_str(), "r"), ::pclose);
    if (!pipe) throw SetupError("cannot list the libraries of " + program.string());
    std::set<std::string> paths;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        // "\tlibX.so.1 => /usr/lib/.../libX.so.1 (0x...)"
        const std::string_view text(line);
        // Lines without an absolute path after the arrow are passed over, such as the kernel's
        // vdso or a library that is "not found".
        const auto arrow = text.find("=> /");
        if (arrow == std::string_view::npos) continue;
        // Skips the arrow and the space, up to the slash: in "\tlibX.so.1 => /usr/lib/libX.so.1
        // (0x7f)" the arrow is at 11 and the path starts at 14.
        const auto start = arrow + 3;
        const auto end = text.find(" (", start);
        paths.emplace(text.substr(start, end == std::string_view::npos ? end : end - start));
    }
    return paths;
}

// zorcfg's libraries that the bare window does not load, as an LD_PRELOAD list.
std::string ExtraLibraries(const fs::path& bin, std::size_t& count) {
    const std::set<std::string> own = LoadedAtStart(bin / "zorcfg");
    const std::set<std::string> bare = LoadedAtStart(bin / "zor_bare_window");
    std::string list;
    count = 0;
    for (const std::string& path : own) {
        // Paths are compared as text. With a, b and c for zorcfg and b for the bare window, the
        // list is "a:c" and the count 2. The set yields them in path order, not in load order.
        if (bare.count(path) != 0) continue;
        if (!list.empty()) list += ':';
        list += path;
        ++count;
    }
    return list;
}

// Both times run from just before the spawn, so creating the process is included.
struct Sample {
    double paintMs = 0;
    double mapMs = 0;
    int width = 0;
    int height = 0;
    std::optional<double> ownStampLagMs;  // the bare window's own paint stamp to the damage seen
};

// Runs one program at a time and clears up after it. The tally of ended processes grows over all
// starts, the warm-up included.
class Bench {
public:
    Bench(fs::path bin, const zor::test::TempHome& home, const std::string& display)
        : bin_(std::move(bin)), home_(home), watch_(display) {}

    Sample StartOnce(const std::string& program, const std::string& tag,
                     const std::string& preload = {}) {
        // The tag names both the log and the environment entry, so each start needs a tag of its
        // own.
        const fs::path log = home_.Home() / (tag + ".log");
        const std::string entry = std::string(kTagName) + "=" + tag;
        std::unique_ptr<zor::test::ChildProcess> child;
        Clock::time_point start;
        {
            // Set in this process because the child inherits its environment. The block ends right
            // after the spawn, so neither the tag nor the preload list reaches what is started
            // later.
            const zor::test::ScopedEnv tagged(kTagName, tag);
            std::optional<zor::test::ScopedEnv> preloaded;
            if (!preload.empty()) preloaded.emplace("LD_PRELOAD", preload);
            start = Clock::now();
            child = std::make_unique<zor::test::ChildProcess>(
                std::vector<std::string>{(bin_ / program).string()}, log);
        }
        if (!child->Started()) throw SetupError("cannot start " + program);
        // The limit is a fixed point in time counted from `start`. The callback lets the wait stop
        // early once the program has ended.
        const auto seen =
            watch_.Wait(child->Pid(), start + kPaintLimit, [&child] { return child->Alive(); });
        // Comes before the check of `seen`, so a start that drew nothing also leaves no process
        // behind for the next run. Waiting on the child alone would miss programs it started
        // detached.
        for (const zor::bench::TaggedProcess& p : zor::bench::EndTagged(entry, kEndGrace)) {
            ++ended_[p.name];
        }
        (void)child->Wait();
        if (!seen) {
            throw SetupError(program + " drew no window within " +
                             std::to_string(std::chrono::seconds(kPaintLimit).count()) +
                             " s or ended first; its output:\n" + FileText(log));
        }
        Sample sample{Ms(seen->painted - start), Ms(seen->mapped - start), seen->width,
                      seen->height, std::nullopt};
        // Read only after the tagged processes have ended, when no more output can come from them.
        const std::string output = FileText(log);
        const auto at = output.find(kStampLine);
        if (at != std::string::npos) {
            // On Linux the steady clock counts from the same origin in all processes, so a stamp
            // taken in the child can be subtracted from a time taken here.
            const Clock::time_point own{std::chrono::nanoseconds(
                std::strtoll(output.c_str() + at + kStampLine.size(), nullptr, 10))};
            sample.ownStampLagMs = Ms(seen->painted - own);
        }
        return sample;
    }

    [[nodiscard]] const std::map<std::string, int>& Ended() const { return ended_; }

private:
    fs::path bin_;
    const zor::test::TempHome& home_;
    FirstPaintWatch watch_;
    std::map<std::string, int> ended_;
};

int Run(int runs, const fs::path& bin) {
    // Checked before any server is started. zormon is on the list although this bench never starts
    // it itself: zorcfg does.
    for (const char* program : {"zorcfg", "zormon", "zorsim", "zor_bare_window"}) {
        if (!fs::exists(bin / program)) throw SetupError((bin / program).string() + " not built");
    }
    // Declared first and so destroyed last, after the servers and programs that keep files in it.
    const zor::test::TempHome home;
    std::string error;
    const std::unique_ptr<zor::test::Xvfb> xvfb = zor::test::Xvfb::Start(error, kScreen);
    // An empty error text is how Start's null result tells a missing Xvfb from one that failed.
    if (!xvfb) throw SetupError(error.empty() ? "Xvfb is not installed" : error);
    const std::string socket = (home.RuntimeDir() / "zorsim.sock").string();
    // These four stay set until Run returns, so zorsim and every measured program inherit them;
    // they must come before the first spawn.
    const zor::test::ScopedEnv display("DISPLAY", xvfb->Name());
    const zor::test::ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
    const zor::test::ScopedEnv backend("ZOR_HID_BACKEND", "sim");
    const zor::test::ScopedEnv simSocket("ZOR_SIM_SOCKET", socket);

    // Started without a tag, so EndTagged leaves it alone and one zorsim serves all runs.
    zor::test::ChildProcess sim({(bin / "zorsim").string(), "--socket", socket},
                                home.Home() / "zorsim.log");
    if (!zor::bench::WaitUntilListening(socket, kSocketLimit, [&sim] { return sim.Alive(); })) {
        throw SetupError("zorsim did not listen on " + socket);
    }

    std::size_t extraCount = 0;
    const std::string extra = ExtraLibraries(bin, extraCount);
    Bench bench(bin, home, xvfb->Name());
    std::printf(
        "zorcfg start bench: process start to the first drawing into its window, on Xvfb %s "
        "(%s), QT_QPA_PLATFORM=xcb, against zorsim; %d runs each, alternating, after one "
        "warm-up pair\n",
        xvfb->Name().c_str(), kScreen, runs);
    // The results are printed but kept out of the lists below. A warm-up that draws nothing still
    // throws and ends the bench.
    const Sample warmA = bench.StartOnce("zorcfg", "warm-zorcfg");
    const Sample warmB = bench.StartOnce("zor_bare_window", "warm-bare");
    std::printf("warm-up (not counted): zorcfg %.1f ms, bare window %.1f ms\n", warmA.paintMs,
                warmB.paintMs);
    std::printf("zorcfg loads %zu libraries at start that the bare window does not%s%s\n",
                extraCount, extraCount == 0 ? "" : ": ", extra.c_str());

    // A is zorcfg, B the bare window, C the bare window with the extra libraries preloaded.
    std::vector<double> paintA, paintB, paintC, mapA, mapB, lags;
    for (int run = 1; run <= runs; ++run) {
        const Sample a = bench.StartOnce("zorcfg", "run" + std::to_string(run) + "-zorcfg");
        const Sample b = bench.StartOnce("zor_bare_window", "run" + std::to_string(run) + "-bare");
        std::printf(
            "run %2d: zorcfg painted %.1f ms (mapped %.1f ms, %dx%d), bare window painted %.1f "
            "ms (mapped %.1f ms, %dx%d)\n",
            run, a.paintMs, a.mapMs, a.width, a.height, b.paintMs, b.mapMs, b.width, b.height);
        paintA.push_back(a.paintMs);
        paintB.push_back(b.paintMs);
        // With no extra libraries a third start would be the same as the second, so paintC stays
        // empty.
        if (extraCount != 0) {
            const Sample c = bench.StartOnce("zor_bare_window",
                                             "run" + std::to_string(run) + "-preloaded", extra);
            std::printf(
                "        bare window with zorcfg's extra libraries preloaded painted %.1f ms\n",
                c.paintMs);
            paintC.push_back(c.paintMs);
        }
        mapA.push_back(a.mapMs);
        mapB.push_back(b.mapMs);
        // Taken from the plain bare window only, not from the preloaded one.
        if (b.ownStampLagMs) lags.push_back(*b.ownStampLagMs);
    }

    // The ratio of the two medians, not the median of the ratios per run: 300 ms against 200 ms
    // gives 1.50, which still meets the goal.
    const double ratio = Median(paintA) / Median(paintB);
    std::printf("\nsummary\n");
    // Median and the min and max need at least one run, which main ensures by turning a count of 0
    // away.
    std::printf(
        "first paint: median zorcfg %.1f ms (min %.1f, max %.1f), bare Qt window %.1f ms "
        "(min %.1f, max %.1f)\n",
        Median(paintA), *std::min_element(paintA.begin(), paintA.end()),
        *std::max_element(paintA.begin(), paintA.end()), Median(paintB),
        *std::min_element(paintB.begin(), paintB.end()),
        *std::max_element(paintB.begin(), paintB.end()));
    std::printf("mapped: median zorcfg %.1f ms, bare Qt window %.1f ms\n", Median(mapA),
                Median(mapB));
    std::printf("ratio zorcfg / bare window: %.2f (goal <= %.1f: %s)\n", ratio, kRatioGoal,
                ratio <= kRatioGoal ? "met" : "NOT MET");
    // The two shares multiply to the full ratio. With medians of 300 for zorcfg, 240 preloaded and
    // 200 bare, the libraries account for 1.20 and the rest for 1.25, together 1.50.
    if (!paintC.empty()) {
        std::printf(
            "bare window with zorcfg's %zu extra libraries preloaded: median %.1f ms, ratio to the "
            "bare window %.2f (the libraries' share of the gap), zorcfg to it %.2f (the rest)\n",
            extraCount, Median(paintC), Median(paintC) / Median(paintB),
            Median(paintA) / Median(paintC));
    } else {
        std::printf("zorcfg loads no library at start beyond the bare window's\n");
    }
    // Shows how far the observed paint times lie from the program's own, and so how much the way
    // of measuring adds.
    if (!lags.empty()) {
        std::printf(
            "observer check: the bare window's own first-paint stamp to the drawing seen by the "
            "server: median %.2f ms, max %.2f ms\n",
            Median(lags), *std::max_element(lags.begin(), lags.end()));
    }
    std::printf("ended after the runs:");
    for (const auto& [name, count] : bench.Ended()) std::printf(" %d %s;", count, name.c_str());
    std::printf("\n");
    // A missed goal still returns 0; only a bench that could not run ends with 1.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = zor::bench::CountOption(argc, argv, "--runs", kDefaultRuns);
    if (runs == 0) {
        std::cerr << "usage: zorcfg_start_bench [--runs N]\n";
        return 2;
    }
    try {
        // If Run throws, its locals are destroyed before the handler prints, so zorsim, the X
        // server and the temporary home are given up first.
        return Run(runs, fs::absolute(argv[0]).parent_path());
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::cerr << "zorcfg_start_bench: cannot run: " << error.what() << '\n';
        return 1;
    }
}
