// How long the configuration window's event loop stands still while APPLY writes the heaviest
// load (all five profiles changed, 25 macros of 59 steps) into zorsim with modelled USB
// full-speed transfers. A 1 ms timer on the window's thread stamps every turn of the loop; the
// longest gap between two stamps is the longest stall. For comparison, in the same run, the same
// pipeline writes through the transport on the loop's thread and only pumps between steps.
#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/count_option.h"
#include "bench/full_apply_load.h"
#include "bench/no_peer.h"
#include "bench/sim_control.h"
#include "config_app/qt_message_pump.h"
#include "config_app/tzorcfgmain.h"
#include "config_core/apply_pipeline.h"
#include "device/sim_backend.h"
#include "platform/file_settings_store.h"
#include "platform/folders.h"
#include "platform/qt/qt_main_thread_invoker.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_env.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using zor::bench::JsonNumber;
using zor::bench::SimControl;

// Only printed as met or NOT MET; missing it does not change the exit status.
constexpr double kStallGoalMs = 20.0;
constexpr auto kSocketLimit = 5s;
constexpr auto kExposeLimit = 10s;
constexpr auto kPollStep = 5ms;
constexpr int kProbeIntervalMs = 1;
// Both halves of a round must raise zorsim's transfer_count by exactly this much, or Run returns
// 1.
constexpr long kExpectedTransfers = 58;
constexpr std::size_t kStallsShown = 5;

// Thrown when nothing can be measured; main prints it and returns 1.
class SetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Nearest-rank percentile of sorted values.
double Percentile(const std::vector<double>& sorted, double p) {
    // The rank counts from 1: p 0.99 of 150 values gives 148.5, rounded up to 149, so index 148.
    // The clamp lifts rank 0 to 1. There must be at least one value.
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// Stamps each turn of this thread's event loop (nested loops included): a timer that is due
// every millisecond runs as soon as the loop gets to it.
class LoopStallProbe {
public:
    struct Gap {
        double ms = 0;
        double atMs = 0;  // its start, from Start
    };

    LoopStallProbe() {
        // Qt's default coarse timer may shift its timeouts to save wake-ups, which would blur gaps
        // of a millisecond.
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kProbeIntervalMs);
        // The lambda keeps this, so the probe must stay at one address; its QTimer member, which
        // can be neither copied nor moved, ensures that.
        QObject::connect(&timer_, &QTimer::timeout, &timer_,
                         [this] { stamps_.push_back(Clock::now()); });
    }
    void Start() {
        // Drops the stamps of an earlier run and seeds the list, so the time before the first
        // timeout counts as a gap too.
        stamps_.assign(1, Clock::now());
        timer_.start();
    }
    // The gaps between consecutive stamps, the first from Start and the last until now, longest
    // first.
    std::vector<Gap> Stop() {
        // Closes the last gap. If the loop never turned, the list holds just the two stamps from
        // Start and Stop, and the single gap between them covers the whole run.
        stamps_.push_back(Clock::now());
        timer_.stop();
        std::vector<Gap> gaps;
        for (std::size_t i = 1; i < stamps_.size(); ++i) {
            // Stamps at 0, 1, 26 and 27 ms give gaps of 1 ms at 0, 25 ms at 1 and 1 ms at 26;
            // after the sort the 25 ms gap is in front.
            gaps.push_back({Ms(stamps_[i] - stamps_[i - 1]), Ms(stamps_[i - 1] - stamps_[0])});
        }
        std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.ms > b.ms; });
        return gaps;
    }

private:
    QTimer timer_;
    std::vector<Clock::time_point> stamps_;
};

// The result of one Measure call. The stall figures come from the probe's gaps, wallMs from a
// clock of its own around the apply, and transfers from zorsim's counter.
struct Figures {
    // Run accepts only "written" here; any other text makes the bench fail.
    std::string outcome;
    long transfers = 0;
    double wallMs = 0;
    double longestMs = 0;
    double firstTurnMs = 0;     // from the click to the loop's first turn: the save comes first
    double longestLaterMs = 0;  // the longest stall after that
    double p99Ms = 0;
    std::size_t gaps = 0;
    std::vector<LoopStallProbe::Gap> longest;  // the few longest, longest first
};

