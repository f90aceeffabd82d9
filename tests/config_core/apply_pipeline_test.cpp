#include "config_core/apply_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "config_core/mouse_written_state.h"
#include "device/device_commands.h"
#include "device/device_encoders.h"
#include "macro/default_macro_set.h"
#include "macro/macro_steps.h"
#include "platform/ole_date.h"
#include "profile/wide_text.h"
#include "tests/support/firmware_backend.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/temp_env.h"

namespace zor::test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
constexpr const char* kKey = "software\\software\\vivozururi";

class CountingPump final : public IMessagePump {
public:
    void PumpMessages() override { ++pumps; }
    void Sleep(std::chrono::milliseconds d) override { slept += d; }
    int pumps = 0;
    std::chrono::milliseconds slept{0};
};

class RecordingDesktop final : public ISystemMouseSettings {
public:
    void SetAcceleration(int a, int b, int c) override { Record({a, b, c}); }
    void SetPointerSpeed(int speed) override { Record({speed}); }
    void SetWheelScrollLines(int lines) override { Record({lines}); }
    void SetDoubleClickTime(int) override {}
    std::vector<std::vector<int>> WaitForCalls(std::size_t n) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 5s, [&] { return calls_.size() >= n; });
        return calls_;
    }

private:
    void Record(std::vector<int> call) {
        const std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::vector<int>> calls_;
};

// Holds the worker in its first call until the pipeline is about to go, then notes every call
// that comes after the pipeline is gone.
class LingeringDesktop final : public ISystemMouseSettings {
public:
    void SetAcceleration(int, int, int) override {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return released_; });
        Note();
    }
    void SetPointerSpeed(int) override {
        const std::lock_guard lock(mutex_);
        Note();
    }
    void SetWheelScrollLines(int) override {
        const std::lock_guard lock(mutex_);
        Note();
    }
    void SetDoubleClickTime(int) override {}

    void Release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    void PipelineGone() {
        const std::lock_guard lock(mutex_);
        gone_ = true;
    }
    // The calls made once the pipeline was gone, after all three came.
    int LateCalls() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return calls_ == 3; });
        return late_;
    }

private:
    void Note() {
        ++calls_;
        if (gone_) ++late_;
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    bool gone_ = false;
    int calls_ = 0;
    int late_ = 0;
};

class RecordingMessenger final : public IPeerMessenger {
public:
    struct Sent {
        std::string className;
        std::uint32_t msg;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    bool FindPeerWindow(const std::string&) override { return false; }
    std::optional<std::intptr_t> SendPeerMessage(const std::string& c, std::uint32_t m,
                                                 std::uintptr_t w, std::intptr_t l) override {
        sent.push_back({c, m, w, l});
        return std::nullopt;
    }
    bool PostPeerMessage(const std::string&, std::uint32_t, std::uintptr_t,
                         std::intptr_t) override {
        return false;
    }
    bool ActivatePeer(const std::string&) override { return false; }
    std::vector<Sent> sent;
};

class RecordingHost final : public IApplyHost {
public:
    void ShowMessageDialog(const std::string& title, const std::string& text) override {
        messages.push_back(title + ": " + text);
    }
    void StartProgress(bool slow) override {
        progress.push_back(slow);
        if (onProgress) onProgress();
    }
    std::vector<std::string> messages;
    std::vector<bool> progress;
    // Runs once the mouse's write session is open.
    std::function<void()> onProgress;
};

class FailingClock final : public IClock {
public:
    [[nodiscard]] std::chrono::system_clock::time_point Now() const override {
        throw std::runtime_error("clock unreadable");
    }
};

class ApplyTest : public ::testing::Test {
protected:
    ApplyTest() {
        dm = std::make_unique<TDM>(TDMServices{store, folders, clock, config});
        OpenDefaultMacroSet(macroSets, *dm);
    }

