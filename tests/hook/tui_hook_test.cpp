#include "hook/tui_hook.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hook/key_table.h"
#include "tests/support/queue_invoker.h"
#include "tests/support/temp_env.h"

namespace zor::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const fs::path kFakeDir = ZOR_FAKE_HOOK_DIR;
const fs::path kNoExportDir = ZOR_FAKE_HOOK_NOEXPORT_DIR;

constexpr std::uint32_t kVkA = 0x41;
constexpr std::uint32_t kVkB = 0x42;
constexpr std::uint32_t kVkC = 0x43;
constexpr std::uint32_t kVkPageUp = 0x21;

[[nodiscard]] std::string LibraryIn(const fs::path& dir) {
    return (dir / ZOR_HOOK_LIBRARY_NAME).string();
}

// Asks the loader without taking a reference that would keep the file loaded.
[[nodiscard]] bool IsLoaded(const fs::path& dir) {
    void* handle = dlopen(LibraryIn(dir).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}

// Stands in for the program's event loop: work waits until the test's thread runs it.

class CapturingPresenter final : public IMessagePresenter {
public:
    void ShowError(const std::string& caption, const std::string& text) override {
        shown.emplace_back(caption, text);
    }
    std::vector<std::pair<std::string, std::string>> shown;
};

struct DlClose {
    void operator()(void* handle) const noexcept { dlclose(handle); }
};

// The test's own reference to the fake library, to reach its test entry points.
class FakeHookLibrary {
public:
    explicit FakeHookLibrary(const fs::path& dir)
        : handle_(dlopen(LibraryIn(dir).c_str(), RTLD_NOW)) {
        if (!handle_) return;
        emitKeyboard_ = Resolve<EmitKeyboardFn>("ZorTestEmitKeyboard");
        emitMouse_ = Resolve<EmitMouseFn>("ZorTestEmitMouse");
        keyboardContext_ = Resolve<ContextFn>("ZorTestKeyboardContext");
        mouseContext_ = Resolve<ContextFn>("ZorTestMouseContext");
        callLog_ = Resolve<CallLogFn>("ZorTestCallLog");
        clearCallLog_ = Resolve<ClearFn>("ZorTestClearCallLog");
    }
    [[nodiscard]] bool Usable() const { return handle_ && emitKeyboard_ && clearCallLog_; }

    bool EmitKeyboard(const TKBDLLHOOKSTRUCT& event, bool& swallow, std::int32_t hookCode = 0) {
        return emitKeyboard_(hookCode, &event, ZOR_WM_KEYDOWN, &swallow);
    }
    bool EmitMouse(const TMSLLHOOKSTRUCT& event, std::uintptr_t message, bool& swallow) {
        return emitMouse_(&event, message, &swallow);
    }
    [[nodiscard]] void* KeyboardContext() const { return keyboardContext_(); }
    [[nodiscard]] void* MouseContext() const { return mouseContext_(); }
    [[nodiscard]] std::string CallLog() const { return callLog_(); }
    void ClearCallLog() { clearCallLog_(); }

private:
    using EmitKeyboardFn = bool (*)(std::int32_t, const TKBDLLHOOKSTRUCT*, std::uintptr_t, bool*);
    using EmitMouseFn = bool (*)(const TMSLLHOOKSTRUCT*, std::uintptr_t, bool*);
    using ContextFn = void* (*)();
    using CallLogFn = const char* (*)();
    using ClearFn = void (*)();

    template <typename Fn>
    Fn Resolve(const char* name) {
        return reinterpret_cast<Fn>(dlsym(handle_.get(), name));
    }

    std::unique_ptr<void, DlClose> handle_;
    EmitKeyboardFn emitKeyboard_ = nullptr;
    EmitMouseFn emitMouse_ = nullptr;
    ContextFn keyboardContext_ = nullptr;
    ContextFn mouseContext_ = nullptr;
    CallLogFn callLog_ = nullptr;
    ClearFn clearCallLog_ = nullptr;
};

struct Key {
    std::uint32_t vk;
    std::uint32_t time;
    bool released = false;
    bool extended = false;
    std::uint32_t scan = 0;
};

[[nodiscard]] Key Down(std::uint32_t vk, std::uint32_t time, bool extended = false,
                       std::uint32_t scan = 0) {
    return {vk, time, false, extended, scan};
}
[[nodiscard]] Key Up(std::uint32_t vk, std::uint32_t time, bool extended = false) {
    return {vk, time, true, extended, 0};
}

[[nodiscard]] TKBDLLHOOKSTRUCT ToRaw(const Key& key) {
    TKBDLLHOOKSTRUCT raw{};
    raw.vkCode = key.vk;
    raw.scanCode = key.scan;
    raw.flags = (key.released ? std::uint32_t{ZOR_LLKHF_UP} : 0U) |
                (key.extended ? std::uint32_t{ZOR_LLKHF_EXTENDED} : 0U);
    raw.time = key.time;
    return raw;
}

struct Mouse {
    std::uintptr_t message;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t time = 0;
    std::int16_t high = 0;  // wheel delta or X-button number
    bool injected = false;
};

[[nodiscard]] Mouse Move(std::int32_t x, std::int32_t y, std::uint32_t time,
                         bool injected = false) {
    return {ZOR_WM_MOUSEMOVE, x, y, time, 0, injected};
}
[[nodiscard]] Mouse Button(std::uintptr_t message, std::uint32_t time, std::int16_t high = 0,
                           bool injected = false) {
    return {message, 5, 6, time, high, injected};
}

[[nodiscard]] TMSLLHOOKSTRUCT ToRaw(const Mouse& mouse) {
    TMSLLHOOKSTRUCT raw{};
    raw.pt = {mouse.x, mouse.y};
    raw.mouseData = static_cast<std::uint32_t>(static_cast<std::uint16_t>(mouse.high)) << 16;
    raw.flags = mouse.injected ? std::uint32_t{ZOR_LLMHF_INJECTED} : 0U;
    raw.time = mouse.time;
    return raw;
}

// One key step or delay step as the record list holds it.
struct Step {
    std::uint16_t type;
    std::uint16_t state;
    std::uint16_t value;
    std::uint16_t extended;
    bool operator==(const Step&) const = default;
};
[[nodiscard]] Step KeyStep(std::uint32_t vk, std::uint16_t state, std::uint16_t extended = 0) {
    return {TMACROKEYHOOK::kKey, state, static_cast<std::uint16_t>(vk), extended};
}
[[nodiscard]] Step Delay(std::uint16_t ms) {
    return {TMACROKEYHOOK::kDelay, 0, ms, 0};
}

std::ostream& operator<<(std::ostream& out, const Step& step) {
    return out << "{type " << step.type << " state " << step.state << " value " << step.value
               << " ext " << step.extended << "}";
}

// Also checks that each item's string is its position.
[[nodiscard]] std::vector<Step> StepsOf(const TMacroKeyList& list) {
    std::vector<Step> steps;
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].String, std::to_string(i));
        const TMACROKEYHOOK& key = list[i].Object->MacroKey;
        EXPECT_EQ(key.Time, 0.0);
        EXPECT_TRUE(key.MacroKeyString.empty());
        steps.push_back({key.nKeyType, key.nKeyState, key.nKeyValue, key.nKeyValueExtended});
    }
    return steps;
}

