// Measures the tray monitor zormon against zorsim and a private PulseAudio server, in one run:
// its idle wake-ups and CPU time with the mouse's reader open, the time from a microphone-mute
// button report to the microphone's mute changing in the sound server, and its resident memory
// next to a minimal Qt tray program. Every child runs in a temporary HOME.
#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/monitor_bench_support.h"
#include "cli/session.h"
#include "profile/function_table.h"
#include "tests/support/pulse_server.h"

namespace {

using namespace std::chrono_literals;
using zor::bench::CpuSeconds;
using zor::bench::CtlConnection;
using zor::bench::SetupError;
using zor::bench::VmRssKiB;
using zor::bench::WaitUntilReaderOpen;
using Child = zor::bench::LoggedChild;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kOldPollWakeupsPerSecond = 500.0;  // the old design polled every 2 ms
constexpr double kLatencyGoalMs = 2.0;
constexpr double kMemoryAboveTrayGoalMiB = 5.0;
constexpr int kDefaultIdleSeconds = 30;
constexpr int kDefaultPresses = 200;
// Index into ButtonFuncInfo. It must match the button that the report below stands for, or a press
// would reach another button's function.
constexpr int kMicMuteButton = 8;
constexpr char kMicMuteButtonReport[] = "report 0700010000000000";
// Lets the start-up work that follows the reader's opening finish before counting.
constexpr auto kIdleSettle = 2s;
constexpr auto kTrayStartWait = 2s;
// Applies twice in MuteWatcher's constructor, to the connection and to the search for the source,
// so the two waits there can take 10 s together.
constexpr auto kPulseConnectLimit = 5s;
constexpr auto kChangeLimit = 2s;
// Lets zormon finish each toggle before the next press.
constexpr auto kPressGap = 20ms;
constexpr auto kAfterFirstPress = 8s;
constexpr double kKiBPerMiB = 1024.0;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Context switches (voluntary and not) of each thread, by thread id, with the thread's name.
struct ThreadSwitches {
    std::string name;
    // Both kinds are added, so a thread that was merely pre-empted counts too and the sum can
    // exceed the true number of wake-ups.
    long switches = 0;
};
std::map<std::string, ThreadSwitches> SampleThreads(pid_t pid) {
    std::map<std::string, ThreadSwitches> threads;
    // An ended process gives an empty map, not an exception; MeasureIdle then finds out with
    // Alive().
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        ThreadSwitches sample;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            std::istringstream fields(line);
            std::string key;
            fields >> key;
            if (key == "Name:") {
                std::getline(fields >> std::ws, sample.name);
            } else if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
                long n = 0;
                fields >> n;
                sample.switches += n;
            }
        }
        // Keyed by thread id, since names can repeat and a count is only comparable with the same
        // thread's earlier one.
        threads[task.path().filename().string()] = sample;
    }
    return threads;
}