    ApplyResult Apply(bool reportRateChanged = false) {
        return ApplyWith(clock, reportRateChanged);
    }
    ApplyResult ApplyWith(const IClock& applyClock, bool reportRateChanged = false) {
        ApplyPipeline pipeline({*dm, macroSets, hid, pump, desktop, messenger, host, applyClock});
        if (edits) pipeline.SetStoreEdits(*edits);
        return pipeline.ApplySettings(SystemMouseSettingsOf(dm->FCurrentProfileInfo),
                                      reportRateChanged);
    }
    // Stores a polling rate into slot `slot` as another program does, beside this one's memory.
    void StoreRateElsewhere(int slot, std::uint16_t rate) {
        const auto other = std::make_unique<TDM>(TDMServices{store, folders, clock, config});
        auto info = std::make_unique<TMouseProfileInfo>();
        ASSERT_TRUE(other->ReadProfileInfo(*info, slot));
        info->ConfigInfo.ReportRate = rate;
        ASSERT_TRUE(other->SaveBackToProfileInfo(*info, slot));
        ASSERT_TRUE(other->SaveProfileInfoToRegistry(slot));
    }
    [[nodiscard]] std::uint8_t RateOnMouse(int slot) const {
        return Memory(kAddrReportRateBase + static_cast<std::uint32_t>(slot), 1)[0];
    }
    void PokeMouse(std::uint32_t address, const Bytes& bytes) {
        ASSERT_TRUE(backend.firmware.PokeMemory(address, bytes));
    }
    Bytes Memory(std::uint32_t address, std::size_t length) const {
        const auto memory = backend.firmware.Memory();
        return {memory.begin() + address, memory.begin() + address + length};
    }
    // All of the mouse's memory but the apply stamp, which differs from apply to apply.
    Bytes MemoryButTheStamp() const {
        Bytes memory = Memory(0, kDeviceMemorySize);
        std::fill_n(memory.begin() + kAddrApplyTimestamp, sizeof(double), 0);
        return memory;
    }
    // An apply as `zorctl apply [--all]` makes it: in a process of its own (nothing is marked
    // changed but by --all) that edited nothing, a second after the one before.
    ApplyResult ApplyAsZorctl(bool all) {
        clock.Advance(1s);
        const auto own = std::make_unique<TDM>(TDMServices{store, folders, clock, config});
        TuiMacroSetClass ownMacroSets;
        OpenDefaultMacroSet(ownMacroSets, *own);
        for (int p = 0; all && p < kProfileCount; ++p) own->SetProfileChanged(p, true);
        ApplyPipeline pipeline({*own, ownMacroSets, hid, pump, desktop, messenger, host, clock});
        pipeline.SetStoreEdits(StoreEdits{});
        return pipeline.ApplySettings(SystemMouseSettingsOf(own->FCurrentProfileInfo), false);
    }
    // A key down and up in each of the default set's two macros, so that they have an image.
    void GiveBothMacrosAKeyStroke() {
        auto& macros = macroSets.CurrentMacroClass();
        for (int m = 0; m < 2; ++m) {
            macros.SetMacroListIndex(m);
            macros.CurrentMacroAction()->InsertActionAfter(MakeKeyStep(1, 0x41, 0), 0);
            macros.CurrentMacroAction()->InsertActionAfter(MakeKeyStep(0, 0x41, 0), 1);
        }
        macroSets.SaveBackCurrentMacroClassDataToCurrentMacroList();
    }
    // Puts macro `macro` of the default set on button `button` of profile slot `slot`.
    void AssignMacro(int slot, int button, int macro) {
        auto info = std::make_unique<TMouseProfileInfo>();
        ASSERT_TRUE(dm->ReadProfileInfo(*info, slot));
        TBUTTONFUNCINFO& e = info->ConfigInfo.ButtonFuncInfo[button];
        e.FunctionCategory = 4;
        e.FunctionType = 17;
        e.MacroKeyInfo =
            macroSets.CurrentMacroClass().MacroKeyInfoList()[static_cast<std::size_t>(macro)];
        // Entries name their macro: every save finds it again by name.
        WriteWideText(e.MacroSetName, macroSets.CurrentMacroSetName());
        WriteWideText(e.MacroName, ReadWideText(e.MacroKeyInfo.szMacroName));
        ASSERT_TRUE(dm->SaveBackToProfileInfo(*info, slot));
        dm->SetProfileChanged(slot, true);
        if (slot == dm->FProfileIndex) {
            ASSERT_TRUE(dm->ReadCurrentProfileInfo());
        }
    }

