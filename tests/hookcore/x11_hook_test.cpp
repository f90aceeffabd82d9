// The X11 backend against a private Xvfb: keys and buttons come from another client through
// XTest, a third client's window holds the focus and shows what the desktop still receives.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/hookcore/hook_test_support.h"
#include "tests/support/xvfb.h"

// After every other header: Xlib's macros clash with names in them.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace zor::test {
namespace {

using namespace std::chrono_literals;

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct Received {
    int type;
    unsigned detail;
    friend bool operator==(const Received&, const Received&) = default;
};

std::ostream& operator<<(std::ostream& out, const Received& r) {
    return out << "{" << r.type << ", " << r.detail << "}";
}

// Another client's window that holds the keyboard focus and takes button presses.
class FocusWindow {
public:
    static constexpr int kLeft = 50;
    static constexpr int kTop = 50;
    static constexpr unsigned kSize = 200;

    explicit FocusWindow(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
        if (!display_) return;
        Display* d = display_.get();
        window_ = XCreateSimpleWindow(d, XDefaultRootWindow(d), kLeft, kTop, kSize, kSize, 0, 0, 0);
        XSelectInput(d, window_,
                     KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                         StructureNotifyMask);
        XMapWindow(d, window_);
        XEvent event;
        do {
            XNextEvent(d, &event);
        } while (event.type != MapNotify);
        XSetInputFocus(d, window_, RevertToParent, CurrentTime);
        XSync(d, False);
    }

    [[nodiscard]] bool Ready() const { return display_ != nullptr; }

    // Key and button events received so far.
    const std::vector<Received>& Events() {
        Display* d = display_.get();
        while (XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type == KeyPress || event.type == KeyRelease) {
                received_.push_back({event.type, event.xkey.keycode});
            } else if (event.type == ButtonPress || event.type == ButtonRelease) {
                received_.push_back({event.type, event.xbutton.button});
            }
        }
        return received_;
    }

private:
    DisplayPtr display_;
    Window window_ = 0;
    std::vector<Received> received_;
};

class X11HookTest : public testing::Test {
protected:
    static void SetUpTestSuite() { server_ = Xvfb::Start(serverError_).release(); }

    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        if (server_ == nullptr && serverError_.empty()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_NE(server_, nullptr) << serverError_;
        setenv("DISPLAY", server_->Name().c_str(), 1);
        setenv("ZOR_HOOK_BACKEND", "x11", 1);
        injector_.reset(XOpenDisplay(server_->Name().c_str()));
        ASSERT_TRUE(injector_);
        focus_ = std::make_unique<FocusWindow>(server_->Name());
        ASSERT_TRUE(focus_->Ready());
        library_ = std::make_unique<HookLibrary>();
        ASSERT_TRUE(library_->Loaded());
    }

    void TearDown() override {
        if (library_ && library_->Loaded()) {
            library_->DisableKeyboard();
            library_->DisableMouse();
        }
        library_.reset();
        focus_.reset();
        injector_.reset();
        EXPECT_EQ(recorder_.callsOffThread, 0) << "callbacks ran off the installing thread";
        EXPECT_EQ(recorder_.nonZeroHookCodes, 0);
    }

    void EnableKeyboard() { library_->EnableKeyboard(&Recorder::OnKey, &recorder_, 0); }
    void EnableMouse() { library_->EnableMouse(&Recorder::OnMouse, &recorder_, 0); }

    unsigned Keycode(KeySym keysym) { return XKeysymToKeycode(injector_.get(), keysym); }

    void Key(KeySym keysym, bool press) {
        XTestFakeKeyEvent(injector_.get(), Keycode(keysym), press ? True : False, CurrentTime);
        XFlush(injector_.get());
    }

    void Tap(KeySym keysym) {
        Key(keysym, true);
        Key(keysym, false);
    }

    void Click(unsigned button) {
        XTestFakeButtonEvent(injector_.get(), button, True, CurrentTime);
        XTestFakeButtonEvent(injector_.get(), button, False, CurrentTime);
        XFlush(injector_.get());
    }