// Watches one PulseAudio source and stamps the moment each change of its mute state is announced.
class MuteWatcher {
public:
    // Connects in stages: the loop and context are made, the loop thread starts, the constructor
    // waits for the connection, then it subscribes and looks the source up. It returns only once
    // the source's index and starting mute state are known, so a later change has something to be
    // compared with.
    MuteWatcher(const std::string& server, std::string sourceName)
        : sourceName_(std::move(sourceName)), loop_(pa_threaded_mainloop_new()) {
        if (!loop_) throw SetupError("pa_threaded_mainloop_new failed");
        context_.reset(pa_context_new(pa_threaded_mainloop_get_api(loop_.get()), "zor bench"));
        if (!context_) throw SetupError("pa_context_new failed");
        // Set before connecting, so no state change is missed. The loop thread does not run yet,
        // so the loop needs no lock here.
        pa_context_set_state_callback(context_.get(), &MuteWatcher::OnState, this);
        pa_context_set_subscribe_callback(context_.get(), &MuteWatcher::OnEvent, this);
        if (pa_context_connect(context_.get(), server.c_str(), PA_CONTEXT_NOFLAGS, nullptr) < 0) {
            throw SetupError("cannot connect to PulseAudio at " + server);
        }
        // stopper_ learns of a step only after it has succeeded, so a throw undoes just what was
        // done.
        stopper_.context = context_.get();
        if (pa_threaded_mainloop_start(loop_.get()) < 0) {
            throw SetupError("pa_threaded_mainloop_start failed");
        }
        stopper_.loop = loop_.get();

        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, kPulseConnectLimit, [this] { return ready_ || failed_; }) ||
            failed_) {
            // Unwinding releases `lock` before stopper_ joins the loop thread; the callbacks take
            // the same mutex and could otherwise keep the thread from ending.
            throw SetupError("cannot connect to PulseAudio at " + server);
        }
        // The callbacks run with the loop locked and then take mutex_. Taking the loop lock while
        // holding mutex_ would be the opposite order and could deadlock.
        lock.unlock();
        {
            const LoopLock loopLock(loop_.get());
            // Subscribing before the query leaves no gap in which a change would go unreported.
            // Unref only drops this side's reference; the operation goes on.
            pa_operation_unref(pa_context_subscribe(context_.get(), PA_SUBSCRIPTION_MASK_SOURCE,
                                                    nullptr, nullptr));
            pa_operation_unref(pa_context_get_source_info_by_name(
                context_.get(), sourceName_.c_str(), &MuteWatcher::OnInfo, this));
        }
        lock.lock();
        // For an unknown name OnInfo gets no source and index_ stays empty, so the error comes
        // when the time limit ends.
        if (!changed_.wait_for(lock, kPulseConnectLimit, [this] { return index_.has_value(); })) {
            throw SetupError("PulseAudio has no source " + sourceName_);
        }
    }
    // Destruction order does the work: stopper_, then context_, loop_ and the state the callbacks
    // use.
    ~MuteWatcher() = default;
    MuteWatcher(const MuteWatcher&) = delete;
    MuteWatcher& operator=(const MuteWatcher&) = delete;

    [[nodiscard]] int Changes() {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(changeTimes_.size());
    }
    // Change events after which the mute state was the same, such as a new volume.
    [[nodiscard]] int OtherChangeEvents() {
        const std::lock_guard lock(mutex_);
        return otherEvents_;
    }
    // When the change after the first `seen` was announced; nullopt if none came within `limit`.
    [[nodiscard]] std::optional<Clock::time_point> WaitForChange(int seen, Clock::duration limit) {
        std::unique_lock lock(mutex_);
        // `seen` doubles as the index of the next change: with 3 seen it waits for a fourth and
        // returns entry 3. Times are kept, so a change that came before the call is found at once.
        const auto index = static_cast<std::size_t>(seen);
        if (!changed_.wait_for(lock, limit, [&] { return changeTimes_.size() > index; })) {
            return std::nullopt;
        }
        return changeTimes_[index];
    }