    std::unique_ptr<ScopedEnv> tz_ = std::make_unique<ScopedEnv>("TZ", "UTC");
    TempDir dir;
    MemorySettingsStore store;
    FixedFolders folders{dir.Path() / "Documents", dir.Path() / "registry"};
    FixedClock clock{std::chrono::system_clock::time_point{std::chrono::seconds(1772600767)}};
    IniFile config;
    std::unique_ptr<TDM> dm;
    TuiMacroSetClass macroSets;
    FirmwareBackend backend;
    TuiHIDData hid{backend, config, nullptr};
    CountingPump pump;
    RecordingDesktop desktop;
    RecordingMessenger messenger;
    RecordingHost host;
    std::optional<StoreEdits> edits;  // none: everything in memory is saved
};

TEST_F(ApplyTest, FirstApplyWritesTheCurrentProfileAndTellsTheMonitor) {
    const ApplyResult result = Apply();
    ASSERT_EQ(result.outcome, ApplyResult::Outcome::Written) << result.firstError;
    const std::uint32_t page = 2 * 256;  // the first start opens on PROFILE3
    EXPECT_EQ(Memory(page + kOffsetLedBlock, 6), (Bytes{0xFF, 0xFF, 0x00, 2, 3, 0}));
    const Bytes buttons = Memory(page + kOffsetButtonBlock, kButtonBlockSize);
    EXPECT_EQ(buttons[0], 19);
    EXPECT_EQ(Bytes(buttons.begin() + 1, buttons.begin() + 5), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(Bytes(buttons.begin() + 13, buttons.begin() + 17),
              (Bytes{16, 0, 0x1E, 0}));  // slot 3: key 1
    EXPECT_EQ(Bytes(buttons.begin() + 37, buttons.begin() + 41),
              (Bytes{13, 0, 0, 0}));  // slot 9: entry 18
    const Bytes perf = Memory(page + kOffsetPerformanceBlock, kPerformanceBlockSize);
    EXPECT_EQ(perf[0], 5);
    EXPECT_EQ(perf[1], 0);  // the level read back from the (empty) mouse
    EXPECT_EQ(Bytes(perf.begin() + 2, perf.begin() + 10), (Bytes{1, 20, 0, 20, 0, 0, 0, 0}));
    EXPECT_EQ(Memory(kAddrReportRateBase + 2, 1), Bytes{2});
    // Nothing is known of what this mouse holds yet: every profile is written.
    for (int p = 0; p < kProfileCount; ++p) EXPECT_EQ(RateOnMouse(p), 2) << p;
    EXPECT_EQ(Memory(kAddrActiveProfile, 1), Bytes{2});
    double stamp = 0;
    std::memcpy(&stamp, Memory(kAddrApplyTimestamp, 8).data(), 8);
    EXPECT_DOUBLE_EQ(stamp, ToOleDate(clock.Now()));
    EXPECT_FALSE(backend.firmware.SessionOpen());
    EXPECT_EQ(backend.firmware.UpdateCount(), 1U);
    EXPECT_EQ(backend.firmware.LastUpdate(), (std::array<std::uint8_t, 2>{1, 0}));

    ASSERT_EQ(messenger.sent.size(), 1U);
    EXPECT_EQ(messenger.sent[0].className, "TZORMONMAIN");
    EXPECT_EQ(messenger.sent[0].msg, MSG_SETTINGS_APPLIED);
    EXPECT_EQ(messenger.sent[0].wParam, 1U);
    EXPECT_EQ(messenger.sent[0].lParam, 2);
    EXPECT_FALSE(dm->IsProfileChanged(2));
    EXPECT_GE(pump.slept, 200ms);  // the profile write's and the closing pause
    EXPECT_EQ(host.progress, std::vector<bool>{false});
    EXPECT_EQ(desktop.WaitForCalls(3), (std::vector<std::vector<int>>{{0, 0, 0}, {10}, {3}}));
    // Everything was saved first.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_NE(store.Find(kKey, "QELProfile" + std::to_string(n) + ".pfd"), nullptr) << n;
    }
}

TEST_F(ApplyTest, WithoutAMouseEverythingIsSavedAndNothingSent) {
    backend.plugged = false;
    dm->FCurrentProfileInfo.ConfigInfo.ReportRate = 1000;
    const ApplyResult result = Apply();
    EXPECT_EQ(result.outcome, ApplyResult::Outcome::NoMouse);
    EXPECT_EQ(host.messages,
              std::vector<std::string>{
                  "WARNING: PLEASE CONNECT YOUR MOUSE DEVICE BEFORE APPLY NEW SETTINGS!"});
    EXPECT_EQ(backend.transfers, 0);
    EXPECT_TRUE(messenger.sent.empty());
    const auto* saved = store.Find(kKey, "QELProfile3.pfd");
    ASSERT_NE(saved, nullptr);
    TMouseProfileInfo stored{};
    std::memcpy(&stored, saved->data.data(), sizeof stored);
    EXPECT_EQ(stored.ConfigInfo.ReportRate, 1000);
    EXPECT_EQ(desktop.WaitForCalls(3).size(), 3U);  // the desktop settings still apply
}

TEST_F(ApplyTest, AMouseThatMayNotBeOpenedIsToldByItsNodeInsteadOfNoMouse) {
    struct Case {
        std::uint32_t openError;
        std::string deniedPath;
        std::string message;
    };
    const Case cases[] = {
        {kErrorAccessDenied, "/dev/hidraw3#col02",
         "WARNING: THIS USER MAY NOT OPEN THE MOUSE AT /dev/hidraw3. INSTALL THE UDEV RULE "
         "70-zor.rules AND PLUG THE MOUSE IN AGAIN."},
        {kErrorGenFailure, "",
         "WARNING: PLEASE CONNECT YOUR MOUSE DEVICE BEFORE APPLY NEW SETTINGS!"},
    };
    backend.path = "/dev/hidraw3#col02";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openError);
        backend.openError = c.openError;
        host.messages.clear();
        const ApplyResult result = Apply();
        EXPECT_EQ(result.outcome, ApplyResult::Outcome::NoMouse);
        EXPECT_EQ(result.deniedPath, c.deniedPath);
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(backend.transfers, 0);
        EXPECT_TRUE(messenger.sent.empty());
    }
}