    void MovePointer(int x, int y) {
        XTestFakeMotionEvent(injector_.get(), -1, x, y, CurrentTime);
        XFlush(injector_.get());
    }

    bool WaitForKeys(std::size_t count) {
        return PumpUntil([&] { return recorder_.keys.size() >= count; });
    }

    bool WaitForFocusEvents(std::size_t count) {
        return PumpUntil([&] { return focus_->Events().size() >= count; });
    }

    static Xvfb* server_;
    static std::string serverError_;
    DisplayPtr injector_;
    std::unique_ptr<FocusWindow> focus_;
    std::unique_ptr<HookLibrary> library_;
    Recorder recorder_;
};

Xvfb* X11HookTest::server_ = nullptr;
std::string X11HookTest::serverError_;

struct KeyRow {
    KeySym keysym;
    const char* name;
    std::uint32_t vk;
    bool extended;
    std::uint32_t scan;
    std::uintptr_t downMessage = ZOR_WM_KEYDOWN;
};

TEST_F(X11HookTest, KeysOfTheDesktopArriveAsVirtualKeysWithScanCodesAndFlags) {
    const KeyRow rows[] = {
        {XK_a, "A", 0x41, false, 0x1E},
        {XK_7, "7", 0x37, false, 0x08},
        {XK_F11, "F11", 0x7A, false, 0x57},
        {XK_Return, "Enter", 0x0D, false, 0x1C},
        {XK_KP_Enter, "keypad Enter", 0x0D, true, 0x1C},
        {XK_KP_Divide, "keypad /", 0x6F, true, 0x35},
        {XK_KP_Multiply, "keypad *", 0x6A, false, 0x37},
        {XK_KP_End, "keypad 1 without Num Lock", 0x23, false, 0x4F},
        {XK_End, "End", 0x23, true, 0x4F},
        {XK_Home, "Home", 0x24, true, 0x47},
        {XK_Insert, "Insert", 0x2D, true, 0x52},
        {XK_Delete, "Delete", 0x2E, true, 0x53},
        {XK_Prior, "Page Up", 0x21, true, 0x49},
        {XK_Next, "Page Down", 0x22, true, 0x51},
        {XK_Left, "Left", 0x25, true, 0x4B},
        {XK_Up, "Up", 0x26, true, 0x48},
        {XK_Right, "Right", 0x27, true, 0x4D},
        {XK_Down, "Down", 0x28, true, 0x50},
        {XK_Control_L, "left Ctrl", 0xA2, false, 0x1D},
        {XK_Control_R, "right Ctrl", 0xA3, true, 0x1D},
        {XK_Shift_R, "right Shift", 0xA1, false, 0x36},
        {XK_Super_L, "left Windows", 0x5B, true, 0x5B},
        {XK_Print, "Print", 0x2C, true, 0x37},
        {XK_semicolon, ";", 0xBA, false, 0x27},
        {XK_Alt_L, "left Alt", 0xA4, false, 0x38, ZOR_WM_SYSKEYDOWN},
        {XK_Alt_R, "right Alt", 0xA5, true, 0x38, ZOR_WM_SYSKEYDOWN},
    };
    EnableKeyboard();
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(Keycode(row.keysym), 0U);
        const std::size_t before = recorder_.keys.size();
        Tap(row.keysym);
        ASSERT_TRUE(WaitForKeys(before + 2));
        const KeySeen& down = recorder_.keys[before];
        const KeySeen& up = recorder_.keys[before + 1];
        EXPECT_EQ(down.message, row.downMessage);
        EXPECT_EQ(up.message, row.downMessage + 1);
        for (const KeySeen* seen : {&down, &up}) {
            EXPECT_EQ(seen->event.vkCode, row.vk);
            EXPECT_EQ(seen->event.scanCode, row.scan);
            EXPECT_EQ((seen->event.flags & ZOR_LLKHF_EXTENDED) != 0, row.extended);
            EXPECT_NE(seen->event.flags & ZOR_LLKHF_INJECTED, 0U) << "XTest makes injected keys";
            EXPECT_NE(seen->event.time, 0U);
        }
        EXPECT_EQ(down.event.flags & ZOR_LLKHF_UP, 0U);
        EXPECT_NE(up.event.flags & ZOR_LLKHF_UP, 0U);
        EXPECT_GE(up.event.time, down.event.time);
    }
    PumpFor(50ms);
    EXPECT_EQ(recorder_.keys.size(), 2 * std::size(rows)) << "each key once, press and release";
}