// Runs `apply` from inside the event loop, as a click would, with the probe running.
Figures Measure(const std::string& socket, const std::function<std::string()>& apply) {
    // The counter runs on across applies, so only the difference between two dumps belongs to this
    // one. Both dumps are taken outside the probe's span, which keeps their socket work out of the
    // gaps.
    const long before = JsonNumber(SimControl(socket, "dump"), "transfer_count");
    LoopStallProbe probe;
    Figures figures;
    std::vector<LoopStallProbe::Gap> gaps;
    QEventLoop loop;
    // Fires once loop.exec() below is running. The probe, the apply and the quit all have to
    // happen inside that call, as exec() returns only after quit().
    QTimer::singleShot(0, &loop, [&] {
        probe.Start();
        const auto start = Clock::now();
        // Qt does not support exceptions passing through its event loop. Caught here, a failure
        // becomes the outcome text, and the probe is still stopped and the loop still left.
        try {
            figures.outcome = apply();
        } catch (const std::exception& error) {
            figures.outcome = std::string("failed: ") + error.what();
        }
        figures.wallMs = Ms(Clock::now() - start);
        gaps = probe.Stop();
        loop.quit();
    });
    loop.exec();
    figures.transfers = JsonNumber(SimControl(socket, "dump"), "transfer_count") - before;
    std::vector<double> sorted;
    for (const auto& gap : gaps) {
        sorted.push_back(gap.ms);
        // The first gap starts at the very stamp that offsets are taken from, so its offset is
        // exactly 0 and the comparison of doubles is exact.
        if (gap.atMs == 0.0) {
            figures.firstTurnMs = gap.ms;
        } else {
            figures.longestLaterMs = std::max(figures.longestLaterMs, gap.ms);
        }
    }
    // The gaps arrive longest first, but Percentile needs ascending order, so the lengths are
    // sorted in a list of their own.
    std::sort(sorted.begin(), sorted.end());
    // Never empty: Start and Stop each leave a stamp, which makes at least one gap.
    figures.longestMs = sorted.back();
    figures.p99Ms = Percentile(sorted, 0.99);
    figures.gaps = sorted.size();
    // Stop has sorted the gaps, so the first kStallsShown are the longest; the min covers a run
    // with fewer.
    figures.longest.assign(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(
                                                            std::min(gaps.size(), kStallsShown)));
    return figures;
}

void Print(const char* what, const Figures& f) {
    std::printf(
        "%s: outcome %s, %ld transfers, wall %.1f ms, longest event-loop stall %.1f ms, "
        "p99 gap %.2f ms (%zu gaps; goal <= %.0f ms: %s)\n",
        what, f.outcome.c_str(), f.transfers, f.wallMs, f.longestMs, f.p99Ms, f.gaps, kStallGoalMs,
        f.longestMs <= kStallGoalMs ? "met" : "NOT MET");
    std::printf("  longest stalls (ms at ms into the apply):");
    for (const auto& gap : f.longest) std::printf(" %.1f at %.0f;", gap.ms, gap.atMs);
    std::printf(
        "\n  click to the loop's first turn (holds the save that opens the apply) %.1f ms; "
        "longest stall after it %.1f ms\n",
        f.firstTurnMs, f.longestLaterMs);
}

// What the window asks of the user: messages are kept, everything else is cancelled.
class RecordingDialogs final : public zor::IConfigDialogs {
public:
    // Keeps a reference: the vector must outlive the dialogs, and Outcome reads the same vector
    // after the apply.
    explicit RecordingDialogs(std::vector<std::string>& shown) : shown_(shown) {}
    int ShowSingleKeyDialog(zor::TSINGLEKEYINFO&) override { return zor::kModalCancel; }
    int ShowComboKeyDialog(zor::TCOMBOKEYINFO&) override { return zor::kModalCancel; }
    int ShowFireKeyDialog(zor::TFIREKEYINFO&) override { return zor::kModalCancel; }
    int ShowCreateMacroDialog(std::string&, const std::string&) override {
        return zor::kModalCancel;
    }
    int ShowMessageDialog(const QString& title, const QString& text) override {
        shown_.push_back((title + ": " + text).toStdString());
        return zor::kModalOk;
    }
    int ShowMessageDialog2(const QString& title, const QString& text, const QString&) override {
        // Goes through the plain form, so both kinds of message end up in shown_.
        return ShowMessageDialog(title, text);
    }

private:
    std::vector<std::string>& shown_;
};

// Every chooser answers with an empty optional, as when the user picks nothing, so no file or
// colour dialog can open and hold up a measurement.
class NoChoosers final : public zor::IConfigChoosers {
public:
    std::optional<fs::path> OpenProfileFile(QWidget*, const QString&) override { return {}; }
    std::optional<fs::path> SaveProfileFile(QWidget*, const QString&) override { return {}; }
    std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return {}; }
};