class HookTest : public ::testing::Test {
protected:
    void SetUp() override {
        hook_ = MakeHook(kFakeDir);
        ASSERT_TRUE(hook_->DLLLoaded());
        fake_ = std::make_unique<FakeHookLibrary>(kFakeDir);
        ASSERT_TRUE(fake_->Usable());
        fake_->ClearCallLog();
    }
    void TearDown() override {
        fake_.reset();
        hook_.reset();
        EXPECT_FALSE(IsLoaded(kFakeDir));  // each test starts from a freshly loaded library
    }

    [[nodiscard]] std::unique_ptr<TuiHook> MakeHook(const fs::path& dir,
                                                    std::unique_ptr<IModifierState> state = {}) {
        return std::make_unique<TuiHook>(invoker_, presenter_, HookLibraryLocation{dir, false},
                                         std::move(state));
    }

    // Returns the swallow flag as the callback left it.
    bool Emit(const Key& key, bool initial = false, std::int32_t hookCode = 0) {
        bool swallow = initial;
        EXPECT_TRUE(fake_->EmitKeyboard(ToRaw(key), swallow, hookCode)) << "no keyboard hook";
        return swallow;
    }
    bool Emit(const Mouse& mouse, bool initial = false) {
        bool swallow = initial;
        EXPECT_TRUE(fake_->EmitMouse(ToRaw(mouse), mouse.message, swallow)) << "no mouse hook";
        return swallow;
    }
    // For recorders that always decide: starting from the opposite shows the decision.
    void ExpectSwallowed(const Key& key, bool swallowed) {
        EXPECT_EQ(Emit(key, !swallowed), swallowed) << "vk " << key.vk << " at " << key.time;
    }

    QueueInvoker invoker_;
    CapturingPresenter presenter_;
    std::unique_ptr<TuiHook> hook_;
    std::unique_ptr<FakeHookLibrary> fake_;
};

// ---- Combo capture ----