// Each save is one call of the save runner, never one inside another: the window runs it beside
// its event loop, and a nested call would run an event loop on the worker thread.
TEST_F(ApplyTest, EachSaveIsOneCallOfTheSaveRunner) {
    int depth = 0;
    int deepest = 0;
    int calls = 0;
    ApplyPipeline pipeline({*dm, macroSets, hid, pump, desktop, messenger, host, clock});
    pipeline.SetSaveRunner([&](const std::function<void()>& save) {
        ++calls;
        deepest = std::max(deepest, ++depth);
        save();
        --depth;
    });
    ASSERT_EQ(pipeline.ApplySettings(SystemMouseSettingsOf(dm->FCurrentProfileInfo), false).outcome,
              ApplyResult::Outcome::Written);
    EXPECT_GE(calls, 2);  // the save before the mouse, the level and what the mouse was given
    EXPECT_EQ(deepest, 1);
}

TEST_F(ApplyTest, DesktopWorkerEndsBeforeThePipelineGoes) {
    LingeringDesktop lingering;
    {
        ApplyPipeline pipeline({*dm, macroSets, hid, pump, lingering, messenger, host, clock});
        EXPECT_EQ(
            pipeline.ApplySettings(SystemMouseSettingsOf(dm->FCurrentProfileInfo), false).outcome,
            ApplyResult::Outcome::Written);
        lingering.Release();
    }
    lingering.PipelineGone();
    EXPECT_EQ(lingering.LateCalls(), 0);
}

TEST_F(ApplyTest, OnlyMacrosSomeProfileUsesReachTheMouse) {
    GiveBothMacrosAKeyStroke();
    ASSERT_TRUE(dm->SwitchToProfile(0));
    AssignMacro(3, 7, 1);  // only PROFILE4 uses Macro2
    ASSERT_EQ(Apply().outcome, ApplyResult::Outcome::Written);
    EXPECT_EQ(Memory(kAddrMacroBase, 6), Bytes(6, 0));  // Macro1: unused, not written
    EXPECT_EQ(Memory(kAddrMacroBase + kMacroSlotStride, 6), (Bytes{0x84, 0x04, 0, 0x04, 0x04, 0}));
    const Bytes buttons = Memory(3 * 256 + kOffsetButtonBlock, kButtonBlockSize);
    EXPECT_EQ(Bytes(buttons.begin() + 1 + 4 * 4, buttons.begin() + 5 + 4 * 4),
              (Bytes{17, 1, 6, 0}));
}