TEST_F(X11HookTest, KeypadKeysFollowNumLock) {
    EnableKeyboard();
    Tap(XK_Num_Lock);
    ASSERT_TRUE(WaitForKeys(2));
    EXPECT_EQ(recorder_.keys[0].event.vkCode, 0x90U);
    EXPECT_EQ(recorder_.keys[0].event.scanCode, 0x45U);
    EXPECT_NE(recorder_.keys[0].event.flags & ZOR_LLKHF_EXTENDED, 0U);
    Tap(XK_KP_End);
    const bool seen = WaitForKeys(4);
    Tap(XK_Num_Lock);  // leave the server as found
    ASSERT_TRUE(seen);
    EXPECT_EQ(recorder_.keys[2].event.vkCode, 0x61U) << "keypad 1 with Num Lock on";
    EXPECT_EQ(recorder_.keys[2].event.scanCode, 0x4FU);
    EXPECT_EQ(recorder_.keys[2].event.flags & ZOR_LLKHF_EXTENDED, 0U);
    EXPECT_TRUE(WaitForKeys(6));
}

// Presses and releases of a, b and c reach the focused window except those of b.
void ExpectBSwallowed(FocusWindow& focus, Display* injector, const Recorder& recorder) {
    const unsigned a = XKeysymToKeycode(injector, XK_a);
    const unsigned c = XKeysymToKeycode(injector, XK_c);
    const std::vector<Received> expected{
        {KeyPress, a}, {KeyRelease, a}, {KeyPress, c}, {KeyRelease, c}};
    EXPECT_EQ(focus.Events(), expected);
    std::vector<std::uint32_t> hooked;
    for (const KeySeen& seen : recorder.keys) hooked.push_back(seen.event.vkCode);
    EXPECT_EQ(hooked, (std::vector<std::uint32_t>{'A', 'A', 'B', 'B', 'C', 'C'}));
}

TEST_F(X11HookTest, ASwallowedKeyReachesNoOtherClientAndTheOthersDo) {
    recorder_.swallowKey = [](const KeySeen& seen) { return seen.event.vkCode == 'B'; };
    EnableKeyboard();
    Tap(XK_a);
    Tap(XK_b);
    Tap(XK_c);
    ASSERT_TRUE(WaitForFocusEvents(4));
    ASSERT_TRUE(WaitForKeys(6));
    ExpectBSwallowed(*focus_, injector_.get(), recorder_);
}