struct ComboEvent {
    std::uint16_t key1, ext1, key2, ext2, modifier;
    std::string text;
    bool operator==(const ComboEvent&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ComboEvent& e) {
    return out << e.text << " (" << e.key1 << "/" << e.ext1 << ", " << e.key2 << "/" << e.ext2
               << ", mod " << e.modifier << ")";
}

TEST_F(HookTest, ComboCaptureJoinsKeysWithin100Ms) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        ComboEvent last;
        int events;
    };
    const Case cases[] = {
        {"A then B 50 ms later",
         {Down(kVkA, 1000), Down(kVkB, 1050)},
         {0x41, 0, 0x42, 0, 0, "A+B"},
         2},
        {"B 100 ms after A still joins",
         {Down(kVkA, 1000), Down(kVkB, 1100)},
         {0x41, 0, 0x42, 0, 0, "A+B"},
         2},
        {"B 150 ms after A stands alone",
         {Down(kVkA, 1000), Down(kVkB, 1150)},
         {0x42, 0, 0, 0, 0, "B"},
         2},
        {"A twice", {Down(kVkA, 1000), Down(kVkA, 1050)}, {0x41, 0, 0, 0, 0, "A"}, 2},
        {"a third key starts over",
         {Down(kVkA, 1000), Down(kVkB, 1050), Down(kVkC, 1080)},
         {0x43, 0, 0, 0, 0, "C"},
         3},
        {"releases are ignored",
         {Down(kVkA, 1000), Up(kVkA, 1030), Down(kVkB, 1060)},
         {0x41, 0, 0x42, 0, 0, "A+B"},
         2},
        {"an earlier stamp counts by its distance",
         {Down(kVkA, 1000), Down(kVkB, 950)},
         {0x41, 0, 0x42, 0, 0, "A+B"},
         2},
        {"across the tick wrap",
         {Down(kVkA, 0xFFFFFFC0), Down(kVkB, 0x10)},
         {0x41, 0, 0x42, 0, 0, "A+B"},
         2},
        {"extended key",
         {Down(kVkPageUp, 1000, true), Down(kVkA, 1040)},
         {0x21, 1, 0x41, 0, 0, "PAGE UP+A"},
         2},
        {"Ctrl+Shift+A",
         {Down(kVkLControl, 900), Down(kVkLShift, 950), Down(kVkA, 1000)},
         {0x41, 0, 0, 0, 6, "Ctrl+Shift+A"},
         1},
        {"prefix order",
         {Down(kVkRShift, 900), Down(kVkRWin, 900, true), Down(kVkRMenu, 900, true),
          Down(kVkRControl, 900, true), Down(kVkA, 1000)},
         {0x41, 0, 0, 0, 15, "Ctrl+Alt+Win+Shift+A"},
         1},
        {"a released modifier no longer counts",
         {Down(kVkLMenu, 900), Down(kVkLWin, 910), Up(kVkLMenu, 950), Down(kVkA, 1000)},
         {0x41, 0, 0, 0, 8, "Win+A"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hook_ = MakeHook(kFakeDir);  // fresh combo state and modifiers
        std::vector<ComboEvent> fired;
        hook_->OnRecordKeyboardComboKey = [&](std::uint16_t k1, std::uint16_t e1, std::uint16_t k2,
                                              std::uint16_t e2, std::uint16_t mod,
                                              std::string text) {
            fired.push_back({k1, e1, k2, e2, mod, std::move(text)});
        };
        hook_->RecordKeyboardComboKey();
        for (const Key& key : c.keys) Emit(key);
        ASSERT_EQ(static_cast<int>(fired.size()), c.events);
        EXPECT_EQ(fired.back(), c.last);
        const TCOMBOKEY& combo = hook_->ComboKey();
        EXPECT_EQ((ComboEvent{combo.nKeyValue1, combo.nKeyValue1Extended, combo.nKeyValue2,
                              combo.nKeyValue2Extended, combo.nModifier, hook_->ComboKeyString()}),
                  c.last);
    }
}

TEST_F(HookTest, ComboCaptureSwallowsOnlyPressedOrdinaryKeys) {
    hook_->OnRecordKeyboardComboKey = [](auto&&...) {};
    hook_->RecordKeyboardComboKey();
    const std::pair<Key, bool> events[] = {
        {Down(kVkLControl, 1000), false},   {Down(kVkRMenu, 1000, true), false},
        {Down(kVkLWin, 1000, true), false}, {Down(kVkRShift, 1000), false},
        {Down(kVkA, 1010), true},           {Up(kVkA, 1020), false},
        {Up(kVkLControl, 1030), false},     {Down(kVkPageUp, 1040, true), true},
    };
    for (const auto& [key, swallowed] : events) ExpectSwallowed(key, swallowed);
}

TEST_F(HookTest, ComboScanVariantReportsScanCodesWhenOnlyItsEventIsAssigned) {
    std::vector<std::string> fired;
    hook_->OnRecordKeyboardComboKey2 = [&](std::uint16_t k1, std::uint32_t s1, std::uint16_t e1,
                                           std::uint16_t k2, std::uint32_t s2, std::uint16_t e2,
                                           std::uint16_t mod, std::string text) {
        fired.push_back(std::to_string(k1) + "/" + std::to_string(s1) + "/" + std::to_string(e1) +
                        " " + std::to_string(k2) + "/" + std::to_string(s2) + "/" +
                        std::to_string(e2) + " " + std::to_string(mod) + " " + text);
    };
    hook_->RecordKeyboardComboKey();
    Emit(Down(kVkA, 1000, false, 0x1E));
    Emit(Down(kVkB, 1050, false, 0x30));
    EXPECT_EQ(fired, (std::vector<std::string>{"65/30/0 0/0/0 0 A", "65/30/0 66/48/0 0 A+B"}));

    // With both assigned only the first fires.
    int plainFired = 0;
    hook_->OnRecordKeyboardComboKey = [&](auto&&...) { ++plainFired; };
    fired.clear();
    hook_->RecordKeyboardComboKey();
    Emit(Down(kVkC, 5000));
    EXPECT_EQ(plainFired, 1);
    EXPECT_TRUE(fired.empty());
}

TEST_F(HookTest, InjectedModifierStateIsReadAndFed) {
    class AltHeld final : public IModifierState {
    public:
        explicit AltHeld(int& observed) : observed_(observed) {}
        bool IsDown(std::uint32_t left, std::uint32_t right) const override {
            return left == kVkLMenu && right == kVkRMenu;
        }
        void Observe(std::uint32_t, bool) override { ++observed_; }

    private:
        int& observed_;
    };
    int observed = 0;
    hook_ = MakeHook(kFakeDir, std::make_unique<AltHeld>(observed));
    hook_->OnRecordKeyboardComboKey = [](auto&&...) {};
    hook_->RecordKeyboardComboKey();
    Emit(Down(kVkLControl, 900));  // tracked state would say Ctrl
    Emit(Down(kVkA, 1000));
    Emit(Up(kVkA, 1010));
    EXPECT_EQ(hook_->ComboKeyString(), "Alt+A");
    EXPECT_EQ(hook_->ComboKey().nModifier, kModAlt);
    EXPECT_EQ(observed, 3);
}

// ---- Plain keyboard macro ----

TEST_F(HookTest, PlainMacroAddsDelaysBetween10And2000MsExclusive) {
    struct Case {
        std::uint32_t pause;
        bool delay;
    };
    // 65 ms equals the code of A: the key step must still be there.
    const Case cases[] = {{10, false}, {11, true}, {65, true}, {1999, true}, {2000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pause " + std::to_string(c.pause));
        hook_ = MakeHook(kFakeDir);
        std::vector<std::string> fired;
        hook_->OnRecordKeyboardMacroKey =
            [&](std::uint16_t type, std::uint16_t key, std::uint16_t state, std::uint16_t ext,
                double time, std::string text, std::string stateText, const TMacroKeyList& list) {
                fired.push_back(std::to_string(type) + " " + std::to_string(key) + " " +
                                std::to_string(state) + " " + std::to_string(ext) + " " +
                                std::to_string(static_cast<long>(time)) + " " + text + " " +
                                stateText + " #" + std::to_string(list.size()));
            };
        hook_->RecordKeyboardMacroKey();
        const std::uint32_t t = 5000 + c.pause;
        ExpectSwallowed(Down(kVkPageUp, 5000, true), true);
        ExpectSwallowed(Down(kVkA, t), true);
        ExpectSwallowed(Up(kVkA, t + 5), true);

        std::vector<Step> steps = {KeyStep(kVkPageUp, 1, 1)};
        std::vector<std::string> expected = {"1 33 1 1 5000 PAGE UP Down #1"};
        const std::string at = std::to_string(t);
        if (c.delay) {
            steps.push_back(Delay(static_cast<std::uint16_t>(c.pause)));
            expected.push_back("0 " + std::to_string(c.pause) + " 0 0 " + at + " " +
                               std::to_string(c.pause) + " ms #2");
        }
        steps.push_back(KeyStep(kVkA, 1));
        steps.push_back(KeyStep(kVkA, 0));
        const std::string n = std::to_string(steps.size());
        expected.push_back("1 65 1 0 " + at + " A Down #" + std::to_string(steps.size() - 1));
        expected.push_back("1 65 0 0 " + std::to_string(t + 5) + " A Up #" + n);
        EXPECT_EQ(StepsOf(hook_->MacroKeyList()), steps);
        EXPECT_EQ(fired, expected);
    }
}

TEST_F(HookTest, PlainMacroKeepsTheLastTimeAcrossRecordingsAndNeedsItsHandler) {
    hook_->RecordKeyboardMacroKey();
    ExpectSwallowed(Down(kVkA, 5000), false);  // no handler: neither recorded nor swallowed
    EXPECT_TRUE(hook_->MacroKeyList().empty());

    hook_->OnRecordKeyboardMacroKey = [](auto&&...) {};
    Emit(Down(kVkA, 6000));
    hook_->StopRecordKeyboardMacroKey();
    hook_->RecordKeyboardMacroKey();
    Emit(Down(kVkB, 6500));
    EXPECT_EQ(StepsOf(hook_->MacroKeyList()), (std::vector<Step>{Delay(500), KeyStep(kVkB, 1)}));
}

// ---- Ex keyboard macro ----

TEST_F(HookTest, ExMacroRecordsPressesOnceAndDelaysBetweenDistinctEvents) {
    struct Fired {
        std::uint16_t key;
        std::uint16_t state;
        std::uint32_t total;
        bool operator==(const Fired&) const = default;
    };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::vector<Step> steps;
        std::vector<Fired> fired;
    };
    const Case cases[] = {
        {"held key: one press, the hold time, one release",
         {Down(kVkA, 1000), Down(kVkA, 1500), Down(kVkA, 1530), Up(kVkA, 2000)},
         {KeyStep(kVkA, 1), Delay(1000), KeyStep(kVkA, 0)},
         {{0x41, 1, 0}, {0x41, 0, 1000}}},
        {"a hold longer than 65535 ms is clamped",
         {Down(kVkA, 1000), Up(kVkA, 1000 + 70000)},
         {KeyStep(kVkA, 1), Delay(65535), KeyStep(kVkA, 0)},
         {{0x41, 1, 0}, {0x41, 0, 65535}}},
        {"same stamp: no delay",
         {Down(kVkA, 1000), Down(kVkB, 1000), Up(kVkB, 1000)},
         {KeyStep(kVkA, 1), KeyStep(kVkB, 1), KeyStep(kVkB, 0)},
         {{0x41, 1, 0}, {0x42, 1, 0}, {0x42, 0, 0}}},
        {"a repeat after another key adds its delay but no press",
         {Down(kVkA, 1000), Down(kVkB, 1100), Down(kVkA, 1200), Up(kVkB, 1300), Up(kVkA, 1400)},
         {KeyStep(kVkA, 1), Delay(100), KeyStep(kVkB, 1), Delay(100), Delay(100), KeyStep(kVkB, 0),
          Delay(100), KeyStep(kVkA, 0)},
         {{0x41, 1, 0}, {0x42, 1, 100}, {0x42, 0, 100}, {0x41, 0, 100}}},
        {"across the tick wrap",
         {Down(kVkPageUp, 0xFFFFFF00, true), Up(kVkPageUp, 0x100, true)},
         {KeyStep(kVkPageUp, 1, 1), Delay(0x200), KeyStep(kVkPageUp, 0, 1)},
         {{0x21, 1, 0}, {0x21, 0, 0x200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Fired> fired;
        hook_->OnRecordKeyboardMacroKeyEx = [&](std::uint16_t type, std::uint16_t key,
                                                std::uint16_t state, std::uint16_t, double,
                                                std::uint32_t total, std::string text,
                                                std::string stateText, const TMacroKeyList&) {
            EXPECT_EQ(type, 1);
            EXPECT_EQ(text, GetKeyDescription(key, 0));
            EXPECT_EQ(stateText, state == 1 ? "Down" : "Up");
            fired.push_back({key, state, total});
        };
        hook_->RecordKeyboardMacroKeyEx();  // also resets what the previous case left
        for (const Key& key : c.keys) ExpectSwallowed(key, true);
        EXPECT_EQ(StepsOf(hook_->MacroKeyList()), c.steps);
        EXPECT_EQ(fired, c.fired);
        hook_->StopRecordKeyboardMacroKeyEx();
    }
}

TEST_F(HookTest, ExMacroStopsAfter500ItemsAndNeedsItsHandler) {
    hook_->RecordKeyboardMacroKeyEx();
    ExpectSwallowed(Down(kVkA, 1000), false);
    EXPECT_TRUE(hook_->MacroKeyList().empty());

    int fired = 0;
    hook_->OnRecordKeyboardMacroKeyEx = [&](auto&&...) { ++fired; };
    // Press and release at one stamp: one step each, no delays.
    for (int i = 0; i < 500; ++i) Emit(i % 2 == 0 ? Down(kVkA, 1000) : Up(kVkA, 1000));
    ASSERT_EQ(hook_->MacroKeyList().size(), 500U);
    ExpectSwallowed(Down(kVkA, 1000), true);  // 500 items still allow one more
    ASSERT_EQ(hook_->MacroKeyList().size(), 501U);
    ExpectSwallowed(Up(kVkA, 1000), false);
    ExpectSwallowed(Down(kVkB, 1000), false);
    EXPECT_EQ(hook_->MacroKeyList().size(), 501U);
    EXPECT_EQ(fired, 501);
}

TEST_F(HookTest, StopDeliversTheRecordingThenEmptiesTheList) {
    std::vector<std::vector<Step>> delivered;
    hook_->OnRecordKeyboardMacroKeyEx = [](auto&&...) {};
    hook_->OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& list) {
        delivered.push_back(StepsOf(list));
    };
    hook_->RecordKeyboardMacroKeyEx();
    Emit(Down(kVkA, 1000));
    Emit(Up(kVkA, 1200));
    hook_->StopRecordKeyboardMacroKeyEx();
    ASSERT_EQ(delivered.size(), 1U);
    EXPECT_EQ(delivered[0], (std::vector<Step>{KeyStep(kVkA, 1), Delay(200), KeyStep(kVkA, 0)}));
    EXPECT_TRUE(hook_->MacroKeyList().empty());
    bool swallow = false;
    EXPECT_FALSE(fake_->EmitKeyboard(ToRaw(Down(kVkA, 1300)), swallow)) << "hook still installed";
}

// ---- Mouse macro ----

struct MouseStep {
    std::uint16_t type;
    std::uint16_t state;
    TMouseButtons button;
    std::uint16_t x;
    std::uint16_t y;
    std::uint16_t timeValue;
    bool operator==(const MouseStep&) const = default;
};
std::ostream& operator<<(std::ostream& out, const MouseStep& s) {
    return out << "{type " << s.type << " state " << s.state << " button "
               << static_cast<int>(s.button) << " " << s.x << "," << s.y << " dt " << s.timeValue
               << "}";
}
[[nodiscard]] MouseStep Moved(std::uint16_t x, std::uint16_t y, std::uint16_t dt) {
    return {TMOUSEMACROKEY::kMovement, 0, TMouseButtons::BUTTON_NONE, x, y, dt};
}
[[nodiscard]] MouseStep Pressed(TMouseButtons button, std::uint16_t state) {
    return {TMOUSEMACROKEY::kButton, state, button, 5, 6, 0};
}

TEST_F(HookTest, MouseMacroRecordsMovesButtonsAndWheel) {
    using enum TMouseButtons;
    struct Case {
        const char* name;
        std::vector<Mouse> events;
        std::vector<MouseStep> steps;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"every move with the time since the last event",
         {Move(10, 20, 1000), Move(11, 22, 1016)},
         {Moved(10, 20, 0), Moved(11, 22, 16)},
         {"0 ms", "16 ms"}},
        {"injected events are ignored",
         {Move(1, 1, 1000), Move(9, 9, 1005, true), Button(ZOR_WM_LBUTTONDOWN, 1008, 0, true),
          Move(2, 2, 1020)},
         {Moved(1, 1, 0), Moved(2, 2, 20)},
         {"0 ms", "20 ms"}},
        {"an earlier stamp is dropped and restarts the clock",
         {Move(1, 1, 1000), Move(2, 2, 990), Move(3, 3, 1000)},
         {Moved(1, 1, 0), Moved(3, 3, 10)},
         {"0 ms", "10 ms"}},
        {"wheel away is up, towards is down, no turn is no button",
         {Button(ZOR_WM_MOUSEWHEEL, 1000, 120), Button(ZOR_WM_MOUSEWHEEL, 1000, -120),
          Button(ZOR_WM_MOUSEWHEEL, 1000, 0)},
         {Moved(5, 6, 0), Pressed(WHEELUP, 1), Moved(5, 6, 0), Pressed(WHEELDOWN, 1),
          Moved(5, 6, 0)},
         {"0 ms", "Wheel up(Mouse) Down", "0 ms", "Wheel Down(Mouse) Down", "0 ms"}},
        {"buttons with their states",
         {Button(ZOR_WM_LBUTTONDOWN, 1000), Button(ZOR_WM_RBUTTONUP, 1001),
          Button(ZOR_WM_MBUTTONDOWN, 1002), Button(ZOR_WM_XBUTTONDOWN, 1003, 1),
          Button(ZOR_WM_XBUTTONUP, 1004, 2), Button(ZOR_WM_XBUTTONDOWN, 1005, 3),
          Button(ZOR_WM_LBUTTONDBLCLK, 1006)},
         {Moved(5, 6, 0), Pressed(LCLICK, 1), Moved(5, 6, 1), Pressed(RCLICK, 0), Moved(5, 6, 1),
          Pressed(MCLICK, 1), Moved(5, 6, 1), Pressed(XCLICK4, 1), Moved(5, 6, 1),
          Pressed(XCLICK5, 0), Moved(5, 6, 1), Moved(5, 6, 1)},
         {"0 ms", "Mouse Click Down", "1 ms", "Mouse Right Click Up", "1 ms",
          "Mouse Middle Click Down", "1 ms", "Backward(Mouse)  Down", "1 ms", "Forward(Mouse) Up",
          "1 ms", "1 ms"}},
        {"positions and delays keep their low 16 bits",
         {Move(70000, -1, 1000), Move(0, 0, 1000 + 70000)},
         {Moved(4464, 65535, 0), Moved(0, 0, 4464)},
         {"0 ms", "4464 ms"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MouseStep> fired;
        std::vector<std::string> texts;
        hook_->OnRecordMouseMacroKey = [&](std::uint16_t type, TMouseButtons button,
                                           std::uint16_t state, std::uint16_t x, std::uint16_t y,
                                           double, std::string text, std::string stateText,
                                           const TMouseMacroKeyList& list) {
            const TMOUSEMACROKEY& last = list.back().Object->MouseMacroKey;
            fired.push_back({type, state, button, x, y, last.TimeValue});
            texts.push_back(text + " " + stateText);
        };
        hook_->RecordMouseMacro();
        for (const Mouse& event : c.events) {
            EXPECT_FALSE(Emit(event, true)) << "mouse events are never swallowed";
        }
        std::vector<MouseStep> steps;
        const TMouseMacroKeyList& list = hook_->MouseMacroKeyList();
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].String, std::to_string(i));
            const TMOUSEMACROKEY& s = list[i].Object->MouseMacroKey;
            steps.push_back({s.nKeyType, s.nKeyState, s.MouseButton, s.X, s.Y, s.TimeValue});
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(fired, c.steps);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(HookTest, MouseMacroPassesTheStampAndKeepsItsListUntilTheNextRecording) {
    std::vector<double> times;
    std::size_t deliveredSize = 0;
    hook_->OnRecordMouseMacroKey = [&](std::uint16_t, TMouseButtons, std::uint16_t, std::uint16_t,
                                       std::uint16_t, double time,
                                       auto&&...) { times.push_back(time); };
    hook_->OnStopRecordMouseMacroKey = [&](const TMouseMacroKeyList& list) {
        deliveredSize = list.size();
    };
    hook_->RecordMouseMacro();
    Emit(Move(1, 1, 4000000000U));
    Emit(Button(ZOR_WM_LBUTTONDOWN, 4000000007U));
    hook_->StopRecordMouseMacro();
    EXPECT_EQ(times, (std::vector<double>{4000000000.0, 4000000007.0, 4000000007.0}));
    EXPECT_EQ(deliveredSize, 3U);
    EXPECT_EQ(hook_->MouseMacroKeyList().size(), 3U);
    hook_->RecordMouseMacro();
    EXPECT_TRUE(hook_->MouseMacroKeyList().empty());
    // The clock starts again: the first event of a new recording has no delay.
    Emit(Move(1, 1, 5000));
    EXPECT_EQ(hook_->MouseMacroKeyList().at(0).Object->MouseMacroKey.TimeValue, 0);
}

// ---- Filters ----

[[nodiscard]] std::unique_ptr<TKeyBoardHookDetailObject> KeyFilter(std::int32_t vk,
                                                                   std::uint32_t scan,
                                                                   std::uint8_t extended,
                                                                   std::uint8_t block) {
    auto object = std::make_unique<TKeyBoardHookDetailObject>();
    object->KeyboardHookDetail = {vk, scan, extended, block};
    return object;
}

TEST_F(HookTest, KeyboardFilterMatchesFirstEntryUpToTheEndMarker) {
    hook_->AddKeyboardHookObject(KeyFilter(0x41, 0, 0, 1));
    hook_->AddKeyboardHookObject(KeyFilter(0, 0x30, 0, 0));
    hook_->AddKeyboardHookObject(KeyFilter(0x21, 0, 1, 1));
    hook_->AddKeyboardHookObject(KeyFilter(0x41, 0, 0, 0));  // shadowed by the first
    hook_->AddKeyboardHookObject(KeyFilter(kKeyboardFilterEnd, 0, 0, 0));
    hook_->AddKeyboardHookObject(KeyFilter(0x43, 0, 0, 1));
    std::vector<std::string> strings;
    for (const auto& item : hook_->KeyboardHookObjectList()) strings.push_back(item.String);
    EXPECT_EQ(strings, (std::vector<std::string>{"65", "0", "33", "65", "-1", "67"}));

    int all = 0;
    std::vector<std::string> matched;
    hook_->OnHookKeyboardAllKey = [&](std::uint32_t key, int, int, bool& blocked, std::uint32_t) {
        ++all;
        if (key == 0x5A) blocked = true;  // the all-keys handler may swallow too
    };
    hook_->OnHookKeyboardKey = [&](std::uint32_t key, int state, int ext, bool& blocked,
                                   std::uint32_t scan) {
        matched.push_back(std::to_string(key) + "/" + std::to_string(state) + "/" +
                          std::to_string(ext) + "/" + std::to_string(scan) +
                          (blocked ? " blocked" : ""));
    };
    hook_->StartHookKeyboard();

    struct Case {
        Key key;
        bool swallowed;
        const char* match;  // nullptr: no match
    };
    const Case cases[] = {
        {Down(kVkA, 1, false, 0x1E), true, "65/1/0/30 blocked"},
        {Up(kVkA, 2), true, "65/0/0/0 blocked"},
        {Down(kVkB, 3, false, 0x30), false, "66/1/0/48"},  // by scan code
        {Down(kVkB, 4, true, 0x30), false, nullptr},       // extended bit differs
        {Down(kVkPageUp, 5, true), true, "33/1/1/0 blocked"},
        {Down(kVkPageUp, 6, false), false, nullptr},
        {Down(kVkC, 7), false, nullptr},  // after the end marker
        {Down(0x5A, 8), true, nullptr},
    };
    for (const Case& c : cases) {
        matched.clear();
        EXPECT_EQ(Emit(c.key), c.swallowed) << "vk " << c.key.vk << " at " << c.key.time;
        EXPECT_EQ(matched, c.match ? std::vector<std::string>{c.match} : std::vector<std::string>{})
            << "vk " << c.key.vk << " at " << c.key.time;
    }
    EXPECT_EQ(all, 8);

    // A non-zero hook code is passed on untouched.
    matched.clear();
    EXPECT_FALSE(Emit(Down(kVkA, 9), false, 1));
    EXPECT_EQ(all, 8);
    EXPECT_TRUE(matched.empty());

    hook_->RemoveAllKeyboardHookObject();
    EXPECT_FALSE(Emit(Down(kVkA, 10)));
    EXPECT_TRUE(hook_->KeyboardHookObjectList().empty());
}

[[nodiscard]] std::unique_ptr<TMouseHookDetailObject> MouseFilter(TMouseButtons button,
                                                                  TMouseButtonStateSet states,
                                                                  TMouseButtons modified) {
    auto object = std::make_unique<TMouseHookDetailObject>();
    object->MouseHookDetail.MouseButton = button;
    object->MouseHookDetail.MouseStateSet = states;
    object->MouseHookDetail.ModifiedFunction = modified;
    return object;
}

TEST_F(HookTest, MouseFilterMatchesByMessageSetAndButtonOrdinal) {
    using enum TMouseButtons;
    using S = TMouseButtonStates;
    hook_->AddMouseHookObject(MouseFilter(RCLICK, {S::LBUTTONDOWN, S::RBUTTONDOWN}, RCLICK));
    hook_->AddMouseHookObject(MouseFilter(XCLICK5, {S::XBUTTONDOWN, S::MOUSEWHEEL}, BUTTON_NONE));
    hook_->AddMouseHookObject(
        MouseFilter(BUTTONX3, {S::RBUTTONDOWN, S::MOUSEWHEEL, S::OTHERFUNCTION}, LCLICK));
    EXPECT_EQ(hook_->MouseHookObjectList().at(0).Object->MouseHookDetail.MouseStateSet.Bits(),
              0b10010);
    std::vector<std::string> strings;
    for (const auto& item : hook_->MouseHookObjectList()) strings.push_back(item.String);
    EXPECT_EQ(strings, (std::vector<std::string>{"2", "5", "10"}));

    std::vector<std::string> all;
    std::vector<std::string> fired;
    std::vector<std::string> moves;
    hook_->OnHookMouseAllButton = [&](TMouseButtons button, int state, std::int16_t extra, bool&) {
        all.push_back(std::to_string(static_cast<int>(button)) + "/" + std::to_string(state) + "/" +
                      std::to_string(extra));
    };
    hook_->OnHookMouseButton = [&](TMouseButtons button, int state, bool& blocked) {
        fired.push_back(std::to_string(static_cast<int>(button)) + "/" + std::to_string(state));
        blocked = true;
    };
    hook_->OnHookMouseMove = [&](std::int32_t x, std::int32_t y, double time) {
        moves.push_back(std::to_string(x) + "," + std::to_string(y) + "@" +
                        std::to_string(static_cast<long>(time)));
    };
    hook_->StartHookMouse();

    struct Case {
        Mouse event;
        const char* all;    // nullptr: not fired
        const char* fired;  // nullptr: not fired
    };
    const Case cases[] = {
        {Button(ZOR_WM_LBUTTONDOWN, 1), "1/1/0", "1/1"},
        {Button(ZOR_WM_RBUTTONDOWN, 2), "2/1/0", nullptr},  // its own function: the walk ends
        {Button(ZOR_WM_XBUTTONDOWN, 3, 1), "4/1/1", "4/1"},
        {Button(ZOR_WM_MOUSEWHEEL, 4, -120), "7/1/-120",
         "7/1"},  // entry 2 too low, entry 3 matches
        {Button(ZOR_WM_MOUSEWHEEL, 5, 120), "6/1/120", "6/1"},
        {Button(ZOR_WM_LBUTTONUP, 6), "1/0/0", nullptr},
        {Button(ZOR_WM_XBUTTONUP, 7, 2), "5/0/2", nullptr},
        {Button(ZOR_WM_MOUSEHWHEEL, 8, 120), "0/1/0", nullptr},
        {Button(0x210, 8), "0/1/0", "0/1"},  // beyond the table: OTHERFUNCTION
        {Button(ZOR_WM_LBUTTONDOWN, 9, 0, true), nullptr, nullptr},  // injected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("message " + std::to_string(c.event.message) + " at " +
                     std::to_string(c.event.time));
        all.clear();
        fired.clear();
        EXPECT_EQ(Emit(c.event), c.fired != nullptr);
        EXPECT_EQ(all, c.all ? std::vector<std::string>{c.all} : std::vector<std::string>{});
        EXPECT_EQ(fired, c.fired ? std::vector<std::string>{c.fired} : std::vector<std::string>{});
    }

    all.clear();
    EXPECT_FALSE(Emit(Move(-3, 70000, 42), true)) << "moves are never swallowed";
    EXPECT_FALSE(Emit(Move(1, 1, 43, true), true));
    EXPECT_EQ(moves, (std::vector<std::string>{"-3,70000@42"}));
    EXPECT_TRUE(all.empty());
}

TEST_F(HookTest, SingleKeyReportsEveryEventAndLeavesSwallowingToTheHandler) {
    std::vector<std::string> fired;
    bool block = false;
    hook_->OnRecordKeyboardSingleKey = [&](std::uint32_t key, std::uint32_t scan, int state,
                                           int ext, std::string name, bool& blocked) {
        fired.push_back(std::to_string(key) + "/" + std::to_string(scan) + "/" +
                        std::to_string(state) + "/" + std::to_string(ext) + " " + name);
        if (block) blocked = true;
    };
    hook_->RecordKeyboardSingleKey();
    EXPECT_FALSE(Emit(Down(kVkLShift, 1, false, 0x2A), false));
    EXPECT_TRUE(Emit(Up(kVkPageUp, 2, true), true));
    block = true;
    EXPECT_TRUE(Emit(Down(kVkA, 3), false));
    EXPECT_EQ(fired,
              (std::vector<std::string>{"160/42/1/0 L SHIFT", "33/0/0/1 PAGE UP", "65/0/1/0 A"}));
}

// ---- Binding to the library ----

TEST_F(HookTest, EveryModeSwitchDisablesBeforeEnabling) {
    hook_->StartHookKeyboard();
    hook_->RecordKeyboardComboKey();
    hook_->StartHookMouse();
    hook_->RecordMouseMacro();
    EXPECT_EQ(fake_->KeyboardContext(), hook_.get());
    EXPECT_EQ(fake_->MouseContext(), hook_.get());
    hook_->StopRecordMouseMacro();
    hook_->RecordKeyboardSingleKey();
    hook_->RecordKeyboardMacroKey();
    hook_->RecordKeyboardMacroKeyEx();
    hook_->StopRecordKeyboardComboKey();
    EXPECT_EQ(fake_->CallLog(),
              "DisableKeyboardHook EnableKeyboardHook DisableKeyboardHook EnableKeyboardHook "
              "DisableMouseHook EnableMouseHook DisableMouseHook EnableMouseHook DisableMouseHook "
              "DisableKeyboardHook EnableKeyboardHook DisableKeyboardHook EnableKeyboardHook "
              "DisableKeyboardHook EnableKeyboardHook DisableKeyboardHook");
}

TEST_F(HookTest, AnEndingComponentRemovesOnlyTheHooksStillItsOwn) {
    auto second = MakeHook(kFakeDir);
    hook_->StartHookKeyboard();
    hook_->StartHookMouse();
    second->StartHookKeyboard();  // replaces the first component's keyboard hook
    fake_->ClearCallLog();

    hook_.reset();
    EXPECT_EQ(fake_->CallLog(), "DisableMouseHook");
    EXPECT_EQ(fake_->KeyboardContext(), second.get());
    int seen = 0;
    second->OnHookKeyboardAllKey = [&](auto&&...) { ++seen; };
    Emit(Down(kVkA, 1));
    EXPECT_EQ(seen, 1);
    second.reset();
    EXPECT_EQ(fake_->KeyboardContext(), nullptr);
}

TEST(HookLibraryBinding, LocationDecidesWhatIsLoadedAndWhatIsReported) {
    const TempDir empty;
    struct Case {
        const char* name;
        HookLibraryLocation location;
        bool loaded;
        bool reported;
    };
    // The test program's run path holds the full fake: that is what the standard search finds.
    const Case cases[] = {
        {"folder with the library", {kFakeDir, false}, true, false},
        {"empty folder", {empty.Path(), false}, false, true},
        {"folder that does not exist", {empty.Path() / "nope", false}, false, true},
        {"no folder", {{}, false}, false, true},
        {"an export missing", {kNoExportDir, false}, false, false},
        {"the folder comes before the standard search", {kNoExportDir, true}, false, false},
        {"standard search after an empty folder", {empty.Path(), true}, true, false},
        {"program folder, then standard search", DefaultHookLibraryLocation(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueueInvoker invoker;
        CapturingPresenter presenter;
        {
            TuiHook hook(invoker, presenter, c.location);
            EXPECT_EQ(hook.DLLLoaded(), c.loaded);
            EXPECT_FALSE(IsLoaded(kNoExportDir)) << "a library without all exports stays loaded";
        }
        const std::vector<std::pair<std::string, std::string>> expected =
            c.reported ? std::vector<std::pair<std::string, std::string>>{{"Error",
                                                                           "libhookcore.so can "
                                                                           "not be found!"}}
                       : std::vector<std::pair<std::string, std::string>>{};
        EXPECT_EQ(presenter.shown, expected);
        EXPECT_FALSE(IsLoaded(kFakeDir));
    }
}

TEST(HookLibraryBinding, WithoutTheLibraryEachComponentReportsAndStopsStillFire) {
    const TempDir empty;
    QueueInvoker invoker;
    CapturingPresenter presenter;
    TuiHook first(invoker, presenter, {empty.Path(), false});
    TuiHook second(invoker, presenter, {empty.Path(), false});
    EXPECT_EQ(presenter.shown.size(), 2U);

    int keyboardStops = 0;
    int mouseStops = 0;
    first.OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& list) {
        EXPECT_TRUE(list.empty());
        ++keyboardStops;
    };
    first.OnStopRecordMouseMacroKey = [&](const TMouseMacroKeyList& list) {
        EXPECT_TRUE(list.empty());
        ++mouseStops;
    };
    first.RecordKeyboardMacroKeyEx();
    first.StopRecordKeyboardMacroKeyEx();
    first.RecordKeyboardMacroKey();
    first.StopRecordKeyboardMacroKey();
    first.RecordMouseMacro();
    first.StopRecordMouseMacro();
    first.StartHookKeyboard();
    first.StopHookKeyboard();
    EXPECT_EQ(keyboardStops, 2);
    EXPECT_EQ(mouseStops, 1);
}

TEST(HookLibraryBinding, LoadedOnceAndUnloadedWithTheLastComponent) {
    const TempDir empty;
    QueueInvoker invoker;
    CapturingPresenter presenter;
    auto first =
        std::make_unique<TuiHook>(invoker, presenter, HookLibraryLocation{kFakeDir, false});
    EXPECT_TRUE(IsLoaded(kFakeDir));
    // Already loaded: succeeds without looking anywhere.
    auto second =
        std::make_unique<TuiHook>(invoker, presenter, HookLibraryLocation{empty.Path(), false});
    EXPECT_TRUE(second->DLLLoaded());
    EXPECT_TRUE(presenter.shown.empty());

    first.reset();
    ASSERT_TRUE(IsLoaded(kFakeDir));
    int seen = 0;
    second->OnHookKeyboardAllKey = [&](auto&&...) { ++seen; };
    second->StartHookKeyboard();
    {
        FakeHookLibrary fake(kFakeDir);
        bool swallow = false;
        EXPECT_TRUE(fake.EmitKeyboard(ToRaw(Down(kVkA, 1)), swallow));
    }
    EXPECT_EQ(seen, 1);
    second.reset();
    EXPECT_FALSE(IsLoaded(kFakeDir));
}

// ---- Worker ----

TEST(HookWorker, QueuedRecordsReachTheHandlersOnTheMainThread) {
    QueueInvoker invoker;
    CapturingPresenter presenter;
    TuiHook hook(invoker, presenter, {kFakeDir, false});
    std::vector<std::string> fired;
    const std::thread::id mainThread = std::this_thread::get_id();
    hook.OnRecordKeyboardMacroKey = [&](std::uint16_t type, std::uint16_t key, std::uint16_t state,
                                        std::uint16_t ext, double time, std::string text,
                                        std::string stateText, const TMacroKeyList&) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        fired.push_back("key " + std::to_string(type) + "/" + std::to_string(key) + "/" +
                        std::to_string(state) + "/" + std::to_string(ext) + "/" +
                        std::to_string(static_cast<int>(time)) + " " + text + " " + stateText);
    };
    hook.OnRecordMouseMacroKey = [&](std::uint16_t type, TMouseButtons button, std::uint16_t state,
                                     std::uint16_t x, std::uint16_t y, double time,
                                     std::string text, std::string stateText,
                                     const TMouseMacroKeyList&) {
        fired.push_back("mouse " + std::to_string(type) + "/" +
                        std::to_string(static_cast<int>(button)) + "/" + std::to_string(state) +
                        "/" + std::to_string(x) + "," + std::to_string(y) + "/" +
                        std::to_string(static_cast<int>(time)) + " " + text + " " + stateText);
    };

    THookQueueRecord key;
    key.Kind = THookQueueRecord::kKeyboardStep;
    key.KeyboardStep = {TMACROKEYHOOK::kKey, 1, 0x41, 1, 7.0, "A", "Down"};
    THookQueueRecord mouse;
    mouse.Kind = THookQueueRecord::kMouseStep;
    mouse.MouseStep = {TMOUSEMACROKEY::kButton, 0, TMouseButtons::RCLICK, 3, 4, 0, 9.0, "R", "Up"};
    hook.QueueRecord(key);
    hook.QueueRecord(mouse);
    ASSERT_TRUE(invoker.WaitForPosted());
    invoker.RunPending();
    while (fired.size() < 2 && invoker.WaitForPosted()) invoker.RunPending();
    EXPECT_EQ(fired, (std::vector<std::string>{"key 1/65/1/1/7 A Down", "mouse 1/2/0/3,4/9 R Up"}));
}

TEST(HookWorker, WorkPostedForAnEndedComponentDoesNothing) {
    QueueInvoker invoker;
    CapturingPresenter presenter;
    int fired = 0;
    {
        TuiHook hook(invoker, presenter, {kFakeDir, false});
        hook.OnRecordKeyboardMacroKey = [&](auto&&...) { ++fired; };
        hook.QueueRecord({});
        ASSERT_TRUE(invoker.WaitForPosted());
    }
    EXPECT_EQ(invoker.RunPending(), 1);
    EXPECT_EQ(fired, 0);
}

TEST(MouseButtonDescription, NamesButtonsOneToSeven) {
    const std::pair<int, const char*> cases[] = {
        {0, ""},
        {1, "Mouse Click"},
        {2, "Mouse Right Click"},
        {3, "Mouse Middle Click"},
        {4, "Backward(Mouse) "},
        {5, "Forward(Mouse)"},
        {6, "Wheel up(Mouse)"},
        {7, "Wheel Down(Mouse)"},
        {8, ""},
        {255, ""},
    };
    for (const auto& [button, text] : cases) {
        EXPECT_EQ(GetMouseButtonDescription(static_cast<TMouseButtons>(button)), text) << button;
    }
}

}  // namespace
}  // namespace zor::test