private:
    // For calls into the loop's objects from other threads. The callbacks must not take it, as
    // they already run with the loop locked.
    struct LoopLock {
        explicit LoopLock(pa_threaded_mainloop* l) : loop(l) { pa_threaded_mainloop_lock(loop); }
        ~LoopLock() { pa_threaded_mainloop_unlock(loop); }
        LoopLock(const LoopLock&) = delete;
        LoopLock& operator=(const LoopLock&) = delete;
        pa_threaded_mainloop* loop;
    };
    struct LoopFree {
        void operator()(pa_threaded_mainloop* l) const { pa_threaded_mainloop_free(l); }
    };
    struct ContextUnref {
        void operator()(pa_context* c) const { pa_context_unref(c); }
    };

    static void OnState(pa_context* context, void* self) {
        auto* w = static_cast<MuteWatcher*>(self);
        const pa_context_state_t state = pa_context_get_state(context);
        const std::lock_guard lock(w->mutex_);
        // Still connecting is neither ready nor failed: both flags stay false and the constructor
        // waits on. A closed or failed connection sets failed_.
        w->ready_ = state == PA_CONTEXT_READY;
        w->failed_ = !PA_CONTEXT_IS_GOOD(state);
        w->changed_.notify_all();
    }
    // Runs on the loop thread: the time is taken as the announcement arrives, and the query that
    // follows tells whether it was the mute that changed.
    static void OnEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                        void* self) {
        // Taken before the mutex and the query, so neither adds to the measured time.
        const Clock::time_point now = Clock::now();
        auto* w = static_cast<MuteWatcher*>(self);
        {
            const std::lock_guard lock(w->mutex_);
            // The type holds facility and kind in separate bits, hence the two masks. An empty
            // index_ compares unequal to any index, so events before the source is known are
            // dropped.
            if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SOURCE ||
                (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_CHANGE ||
                index != w->index_) {
                return;
            }
            w->lastEvent_ = now;
        }
        // No loop lock is needed on the loop thread itself.
        pa_operation_unref(
            pa_context_get_source_info_by_index(context, index, &MuteWatcher::OnInfo, self));
    }
    static void OnInfo(pa_context* /*context*/, const pa_source_info* info, int eol, void* self) {
        // The end of a list and an error both come with a nonzero eol and no source.
        if (eol != 0 || info == nullptr) return;
        auto* w = static_cast<MuteWatcher*>(self);
        const std::lock_guard lock(w->mutex_);
        const bool muted = info->mute != 0;
        // The first answer, from the constructor's query, sets the starting point and is not
        // counted as a change.
        if (!w->index_) {
            w->index_ = info->index;
            w->muted_ = muted;
        } else if (muted != w->muted_) {
            w->muted_ = muted;
            // The stamp is the event's arrival, not this answer's, so the query's round trip is
            // left out.
            w->changeTimes_.push_back(w->lastEvent_);
        } else {
            ++w->otherEvents_;
        }
        w->changed_.notify_all();
    }

    // What the loop thread's callbacks touch is declared first, so it outlives the loop.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ready_ = false;
    bool failed_ = false;
    std::optional<std::uint32_t> index_;
    bool muted_ = false;
    Clock::time_point lastEvent_{};
    std::vector<Clock::time_point> changeTimes_;
    int otherEvents_ = 0;

    std::string sourceName_;
    std::unique_ptr<pa_threaded_mainloop, LoopFree> loop_;
    std::unique_ptr<pa_context, ContextUnref> context_;
    // Destroyed first, also when the constructor throws: no callback runs after it.
    struct Stopper {
        pa_threaded_mainloop* loop = nullptr;
        pa_context* context = nullptr;
        Stopper() = default;
        Stopper(const Stopper&) = delete;
        Stopper& operator=(const Stopper&) = delete;
        ~Stopper() {
            // Stopping joins the loop thread, after which the disconnect needs no lock. mutex_ is
            // still alive should the disconnect call OnState.
            if (loop != nullptr) pa_threaded_mainloop_stop(loop);
            if (context != nullptr) pa_context_disconnect(context);
        }
    } stopper_;
};

// One fresh connection with one query, driven on this thread: what a toggle would cost on top
// if zormon's sound-server backend did not keep its connection open.
double FreshConnectionMs(const std::string& server) {
    struct LoopFree {
        void operator()(pa_mainloop* l) const { pa_mainloop_free(l); }
    };
    struct ContextEnd {
        // Runs before LoopFree, since the context is declared after the loop it uses.
        void operator()(pa_context* c) const {
            pa_context_disconnect(c);
            pa_context_unref(c);
        }
    };
    const auto start = Clock::now();
    const std::unique_ptr<pa_mainloop, LoopFree> loop(pa_mainloop_new());
    const std::unique_ptr<pa_context, ContextEnd> context(
        pa_context_new(pa_mainloop_get_api(loop.get()), "zor bench probe"));
    // The flag makes a missing server an error instead of starting a new one.
    if (!context ||
        pa_context_connect(context.get(), server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        throw SetupError("cannot connect to PulseAudio at " + server);
    }
    const auto iterate = [&] {
        // The 1 makes the call block until there is something to do, so the loops below do not
        // spin.
        if (pa_mainloop_iterate(loop.get(), 1, nullptr) < 0) {
            throw SetupError("PulseAudio connection lost");
        }
    };
    while (pa_context_get_state(context.get()) != PA_CONTEXT_READY) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context.get()))) {
            throw SetupError("cannot connect to PulseAudio at " + server);
        }
        iterate();
    }
    // The answer itself is not used; the operation leaves RUNNING once it has arrived.
    pa_operation* op = pa_context_get_server_info(
        context.get(), [](pa_context*, const pa_server_info*, void*) {}, nullptr);
    while (op != nullptr && pa_operation_get_state(op) == PA_OPERATION_RUNNING) iterate();
    if (op != nullptr) pa_operation_unref(op);
    // The time is taken before the locals are destroyed, so the disconnect is not part of it.
    return Ms(Clock::now() - start);
}