// No monitor is started.
class NoShell final : public zor::IShell {
public:
    bool StartProgram(const fs::path&, const fs::path&) override { return false; }
    bool OpenAddress(const std::string&) override { return false; }
};

// The comparison pipeline's side of the user interface. Its messages go to the same kind of list
// as the window's, so Outcome judges both ways of writing by one rule; progress is ignored.
class PlainHost final : public zor::IApplyHost {
public:
    explicit PlainHost(std::vector<std::string>& shown) : shown_(shown) {}
    void ShowMessageDialog(const std::string& title, const std::string& text) override {
        shown_.push_back(title + ": " + text);
    }
    void StartProgress(bool) override {}

private:
    std::vector<std::string>& shown_;
};

// Judges an apply by its traces: any message shown, or any profile still marked as changed, means
// it was not written. The message wins if both are present. Needs `shown` to be emptied before the
// apply. Profiles count from 0 here but from 1 in the text, so index 2 is reported as profile 3.
std::string Outcome(zor::TDM& dm, const std::vector<std::string>& shown) {
    if (!shown.empty()) return "NOT WRITTEN (" + shown.front() + ")";
    for (int p = 0; p < zor::kProfileCount; ++p) {
        if (dm.IsProfileChanged(p)) return "NOT WRITTEN (profile " + std::to_string(p + 1) + ")";
    }
    return "written";
}