TEST_F(X11HookTest, SwallowingWorksBesideAnotherClientsShortcutGrab) {
    Display* other = injector_.get();
    const unsigned f12 = Keycode(XK_F12);
    XGrabKey(other, static_cast<int>(f12), ControlMask, XDefaultRootWindow(other), True,
             GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    recorder_.swallowKey = [](const KeySeen& seen) { return seen.event.vkCode == 'B'; };
    EnableKeyboard();

    Tap(XK_a);
    Tap(XK_b);
    Tap(XK_c);
    ASSERT_TRUE(WaitForFocusEvents(4));
    ASSERT_TRUE(WaitForKeys(6));
    ExpectBSwallowed(*focus_, other, recorder_);

    // Ctrl+F12 still goes to its owner, and the hook still sees it.
    recorder_.keys.clear();
    Key(XK_Control_L, true);
    Tap(XK_F12);
    Key(XK_Control_L, false);
    ASSERT_TRUE(WaitForKeys(4));
    EXPECT_EQ(recorder_.keys[1].event.vkCode, 0x7BU);
    bool ownerGotIt = false;
    ASSERT_TRUE(PumpUntil([&] {
        while (!ownerGotIt && XPending(other) > 0) {
            XEvent event;
            XNextEvent(other, &event);
            ownerGotIt = event.type == KeyPress && event.xkey.keycode == f12;
        }
        return ownerGotIt;
    }));
    XUngrabKey(other, static_cast<int>(f12), ControlMask, XDefaultRootWindow(other));
}

TEST_F(X11HookTest, DisablingOrUnloadingGivesTheKeysBack) {
    recorder_.swallowKey = [](const KeySeen&) { return true; };
    EnableKeyboard();
    Tap(XK_a);
    ASSERT_TRUE(WaitForKeys(2));
    library_->DisableKeyboard();
    Tap(XK_b);
    ASSERT_TRUE(WaitForFocusEvents(2));
    const unsigned b = Keycode(XK_b);
    EXPECT_EQ(focus_->Events(), (std::vector<Received>{{KeyPress, b}, {KeyRelease, b}}));

    // The component may unload the library without disabling, with a press already held back
    // for the callback.
    EnableKeyboard();
    Key(XK_c, true);
    XSync(injector_.get(), False);
    EXPECT_TRUE(library_->Unload()) << "the library stays in the process";
    Key(XK_c, false);
    ASSERT_TRUE(WaitForFocusEvents(4));
    const unsigned c = Keycode(XK_c);
    EXPECT_EQ(focus_->Events()[2], (Received{KeyPress, c}));
    EXPECT_EQ(focus_->Events()[3], (Received{KeyRelease, c}));
    EXPECT_EQ(recorder_.keys.size(), 2U);
}

TEST_F(X11HookTest, ACallbackMayDisableItsOwnHook) {
    // As a capture dialog does once it has its key.
    recorder_.swallowKey = [this](const KeySeen&) {
        library_->DisableKeyboard();
        return true;
    };
    EnableKeyboard();
    Tap(XK_a);
    ASSERT_TRUE(WaitForKeys(1));
    Tap(XK_c);
    ASSERT_TRUE(PumpUntil([&] {
        return focus_->Events().size() >= 2 && focus_->Events().back().type == KeyRelease &&
               focus_->Events().back().detail == Keycode(XK_c);
    }));
    for (const Received& received : focus_->Events()) {
        EXPECT_FALSE(received.type == KeyPress && received.detail == Keycode(XK_a));
    }
    EXPECT_EQ(recorder_.keys.size(), 1U);
}

TEST_F(X11HookTest, AHeldKeyRepeatsAsPressesOnlyAndCanBeSwallowedWhole) {
    recorder_.swallowKey = [](const KeySeen& seen) { return seen.event.vkCode == 'A'; };
    EnableKeyboard();
    Key(XK_a, true);
    PumpFor(1200ms);
    Key(XK_a, false);
    ASSERT_TRUE(PumpUntil(
        [&] { return !recorder_.keys.empty() && recorder_.keys.back().message == ZOR_WM_KEYUP; }));
    const auto ups =
        std::count_if(recorder_.keys.begin(), recorder_.keys.end(),
                      [](const KeySeen& seen) { return seen.message == ZOR_WM_KEYUP; });
    EXPECT_EQ(ups, 1) << "auto-repeat must not look like releases";
    EXPECT_GE(recorder_.keys.size(), 3U) << "no auto-repeat seen";
    Tap(XK_c);
    ASSERT_TRUE(WaitForFocusEvents(2)) << "the keyboard stayed frozen";
    const unsigned c = Keycode(XK_c);
    EXPECT_EQ(focus_->Events(), (std::vector<Received>{{KeyPress, c}, {KeyRelease, c}}));
}

struct ButtonRow {
    unsigned button;
    std::uintptr_t down;
    std::uintptr_t up;  // 0: reported once
    std::uint32_t mouseData;
};

TEST_F(X11HookTest, ButtonsWheelAndMotionArriveAsMouseMessages) {
    EnableMouse();
    MovePointer(120, 90);
    ASSERT_TRUE(PumpUntil([&] {
        return std::any_of(recorder_.mice.begin(), recorder_.mice.end(), [](const MouseSeen& m) {
            return m.message == ZOR_WM_MOUSEMOVE && m.event.pt.x == 120 && m.event.pt.y == 90;
        });
    }));
    recorder_.mice.clear();

    const ButtonRow rows[] = {
        {1, ZOR_WM_LBUTTONDOWN, ZOR_WM_LBUTTONUP, 0},
        {3, ZOR_WM_RBUTTONDOWN, ZOR_WM_RBUTTONUP, 0},
        {2, ZOR_WM_MBUTTONDOWN, ZOR_WM_MBUTTONUP, 0},
        {8, ZOR_WM_XBUTTONDOWN, ZOR_WM_XBUTTONUP, 0x00010000},
        {9, ZOR_WM_XBUTTONDOWN, ZOR_WM_XBUTTONUP, 0x00020000},
        {4, ZOR_WM_MOUSEWHEEL, 0, 0x00780000},
        {5, ZOR_WM_MOUSEWHEEL, 0, 0xFF880000},
        {6, ZOR_WM_MOUSEHWHEEL, 0, 0xFF880000},
        {7, ZOR_WM_MOUSEHWHEEL, 0, 0x00780000},
    };
    for (const ButtonRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "button " << row.button);
        const std::size_t before = recorder_.mice.size();
        const std::size_t count = row.up != 0 ? 2 : 1;
        Click(row.button);
        ASSERT_TRUE(PumpUntil([&] { return recorder_.mice.size() >= before + count; }));
        // The release of a wheel notch must not add a second message.
        PumpFor(20ms);
        ASSERT_EQ(recorder_.mice.size(), before + count);
        const MouseSeen& down = recorder_.mice[before];
        EXPECT_EQ(down.message, row.down);
        if (row.up != 0) {
            EXPECT_EQ(recorder_.mice[before + 1].message, row.up);
        }
        for (std::size_t i = before; i < before + count; ++i) {
            const TMSLLHOOKSTRUCT& event = recorder_.mice[i].event;
            EXPECT_EQ(event.mouseData, row.mouseData);
            EXPECT_EQ(event.pt.x, 120);
            EXPECT_EQ(event.pt.y, 90);
            EXPECT_NE(event.flags & ZOR_LLMHF_INJECTED, 0U);
            EXPECT_NE(event.time, 0U);
        }
    }
}