// Nearest-rank percentile of sorted values.
double Percentile(const std::vector<double>& sorted, double p) {
    // Of 199 sorted values p = 0.99 gives ceil(197.01) = 198, so index 197, the second largest.
    // The clamp keeps a small p at the first value; an empty vector is not allowed.
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// The stored current profile gets MUTE(MICROPHONE) on the button whose report the bench sends.
void AssignMicMuteButton() {
    // Run calls this before zormon starts, so that the monitor finds the assignment in the stored
    // profile.
    const zor::Session session;
    zor::TDM& dm = *session.dm;
    const int row = zor::FindFunctionRow(zor::kMenuMicMute);
    if (row < 0) throw SetupError("no MUTE(MICROPHONE) row in the function table");
    // The button holds the row's position in the function table, not the menu id it was found by.
    dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[kMicMuteButton].FunctionIndex =
        static_cast<std::uint16_t>(row);
    dm.SaveBackToCurrentProfileInfo();
    dm.SaveCurrentProfileInfoToRegistry();
}

struct Options {
    int idleSeconds = kDefaultIdleSeconds;
    int presses = kDefaultPresses;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Unknown names leave the pointer null and get the usage error, as does an option without
        // its value.
        int* target = arg == "--idle-seconds" ? &options.idleSeconds
                      : arg == "--presses"    ? &options.presses
                                              : nullptr;
        if (target == nullptr || !hasValue) {
            throw SetupError("usage: monitor_bench [--idle-seconds N] [--presses N]");
        }
        *target = std::atoi(argv[++i]);
        // atoi gives 0 for text that is not a number, so "abc" is refused along with 0 and
        // negatives.
        if (*target <= 0) throw SetupError(std::string(arg) + " needs a positive number");
    }
    return options;
}

// Collects what the summary needs: MeasureIdle fills the rates, MeasureLatency the press times and
// Run the memory sizes.
struct Figures {
    double wakeupsPerSecond = 0;
    double cpuMsPerSecond = 0;
    long zormonRssKiB = 0;
    long trayRssKiB = 0;
    double medianMs = 0;
    double p99Ms = 0;
    double firstPressMs = 0;
};

void MeasureIdle(Child& zormon, int seconds, Figures& figures) {
    const auto before = SampleThreads(zormon.Pid());
    const double cpuBefore = CpuSeconds(zormon.Pid());
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // The real length of the window, as a sleep may overrun.
    const double window = std::chrono::duration<double>(Clock::now() - start).count();
    const auto after = SampleThreads(zormon.Pid());
    const double cpu = CpuSeconds(zormon.Pid()) - cpuBefore;
    // An ended process would leave no threads to count and pass for a perfectly quiet one.
    if (!zormon.Alive()) throw SetupError("zormon exited while idle:\n" + zormon.LogTail());

    // Threads that ended within the window are not counted; those started in it count whole.
    long total = 0;
    std::map<std::string, long> byName;
    for (const auto& [tid, sample] : after) {
        const auto old = before.find(tid);
        const long n = sample.switches - (old == before.end() ? 0 : old->second.switches);
        total += n;
        // The printout adds up threads that share a name.
        byName[sample.name] += n;
    }
    figures.wakeupsPerSecond = static_cast<double>(total) / window;
    // 0.03 s of CPU time in a 30 s window gives 1 ms per second.
    figures.cpuMsPerSecond = cpu * 1000.0 / window;
    std::printf(
        "idle: %ld wake-ups in %.1f s = %.2f per second; CPU %.3f ms per second; %zu "
        "threads at the start, %zu at the end (the switches of threads that ended in the "
        "window are lost)\n",
        total, window, figures.wakeupsPerSecond, figures.cpuMsPerSecond, before.size(),
        after.size());
    std::printf("idle: wake-ups per second by thread:");
    for (const auto& [name, n] : byName) {
        std::printf(" %s %.2f;", name.c_str(), static_cast<double>(n) / window);
    }
    std::printf("\n");
}