// What the mouse was given is stored, not remembered: an apply writes every profile that differs
// from it, also one another program stored, and trusts it only while the mouse still carries the
// stamp it got with it.
TEST_F(ApplyTest, TheStoredWrittenStateDecidesWhatIsWrittenAgain) {
    ASSERT_EQ(Apply().outcome, ApplyResult::Outcome::Written);
    const auto current = static_cast<std::uint32_t>(dm->FProfileIndex);
    const int other = current == 1 ? 3 : 1;
    constexpr std::uint8_t kTampered = 0x33;
    edits = StoreEdits{};  // this program edited nothing from here on

    // The mouse is the one last written: an unchanged profile is not sent again.
    PokeMouse(kAddrReportRateBase + static_cast<std::uint32_t>(other), {kTampered});
    ASSERT_EQ(Apply().outcome, ApplyResult::Outcome::Written);
    EXPECT_EQ(RateOnMouse(other), kTampered);

    // Another program stored the profile: it differs from what the mouse got, so it is written,
    // though no flag in this process says so.
    StoreRateElsewhere(other, 1000);
    ASSERT_FALSE(dm->IsProfileChanged(other));
    ASSERT_EQ(Apply().outcome, ApplyResult::Outcome::Written);
    EXPECT_EQ(RateOnMouse(other), 1);
    auto stored = std::make_unique<TMouseProfileInfo>();
    ASSERT_TRUE(dm->ReadProfileInfo(*stored, other));
    EXPECT_EQ(stored->ConfigInfo.ReportRate, 1000);  // taken over, not saved over

    // Another mouse (or this one written elsewhere since) carries another stamp: all is written.
    const int last = current == 4 ? 0 : 4;
    PokeMouse(kAddrReportRateBase + static_cast<std::uint32_t>(last), {kTampered});
    PokeMouse(kAddrApplyTimestamp, Bytes(8, 0x5A));
    ASSERT_EQ(Apply().outcome, ApplyResult::Outcome::Written);
    EXPECT_EQ(RateOnMouse(last), 2);
}

// A macro the mouse could not take blocks nothing while no button uses it.
TEST_F(ApplyTest, AnOverlongMacroNoButtonUsesDoesNotStopTheApply) {
    // The editors stop short of it; a database written elsewhere may hold one.
    auto& macros = macroSets.CurrentMacroClass();
    TMACROKEYINFO overlong = macros.MacroKeyInfoList()[0];
    overlong.MacroListCount = kMaxDeviceMacroSteps + 2;
    for (int step = 0; step < overlong.MacroListCount; ++step) {
        overlong.MacroList[step] = MakeKeyStep(static_cast<std::uint16_t>(step % 2), 0x41, 0);
    }
    ASSERT_TRUE(macros.StoreMacro(0, overlong));
    macroSets.SaveBackCurrentMacroClassDataToCurrentMacroList();
    const ApplyResult unused = Apply();
    EXPECT_EQ(unused.outcome, ApplyResult::Outcome::Written) << unused.rangeError;
    EXPECT_EQ(Memory(kAddrActiveProfile, 1), Bytes{static_cast<std::uint8_t>(dm->FProfileIndex)});

    AssignMacro(dm->FProfileIndex, 7, 0);
    const ApplyResult used = Apply();
    EXPECT_EQ(used.outcome, ApplyResult::Outcome::PartlyWritten);
    EXPECT_FALSE(used.rangeError.empty());
}

TEST_F(ApplyTest, FailedTransferIsReportedAndItsProfileStaysMarked) {
    for (int p = 0; p < kProfileCount; ++p) dm->SetProfileChanged(p, true);
    // Transfers: session 1, the stamp's read 4, time stamp 1, two reads 8, then profile 0's
    // button block.
    backend.failTransfer = 14;
    const ApplyResult result = Apply();
    EXPECT_EQ(result.outcome, ApplyResult::Outcome::PartlyWritten);
    EXPECT_EQ(result.firstError, kErrorGenFailure);
    EXPECT_EQ(result.failedProfiles, std::vector<int>{0});
    EXPECT_TRUE(dm->IsProfileChanged(0));
    for (int p = 1; p < kProfileCount; ++p) EXPECT_FALSE(dm->IsProfileChanged(p)) << p;
    // The rest of the apply still ran.
    EXPECT_EQ(Memory(kAddrActiveProfile, 1), Bytes{2});
    EXPECT_FALSE(backend.firmware.SessionOpen());
    EXPECT_EQ(backend.firmware.UpdateCount(), 1U);
    // The next apply writes it again.
    backend.failTransfer = -1;
    EXPECT_EQ(Apply().outcome, ApplyResult::Outcome::Written);
    EXPECT_FALSE(dm->IsProfileChanged(0));
    EXPECT_EQ(Memory(kOffsetLedBlock, 3), (Bytes{0x00, 0x00, 0xFF}));  // PROFILE1 yellow
}