TEST_F(X11HookTest, ASwallowedButtonReachesNoOtherClient) {
    EnableMouse();
    MovePointer(FocusWindow::kLeft + 30, FocusWindow::kTop + 30);
    recorder_.swallowMouse = [](const MouseSeen& seen) {
        return seen.message == ZOR_WM_RBUTTONDOWN || seen.message == ZOR_WM_RBUTTONUP;
    };
    Click(1);
    Click(3);
    Click(2);
    std::vector<std::uintptr_t> hooked;
    ASSERT_TRUE(PumpUntil([&] {
        hooked.clear();
        for (const MouseSeen& seen : recorder_.mice) {
            if (seen.message != ZOR_WM_MOUSEMOVE) hooked.push_back(seen.message);
        }
        return hooked.size() >= 6 && focus_->Events().size() >= 4;
    }));
    EXPECT_EQ(focus_->Events(),
              (std::vector<Received>{
                  {ButtonPress, 1}, {ButtonRelease, 1}, {ButtonPress, 2}, {ButtonRelease, 2}}));
    EXPECT_EQ(hooked, (std::vector<std::uintptr_t>{ZOR_WM_LBUTTONDOWN, ZOR_WM_LBUTTONUP,
                                                   ZOR_WM_RBUTTONDOWN, ZOR_WM_RBUTTONUP,
                                                   ZOR_WM_MBUTTONDOWN, ZOR_WM_MBUTTONUP}));
}

}  // namespace
}  // namespace zor::test