void MeasureLatency(CtlConnection& ctl, Child& zormon, const std::string& pulseServer, int presses,
                    Figures& figures) {
    // Connected before the first press, so the starting mute state is known. Each press toggles
    // it, so the wait expects one change per press, whichever way it goes.
    MuteWatcher watcher(pulseServer, zor::test::kPulseSourceName);
    std::vector<double> fromSend;
    std::vector<double> fromReply;
    std::vector<double> ctlRoundTrip;
    int seen = watcher.Changes();
    for (int i = 0; i < presses; ++i) {
        const auto sent = Clock::now();
        (void)ctl.Send(kMicMuteButtonReport);
        const auto replied = Clock::now();
        const auto changed = watcher.WaitForChange(seen, kChangeLimit);
        if (!changed) {
            throw SetupError("press " + std::to_string(i + 1) +
                             ": the microphone's mute did not change within " +
                             std::to_string(std::chrono::milliseconds(kChangeLimit).count()) +
                             " ms" + (zormon.Alive() ? "" : " (zormon has exited)") +
                             "; zormon's output:\n" + zormon.LogTail());
        }
        ++seen;
        fromSend.push_back(Ms(*changed - sent));
        // Can be negative: zormon may act on the report before this program has read the reply.
        fromReply.push_back(Ms(*changed - replied));
        ctlRoundTrip.push_back(Ms(replied - sent));
        // The first press opens the audio module and connects to the sound server; presses in
        // the seconds after it took up to ~30 ms here, so the rest are measured after a pause.
        std::this_thread::sleep_for(i == 0 ? kAfterFirstPress : kPressGap);
    }
    // The first press opens the audio module and reaches the sound server; the monitor no
    // longer does that at its start, so it is told apart from the steady state.
    const double firstMs = fromSend.front();
    // A single press is kept, or the percentiles would have no value; it then serves as both first
    // press and steady state.
    if (fromSend.size() > 1) {
        // The first press is still at the front here, because sorting comes later.
        for (auto* v : {&fromSend, &fromReply, &ctlRoundTrip}) v->erase(v->begin());
    }
    std::vector<double> connection;
    // As many probes as presses, made one after another once the presses are over, so they do not
    // disturb them.
    for (int i = 0; i < presses; ++i) connection.push_back(FreshConnectionMs(pulseServer));
    for (auto* v : {&fromSend, &fromReply, &ctlRoundTrip, &connection}) {
        // Percentile needs sorted input, and the maximum is printed as the last element.
        std::sort(v->begin(), v->end());
    }
    figures.medianMs = Percentile(fromSend, 0.5);
    figures.p99Ms = Percentile(fromSend, 0.99);
    std::printf("latency: %d presses, %d mute changes seen, %d other changes of the source\n",
                presses, seen, watcher.OtherChangeEvents());
    std::printf(
        "latency: the first press, which opens the audio module and connects to the sound "
        "server: %.3f ms; the figures below are of the other %zu\n",
        firstMs, fromSend.size());
    figures.firstPressMs = firstMs;
    std::printf(
        "latency: from just before the report command is sent to the change event: "
        "median %.3f ms, p99 %.3f ms, max %.3f ms\n",
        figures.medianMs, figures.p99Ms, fromSend.back());
    std::printf(
        "latency: of which the control command's round trip to zorsim: median %.3f ms, "
        "p99 %.3f ms; from its reply to the change event: median %.3f ms, p99 %.3f ms\n",
        Percentile(ctlRoundTrip, 0.5), Percentile(ctlRoundTrip, 0.99), Percentile(fromReply, 0.5),
        Percentile(fromReply, 0.99));
    std::printf(
        "latency: for comparison, one fresh connection to the sound server with one "
        "query, from this process: median %.3f ms, p99 %.3f ms (zormon keeps its "
        "connection open)\n",
        Percentile(connection, 0.5), Percentile(connection, 0.99));
}