// Whatever transfer the mouse is pulled out at, the apply says so, and the next one with the mouse
// back leaves the mouse as one clean apply does: what was not written stayed marked.
TEST_F(ApplyTest, AMouseUnpluggedAtAnyTransferIsWrittenWholeByTheNextApply) {
    AssignMacro(0, 5, 0);
    AssignMacro(4, 6, 1);
    const auto markAll = [this] {
        for (int p = 0; p < kProfileCount; ++p) dm->SetProfileChanged(p, true);
    };
    markAll();
    ASSERT_EQ(Apply().outcome, ApplyResult::Outcome::Written);
    const int total = backend.transfers;
    const Bytes clean = Memory(0, backend.firmware.Memory().size());
    for (int at = 0; at < total; ++at) {
        SCOPED_TRACE(at);
        backend.firmware = sim::Firmware{};
        backend.transfers = 0;
        backend.unplugAt = at;
        markAll();
        EXPECT_NE(Apply().outcome, ApplyResult::Outcome::Written);
        EXPECT_FALSE(backend.plugged);
        backend.plugged = true;
        backend.unplugAt = -1;
        ASSERT_EQ(Apply().outcome, ApplyResult::Outcome::Written);
        for (int p = 0; p < kProfileCount; ++p) EXPECT_FALSE(dm->IsProfileChanged(p)) << p;
        EXPECT_TRUE(Memory(0, clean.size()) == clean);
    }
}

// zorctl apply --all; zorctl set --profile 1 rate 125; zorctl apply --all, and the power goes
// during it; the mouse again; zorctl apply. Whatever the mouse kept of the interrupted apply (the
// first k of its write transfers; the host saw the rest fail at once, or only the update command
// fail), the plain apply leaves it as the uninterrupted apply does: the record of what the mouse
// received trusted none of the profiles the interrupted apply set out to write.
TEST_F(ApplyTest, WhateverPartOfAnInterruptedApplyTheMouseKeptTheNextApplyRepairs) {
    // Two macros on buttons, so that the apply writes macro images too.
    GiveBothMacrosAKeyStroke();
    AssignMacro(0, 5, 0);
    AssignMacro(4, 6, 1);
    ASSERT_EQ(Apply().outcome, ApplyResult::Outcome::Written);  // saves all that
    ASSERT_EQ(ApplyAsZorctl(true).outcome, ApplyResult::Outcome::Written);
    StoreRateElsewhere(1, 125);
    const MemorySettingsStore storeBefore = store;
    const Bytes mouseBefore = Memory(0, kDeviceMemorySize);

    const int writesBefore = backend.setTransfers;
    ASSERT_EQ(ApplyAsZorctl(true).outcome, ApplyResult::Outcome::Written);
    const int writes = backend.setTransfers - writesBefore;
    const Bytes whole = MemoryButTheStamp();
    ASSERT_EQ(RateOnMouse(1), 8);
    // The session, the stamp's read, the stamp, the level's reads, five profiles, two macros, the
    // active profile, the session's end and the update command.
    ASSERT_EQ(writes, 1 + 2 + 1 + 4 + 5 * 4 + 2 + 1 + 1 + 1);

    for (int kept = 1; kept <= writes; ++kept) {
        for (const int drop : {kept, std::max(kept, writes - 1)}) {
            SCOPED_TRACE("kept " + std::to_string(kept) + " of " + std::to_string(writes) +
                         ", gone after " + std::to_string(drop));
            store = storeBefore;
            ASSERT_TRUE(backend.firmware.LoadMemory(mouseBefore));
            backend.CutPowerAfter(kept, drop);
            const ApplyResult cut = ApplyAsZorctl(true);
            EXPECT_EQ(cut.outcome == ApplyResult::Outcome::Written, drop == writes);
            EXPECT_FALSE(backend.plugged);
            backend.plugged = true;
            const ApplyResult repair = ApplyAsZorctl(false);
            ASSERT_EQ(repair.outcome, ApplyResult::Outcome::Written) << repair.firstError;
            EXPECT_TRUE(MemoryButTheStamp() == whole);
        }
    }
}

