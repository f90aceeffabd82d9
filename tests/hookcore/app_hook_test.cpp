// The in-application backend on the offscreen platform: QTest input to a widget, sent straight
// to it or through its window as the platform does.
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "tests/hookcore/hook_test_support.h"

namespace zor::test {
namespace {

using namespace std::chrono_literals;

// Records what reaches it, so a swallowed event can be shown to be missing.
class Sink : public QWidget {
public:
    std::vector<int> keys;
    std::vector<Qt::MouseButton> presses;
    int wheels = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
    void mousePressEvent(QMouseEvent* event) override { presses.push_back(event->button()); }
    void wheelEvent(QWheelEvent* /*event*/) override { ++wheels; }
};

enum class Path { Widget, Window };

const char* PathName(Path path) {
    return path == Path::Widget ? "to the widget" : "via window";
}

class AppHookTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("ZOR_HOOK_BACKEND", "app", 1);
        library_ = std::make_unique<HookLibrary>();
        ASSERT_TRUE(library_->Loaded());
        sink_.setFocusPolicy(Qt::StrongFocus);
        sink_.setGeometry(100, 80, 200, 150);
        sink_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sink_));
        sink_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sink_));
        sink_.setFocus();
    }

    void TearDown() override {
        if (library_ && library_->Loaded()) {
            library_->DisableKeyboard();
            library_->DisableMouse();
        }
        library_.reset();
        EXPECT_EQ(recorder_.callsOffThread, 0);
        EXPECT_EQ(recorder_.nonZeroHookCodes, 0);
    }

    void EnableKeyboard() { library_->EnableKeyboard(&Recorder::OnKey, &recorder_, 0); }
    void EnableMouse() { library_->EnableMouse(&Recorder::OnMouse, &recorder_, 0); }

    void KeyClick(Path path, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        if (path == Path::Widget) {
            QTest::keyClick(&sink_, key, modifiers);
        } else {
            QTest::keyClick(sink_.windowHandle(), key, modifiers);
        }
        QCoreApplication::processEvents();
    }

    void MouseClick(Path path, Qt::MouseButton button, QPoint position) {
        if (path == Path::Widget) {
            QTest::mouseClick(&sink_, button, Qt::NoModifier, position);
        } else {
            QTest::mouseClick(sink_.windowHandle(), button, Qt::NoModifier, position);
        }
        QCoreApplication::processEvents();
    }

    // One notch away from the user, as the platform would deliver it.
    void Wheel(QPoint position) {
        QWheelEvent event(position, sink_.mapToGlobal(position), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(&sink_, &event);
    }

    std::unique_ptr<HookLibrary> library_;
    Sink sink_;
    Recorder recorder_;
};

struct QtKeyRow {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::uint32_t vk;
    bool extended;
    std::uint32_t scan;
    std::uintptr_t downMessage = ZOR_WM_KEYDOWN;
};

TEST_F(AppHookTest, KeysArriveOnceInTheLowLevelForm) {
    const QtKeyRow rows[] = {
        {Qt::Key_A, Qt::NoModifier, 0x41, false, 0x1E},
        {Qt::Key_F5, Qt::NoModifier, 0x74, false, 0x3F},
        {Qt::Key_Insert, Qt::NoModifier, 0x2D, true, 0x52},
        {Qt::Key_Home, Qt::KeypadModifier, 0x24, false, 0x47},
        {Qt::Key_Enter, Qt::KeypadModifier, 0x0D, true, 0x1C},
        {Qt::Key_Slash, Qt::KeypadModifier, 0x6F, true, 0x35},
        {Qt::Key_Control, Qt::NoModifier, 0xA2, false, 0x1D},
        {Qt::Key_Alt, Qt::NoModifier, 0xA4, false, 0x38, ZOR_WM_SYSKEYDOWN},
    };
    EnableKeyboard();
    for (const Path path : {Path::Widget, Path::Window}) {
        for (const QtKeyRow& row : rows) {
            SCOPED_TRACE(testing::Message() << PathName(path) << ", vk 0x" << std::hex << row.vk);
            recorder_.keys.clear();
            KeyClick(path, row.key, row.modifiers);
            ASSERT_EQ(recorder_.keys.size(), 2U) << "press and release, each once";
            const KeySeen& down = recorder_.keys[0];
            const KeySeen& up = recorder_.keys[1];
            EXPECT_EQ(down.message, row.downMessage);
            EXPECT_EQ(up.message, row.downMessage + 1);
            for (const KeySeen* seen : {&down, &up}) {
                EXPECT_EQ(seen->event.vkCode, row.vk);
                EXPECT_EQ(seen->event.scanCode, row.scan);
                EXPECT_EQ((seen->event.flags & ZOR_LLKHF_EXTENDED) != 0, row.extended);
            }
            EXPECT_EQ(down.event.flags & ZOR_LLKHF_UP, 0U);
            EXPECT_NE(up.event.flags & ZOR_LLKHF_UP, 0U);
        }
    }
}