int Run(const Options& options, const fs::path& bin) {
    zor::bench::MonitorRig rig(bin, {"zorsim", "zormon", "zor_minimal_tray"});
    const fs::path logs = rig.Logs();
    CtlConnection& ctl = rig.Ctl();
    AssignMicMuteButton();

    std::printf(
        "monitor bench: zormon against zorsim and a private PulseAudio server; idle "
        "window %d s, %d presses\n",
        options.idleSeconds, options.presses);
    Figures figures;
    Child zormon({(bin / "zormon").string()}, logs / "zormon.log");
    const auto zormonStart = Clock::now();
    WaitUntilReaderOpen(ctl, zormon);
    std::printf("idle: zormon's reader open %.2f s after its start\n",
                std::chrono::duration<double>(Clock::now() - zormonStart).count());
    std::this_thread::sleep_for(kIdleSettle);
    // Measured before any press: the first one opens the audio module, which could change the idle
    // wake-ups and the memory figure taken next.
    MeasureIdle(zormon, options.idleSeconds, figures);
    figures.zormonRssKiB = VmRssKiB(zormon.Pid());

    {
        // In a block of its own, so that the tray's Child is destroyed before the latency is
        // measured.
        Child tray({(bin / "zor_minimal_tray").string()}, logs / "tray.log");
        std::this_thread::sleep_for(kTrayStartWait);
        if (!tray.Alive()) throw SetupError("the minimal tray exited:\n" + tray.LogTail());
        figures.trayRssKiB = VmRssKiB(tray.Pid());
    }
    std::printf("memory: VmRSS zormon %ld KiB (idle), minimal Qt tray %ld KiB (after %lld s)\n",
                figures.zormonRssKiB, figures.trayRssKiB,
                static_cast<long long>(std::chrono::seconds(kTrayStartWait).count()));

    MeasureLatency(ctl, zormon, rig.PulseAddress(), options.presses, figures);

    // 5 wake-ups per second would give 5 / 500 = 0.01.
    const double ratio = figures.wakeupsPerSecond / kOldPollWakeupsPerSecond;
    std::printf("\nsummary\n");
    std::printf(
        "idle wake-ups: %.2f per second, %.4f of the old 2 ms poll's %.0f per second "
        "(goal: none caused by our code)\n",
        figures.wakeupsPerSecond, ratio, kOldPollWakeupsPerSecond);
    std::printf("idle CPU: %.3f ms per second\n", figures.cpuMsPerSecond);
    std::printf(
        "mute latency after the first press: median %.3f ms, p99 %.3f ms (goal p99 < %.1f ms: "
        "%s); the first press %.3f ms\n",
        figures.medianMs, figures.p99Ms, kLatencyGoalMs,
        figures.p99Ms < kLatencyGoalMs ? "met" : "NOT MET", figures.firstPressMs);
    std::printf(
        "memory: zormon %.1f MiB, minimal Qt tray %.1f MiB, ratio %.2f\n",
        static_cast<double>(figures.zormonRssKiB) / kKiBPerMiB,
        static_cast<double>(figures.trayRssKiB) / kKiBPerMiB,
        static_cast<double>(figures.zormonRssKiB) / static_cast<double>(figures.trayRssKiB));
    // A difference of 5000 KiB is 4.9 MiB and meets the goal of 5.
    const double aboveMiB =
        static_cast<double>(figures.zormonRssKiB - figures.trayRssKiB) / kKiBPerMiB;
    std::printf("memory: zormon above the minimal tray: %.1f MiB (goal <= %.0f MiB: %s)\n",
                aboveMiB, kMemoryAboveTrayGoalMiB,
                aboveMiB <= kMemoryAboveTrayGoalMiB ? "met" : "NOT MET");
    // Missed goals are printed and still end with 0.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = ParseOptions(argc, argv);
        return Run(options, fs::absolute(argv[0]).parent_path());
    } catch (const std::exception& error) {
        // stdout is flushed first, so that figures already printed come before the error.
        std::fflush(stdout);
        std::cerr << "monitor_bench: cannot run: " << error.what() << '\n';
        return 1;
    }
}