// While an apply writes, the record says the mouse holds only the profiles it leaves alone; they
// count as received only once the update command went through.
TEST_F(ApplyTest, TheRecordTrustsTheProfilesAnApplyWritesOnlyOnceItIsThrough) {
    ASSERT_EQ(ApplyAsZorctl(true).outcome, ApplyResult::Outcome::Written);
    const MouseWrittenState before = LoadMouseWrittenState(store, kKey);
    for (const auto& digest : before.profileDigest) EXPECT_TRUE(digest.has_value());
    StoreRateElsewhere(1, 125);

    // Everything but the update command went through.
    const int writesBefore = backend.setTransfers;
    ASSERT_EQ(ApplyAsZorctl(false).outcome, ApplyResult::Outcome::Written);
    const int writes = backend.setTransfers - writesBefore;
    StoreRateElsewhere(1, 250);
    backend.CutPowerAfter(writes - 1, writes - 1);
    EXPECT_EQ(ApplyAsZorctl(false).outcome, ApplyResult::Outcome::PartlyWritten);
    // PROFILE2 and the current profile (PROFILE3), which every apply writes, are in doubt.
    const MouseWrittenState inDoubt = LoadMouseWrittenState(store, kKey);
    EXPECT_NE(inDoubt.stamp, 0U);
    for (int p = 0; p < kProfileCount; ++p) {
        EXPECT_EQ(inDoubt.profileDigest[static_cast<std::size_t>(p)].has_value(), p != 1 && p != 2)
            << p;
    }

    backend.plugged = true;
    ASSERT_EQ(ApplyAsZorctl(false).outcome, ApplyResult::Outcome::Written);
    const MouseWrittenState through = LoadMouseWrittenState(store, kKey);
    for (const auto& digest : through.profileDigest) EXPECT_TRUE(digest.has_value());
    EXPECT_EQ(RateOnMouse(1), 4);
}

TEST_F(ApplyTest, LimitEndsTheApplyButClosesTheSession) {
    dm->FCurrentProfileInfo.ConfigInfo.CPILevel = 300;
    const ApplyResult result = Apply();
    EXPECT_EQ(result.outcome, ApplyResult::Outcome::PartlyWritten);
    EXPECT_FALSE(result.rangeError.empty());
    EXPECT_FALSE(backend.firmware.SessionOpen());
    EXPECT_EQ(backend.firmware.UpdateCount(), 0U);
    EXPECT_EQ(Memory(2 * 256 + kOffsetButtonBlock, 1),
              Bytes{0});  // nothing of the profile went out
    EXPECT_TRUE(dm->IsProfileChanged(2));
    EXPECT_TRUE(messenger.sent.empty());
}

TEST_F(ApplyTest, TheLevelChosenOnTheMouseIsKeptAndAFailedReadGivesLevel0) {
    struct Case {
        const char* what;
        int failTransfer;  // session 0, the stamp's read 1..4, time stamp 5, the reads from 6 on
        std::uint8_t level;
    };
    const Case cases[] = {
        {"read back", -1, 3}, {"read failed", 6, 0}, {"second read failed", 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mouse is on PROFILE3 with its fourth DPI level.
        const Bytes active{2};
        const Bytes level{5, 3};
        ASSERT_TRUE(backend.firmware.PokeMemory(kAddrActiveProfile, active));
        ASSERT_TRUE(backend.firmware.PokeMemory(2 * 256 + kOffsetPerformanceBlock, level));
        dm->SetProfileChanged(2, true);
        backend.transfers = 0;
        backend.failTransfer = c.failTransfer;
        const ApplyResult result = Apply();
        EXPECT_EQ(result.outcome, ApplyResult::Outcome::Written) << result.firstError;
        EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex, c.level);
        EXPECT_EQ(Memory(2 * 256 + kOffsetPerformanceBlock + 1, 1), Bytes{c.level});
    }
}