// Starts zorsim, builds the real window and a plain pipeline on the same data, then measures both
// in each round. Returns 0 only if every apply in every round was written with the expected number
// of transfers.
int Run(int rounds, const fs::path& bin, const zor::test::TempHome& home) {
    if (!fs::exists(bin / "zorsim")) throw SetupError((bin / "zorsim").string() + " not built");
    const std::string socket = (home.RuntimeDir() / "zorsim.sock").string();
    zor::test::ChildProcess sim(
        {(bin / "zorsim").string(), "--socket", socket, "--usb-timing", "full-speed"},
        home.Home() / "zorsim.log");
    // The callback ends the wait early when zorsim dies at start, rather than after the full
    // limit.
    if (!zor::bench::WaitUntilListening(socket, kSocketLimit, [&sim] { return sim.Alive(); })) {
        throw SetupError("zorsim did not listen on " + socket);
    }

    const zor::XdgUserFolders folders;
    zor::FileSettingsStore store(folders.SettingsBase());
    const zor::SystemClock clock;
    const zor::IniFile config;
    zor::TDM dm(zor::TDMServices{store, folders, clock, config});
    zor::SimBackend windowBackend(socket);
    zor::QtMainThreadInvoker mainThread;
    zor::bench::NoPeer monitor;
    NoShell shell;
    zor::NullSystemMouseSettings desktop;
    NoChoosers choosers;
    std::vector<std::string> shown;
    // What is named here is declared before the window, and locals are destroyed in reverse order,
    // so the window goes first and never outlives a service.
    const zor::ConfigServices services{dm,
                                       store,
                                       windowBackend,
                                       config,
                                       mainThread,
                                       monitor,
                                       shell,
                                       desktop,
                                       choosers,
                                       clock,
                                       bin,
                                       [&shown](QWidget*) { return std::make_unique<RecordingDialogs>(shown); },
                                       {}};
    zor::TZORCFGMAIN window(services);
    window.show();
    const auto shownAt = Clock::now();
    // Waits for the window to be on screen, so that its first showing does not fall into the first
    // measured apply. The handle may still be null before the native window exists.
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        if (Clock::now() - shownAt > kExposeLimit) throw SetupError("the window was not exposed");
        // Exposure arrives as an event on this thread, so the wait has to process events; a plain
        // sleep would never see it.
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(kPollStep.count()));
    }
    auto* applyButton = window.findChild<QAbstractButton*>(QStringLiteral("BtnApply"));
    if (applyButton == nullptr) throw SetupError("the window has no BtnApply");

    // The comparison: the plain transport on this thread, a pump that runs the loop between
    // steps and in the pauses.
    zor::SimBackend plainBackend(socket);
    zor::TuiHIDData plainHid(plainBackend, config, nullptr);
    plainHid.SetUsageAndPage(dm.FUsageAndPage);
    zor::QtMessagePump pump;
    PlainHost host(shown);
    // Shares dm and the macro sets with the window, so both halves of a round write from the same
    // data.
    zor::ApplyPipeline plain(
        {dm, window.MacroSets(), plainHid, pump, desktop, monitor, host, clock});

    std::printf(
        "zorcfg apply bench: %d changed profiles, %d macros of %d steps, zorsim --usb-timing "
        "full-speed, %s platform, probe timer %d ms, %d round(s)\n",
        zor::kProfileCount, zor::kProfileCount * zor::bench::kMacrosPerProfile,
        zor::bench::kStepsPerMacro, qPrintable(QGuiApplication::platformName()), kProbeIntervalMs,
        rounds);
    bool allWritten = true;
    std::vector<double> ratios;
    std::vector<double> laterRatios;
    for (int round = 1; round <= rounds; ++round) {
        // Loaded afresh before each half: after a successful apply no profile is marked as
        // changed, so the second half would otherwise start without the load.
        zor::bench::PrepareFullApply(dm, window.MacroSets());
        window.SetData();
        // Outcome takes any message as a failure, so one left from an earlier apply would spoil
        // this one.
        shown.clear();
        const Figures inWindow = Measure(socket, [&] {
            // click() runs the button's handlers before it returns, so the outcome can be read
            // right after it. The probe can stamp during the click only when the handlers let
            // events be processed.
            applyButton->click();
            return Outcome(dm, shown);
        });
        Print("window APPLY, transfers off the event loop", inWindow);

        zor::bench::PrepareFullApply(dm, window.MacroSets());
        shown.clear();
        const Figures onLoop = Measure(socket, [&] {
            const zor::ApplyResult result =
                plain.ApplySettings(zor::SystemMouseSettingsOf(dm.FCurrentProfileInfo), false);
            // The pipeline's own result is not enough: Outcome still looks for messages and for
            // profiles left marked as changed.
            return result.outcome == zor::ApplyResult::Outcome::Written ? Outcome(dm, shown)
                                                                        : "NOT WRITTEN";
        });
        Print("plain pipeline, transfers on the event loop (comparison)", onLoop);
        // Above 1 means the window stalls for less time than the plain pipeline: 120 ms on the
        // loop against 8 ms in the window gives 15.0.
        ratios.push_back(onLoop.longestMs / inWindow.longestMs);
        laterRatios.push_back(onLoop.longestLaterMs / inWindow.longestLaterMs);
        std::printf(
            "round %d: longest stall on the loop / in the window = %.1f; after the first turn "
            "= %.1f\n",
            round, ratios.back(), laterRatios.back());
        // Once false it stays false, so one bad round fails the whole bench, though the later
        // rounds still run and print.
        allWritten = allWritten && inWindow.outcome == "written" && onLoop.outcome == "written" &&
                     inWindow.transfers == kExpectedTransfers &&
                     onLoop.transfers == kExpectedTransfers;
    }
    // Percentile expects ascending values. At 0.5 it returns a measured value, not a mean: of the
    // four ratios 1, 2, 3 and 4 it takes rank 2, which is 2.
    std::sort(ratios.begin(), ratios.end());
    std::sort(laterRatios.begin(), laterRatios.end());
    std::printf(
        "summary (median of %d round(s)): longest stall on the loop / in the window %.1f over the "
        "whole apply, %.1f after the loop's first turn\n",
        rounds, Percentile(ratios, 0.5), Percentile(laterRatios, 0.5));
    return allWritten ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = zor::bench::CountOption(argc, argv, "--rounds", 1);
    // A count of 0 is answered with the usage text and status 2, so Run has at least one round and
    // the ratio lists are not empty.
    if (rounds == 0) {
        std::cerr << "usage: zorcfg_apply_bench [--rounds N]\n";
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a platform chosen by the caller is kept
    try {
        // Before the application, which settles its runtime folder when it starts.
        const zor::test::TempHome home;
        // Declared after `home` and so destroyed before it. The window lives inside Run and is
        // gone before the application, as Qt requires of widgets.
        QApplication app(argc, argv);
        // zorsim is looked for in the directory of argv[0], resolved against the current
        // directory.
        return Run(rounds, fs::absolute(argv[0]).parent_path(), home);
    } catch (const std::exception& error) {
        // Pushes out the buffered figures first, so that they come before the error when both
        // streams go to one place.
        std::fflush(stdout);
        std::cerr << "zorcfg_apply_bench: cannot run: " << error.what() << '\n';
        return 1;
    }
}