TEST_F(AppHookTest, ASwallowedKeyNeverReachesTheWidget) {
    recorder_.swallowKey = [](const KeySeen& seen) { return seen.event.vkCode == 'B'; };
    EnableKeyboard();
    for (const Path path : {Path::Widget, Path::Window}) {
        SCOPED_TRACE(PathName(path));
        sink_.keys.clear();
        recorder_.keys.clear();
        KeyClick(path, Qt::Key_A);
        KeyClick(path, Qt::Key_B);
        KeyClick(path, Qt::Key_C);
        EXPECT_EQ(sink_.keys, (std::vector<int>{Qt::Key_A, Qt::Key_C}));
        EXPECT_EQ(recorder_.keys.size(), 6U);
    }
}

TEST_F(AppHookTest, ButtonsAndWheelArriveOnceWithScreenPositions) {
    EnableMouse();
    const QPoint inside(10, 20);
    const QPoint global = sink_.mapToGlobal(inside);
    const auto buttonsSeen = [this] {
        std::vector<MouseSeen> buttons;
        for (const MouseSeen& seen : recorder_.mice) {
            if (seen.message != ZOR_WM_MOUSEMOVE) buttons.push_back(seen);
        }
        return buttons;
    };
    MouseClick(Path::Widget, Qt::LeftButton, inside);
    MouseClick(Path::Window, Qt::RightButton, inside);
    MouseClick(Path::Window, Qt::BackButton, inside);
    Wheel(inside);
    const std::vector<MouseSeen> buttons = buttonsSeen();
    std::vector<std::uintptr_t> messages;
    for (const MouseSeen& seen : buttons) messages.push_back(seen.message);
    EXPECT_EQ(messages,
              (std::vector<std::uintptr_t>{ZOR_WM_LBUTTONDOWN, ZOR_WM_LBUTTONUP, ZOR_WM_RBUTTONDOWN,
                                           ZOR_WM_RBUTTONUP, ZOR_WM_XBUTTONDOWN, ZOR_WM_XBUTTONUP,
                                           ZOR_WM_MOUSEWHEEL}));
    for (const MouseSeen& seen : buttons) {
        EXPECT_EQ(seen.event.pt.x, global.x());
        EXPECT_EQ(seen.event.pt.y, global.y());
    }
    ASSERT_EQ(buttons.size(), 7U);
    EXPECT_EQ(buttons[4].event.mouseData, 0x00010000U) << "X button 1";
    EXPECT_EQ(buttons[6].event.mouseData, 0x00780000U) << "+120 in the high word";
}

TEST_F(AppHookTest, ASwallowedButtonOrWheelIsConsumed) {
    recorder_.swallowMouse = [](const MouseSeen& seen) {
        return seen.message == ZOR_WM_RBUTTONDOWN || seen.message == ZOR_WM_MOUSEWHEEL;
    };
    EnableMouse();
    MouseClick(Path::Widget, Qt::LeftButton, QPoint(5, 5));
    MouseClick(Path::Widget, Qt::RightButton, QPoint(5, 5));
    MouseClick(Path::Window, Qt::RightButton, QPoint(5, 5));
    MouseClick(Path::Window, Qt::MiddleButton, QPoint(5, 5));
    Wheel(QPoint(5, 5));
    EXPECT_EQ(sink_.presses, (std::vector<Qt::MouseButton>{Qt::LeftButton, Qt::MiddleButton}));
    EXPECT_EQ(sink_.wheels, 0);
}

TEST_F(AppHookTest, EnableReplacesDisableRemovesAndUnloadingLeavesNothingBehind) {
    Recorder first;
    library_->EnableKeyboard(&Recorder::OnKey, &first, 0);
    EnableKeyboard();
    KeyClick(Path::Window, Qt::Key_A);
    EXPECT_TRUE(first.keys.empty());
    EXPECT_EQ(recorder_.keys.size(), 2U);

    library_->DisableKeyboard();
    KeyClick(Path::Window, Qt::Key_A);
    EXPECT_EQ(recorder_.keys.size(), 2U);

    // Enabled from another thread: the change reaches the installing thread's loop, and so do
    // the callbacks.
    EnableMouse();
    std::thread([this] { EnableKeyboard(); }).join();
    PumpFor(20ms);
    KeyClick(Path::Window, Qt::Key_B);
    EXPECT_EQ(recorder_.keys.size(), 4U);

    recorder_.swallowKey = [](const KeySeen&) { return true; };
    sink_.keys.clear();
    EXPECT_TRUE(library_->Unload()) << "the library stays in the process";
    KeyClick(Path::Window, Qt::Key_C);
    EXPECT_EQ(sink_.keys, std::vector<int>{Qt::Key_C});
    EXPECT_EQ(recorder_.keys.size(), 4U);
}

}  // namespace
}  // namespace zor::test