// Whatever fails once the session is open, the mouse is not left in it: the session is closed,
// the mouse updated and the monitor told, and the caller hears of the failure.
TEST_F(ApplyTest, AFailureInsideTheSessionStillFinishesTheMouse) {
    struct Case {
        const char* what;
        bool clockFails;
        bool writesFail;
        const char* error;
    };
    const Case cases[] = {{"clock", true, false, "clock unreadable"},
                          {"settings write", false, true, "write refused"}};
    const FailingClock failingClock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t updates = backend.firmware.UpdateCount();
        messenger.sent.clear();
        store.failWrites = false;
        host.onProgress = [&] { store.failWrites = c.writesFail; };
        try {
            const ApplyResult result =
                ApplyWith(c.clockFails ? static_cast<const IClock&>(failingClock) : clock);
            // A save that fails while the mouse is written stops nothing: the mouse gets all of
            // it, and the result tells what was not saved.
            EXPECT_TRUE(c.writesFail) << "the failure was not passed on";
            EXPECT_EQ(result.unsaved, c.error);
            EXPECT_EQ(result.outcome, ApplyResult::Outcome::Written);
        } catch (const std::exception& error) {
            EXPECT_FALSE(c.writesFail) << error.what();
            EXPECT_STREQ(error.what(), c.error);
        }
        EXPECT_FALSE(backend.firmware.SessionOpen());
        EXPECT_EQ(backend.firmware.UpdateCount(), updates + 1);
        EXPECT_EQ(messenger.sent.size(), 1U);
        for (const RecordingMessenger::Sent& sent : messenger.sent) {
            EXPECT_EQ(sent.msg, MSG_SETTINGS_APPLIED);
        }
    }
}

TEST_F(ApplyTest, SlowProgressAfterAPollingRateChange) {
    ASSERT_EQ(Apply(true).outcome, ApplyResult::Outcome::Written);
    EXPECT_EQ(host.progress, std::vector<bool>{true});
}

TEST_F(ApplyTest, SelectingAProfileWritesTheMouseAndTheProfileId) {
    std::uint32_t result = 1;
    EXPECT_FALSE(SelectProfile(*dm, store, hid, messenger, 5, result));
    ASSERT_TRUE(SelectProfile(*dm, store, hid, messenger, 4, result));
    EXPECT_EQ(result, 0U);
    EXPECT_EQ(dm->FProfileIndex, 4);
    EXPECT_EQ(Memory(kAddrActiveProfile, 1), Bytes{4});
    EXPECT_EQ(backend.firmware.LastUpdate(), (std::array<std::uint8_t, 2>{1, 4}));
    EXPECT_EQ(store.ReadDword(RegRoot::CurrentUser, kKey, "ProfileID"), 4U);
    ASSERT_EQ(messenger.sent.size(), 1U);
    // A selection, which the monitor keeps as the user's choice; an apply only reloads.
    EXPECT_EQ(messenger.sent[0].wParam, kProfileSelected);
    EXPECT_EQ(messenger.sent[0].lParam, 4);
    TALLGAMESINFO all{};
    std::memcpy(&all, store.Find(kKey, "allsettings.pfd")->data.data(), sizeof all);
    EXPECT_EQ(all.CurrentGame, 4);

    backend.plugged = false;
    ASSERT_TRUE(SelectProfile(*dm, store, hid, messenger, 1, result));
    EXPECT_NE(result, 0U);
}

TEST(ActiveProfileId, MissingKeyIsNotCreated) {
    MemorySettingsStore store;
    TempDir dir;
    FixedFolders folders{dir.Path() / "Documents", dir.Path() / "registry"};
    FixedClock clock{std::chrono::system_clock::time_point{}};
    const IniFile config = IniFile::Parse("[options]\nProfileRegFolder=elsewhere\n");
    TDM dm(TDMServices{store, folders, clock, config});
    EXPECT_TRUE(WriteActiveProfileID(store, dm, 3));
    MemorySettingsStore empty;
    EXPECT_FALSE(WriteActiveProfileID(empty, dm, 3));
    EXPECT_EQ(empty.writeCount, 0);
}

}  // namespace
}  // namespace zor::test
