// The fan-out over the backends, and the session's backends as the factory finds them.
#include "platform/mouse_settings/system_mouse_settings.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStyleHints>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dl_library.h"
#include "platform/mouse_settings/desktop_settings_module.h"
#include "tests/platform_mouse_settings/desktop_readback.h"
#include "tests/support/queue_invoker.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

// Writes each call down as text, so comparing one list checks the values, the order and the number
// of calls together.
class RecordingBackend final : public ISystemMouseSettings {
public:
    void SetAcceleration(int t1, int t2, int level) override {
        calls.push_back("accel " + std::to_string(t1) + "," + std::to_string(t2) + "," +
                        std::to_string(level));
    }
    void SetPointerSpeed(int speed) override { calls.push_back("speed " + std::to_string(speed)); }
    void SetWheelScrollLines(int lines) override {
        calls.push_back("wheel " + std::to_string(lines));
    }
    void SetDoubleClickTime(int ms) override { calls.push_back("dblclick " + std::to_string(ms)); }

    std::vector<std::string> calls;
};

// Every setter throws, which makes this backend fail for each value the fan-out passes on.
class ThrowingBackend final : public ISystemMouseSettings {
public:
    void SetAcceleration(int, int, int) override { throw std::runtime_error("accel"); }
    void SetPointerSpeed(int) override { throw std::runtime_error("speed"); }
    void SetWheelScrollLines(int) override { throw std::runtime_error("wheel"); }
    void SetDoubleClickTime(int) override { throw std::runtime_error("dblclick"); }
};

TEST(SystemMouseSettings, EveryValueReachesEveryBackendPastAFailingOne) {
    SystemMouseSettings settings;
    auto first = std::make_unique<RecordingBackend>();
    auto last = std::make_unique<RecordingBackend>();
    // The references are taken before the pointers are moved away. Moving a unique_ptr leaves its
    // object where it is, so they stay valid for as long as `settings` keeps the backends.
    const RecordingBackend& firstSeen = *first;
    const RecordingBackend& lastSeen = *last;
    settings.Add("first", std::move(first));
    // Placed in the middle on purpose: "first" shows that values go out before the failure, "last"
    // that the loop carries on after it.
    settings.Add("failing", std::make_unique<ThrowingBackend>());
    settings.Add("last", std::move(last));

    // An exception that got out of one of these calls would end the test here, so each setter must
    // also swallow the failure.
    settings.SetAcceleration(4, 6, 2);
    settings.SetPointerSpeed(17);
    settings.SetWheelScrollLines(5);
    settings.SetDoubleClickTime(650);

    const std::vector<std::string> expected{"accel 4,6,2", "speed 17", "wheel 5", "dblclick 650"};
    EXPECT_EQ(firstSeen.calls, expected);
    EXPECT_EQ(lastSeen.calls, expected);
    // A backend that failed is still listed, in the order of adding.
    EXPECT_EQ(settings.BackendNames(), (std::vector<std::string>{"first", "failing", "last"}));
}

// The desktop backends come from the module the build put beside the programs.
class CreateSystemMouseSettingsTest : public test::XvfbSuite {};

TEST_F(CreateSystemMouseSettingsTest, WithoutDisplayTheX11BackendIsLeftOut) {
    // The suite's own server is running, but DISPLAY names one that cannot be opened. The factory
    // must then go on to the remaining backends rather than give up.
    const test::ScopedEnv display("DISPLAY", ":59000");
    test::QueueInvoker mainThread;
    EXPECT_EQ(CreateSystemMouseSettings(mainThread, ZOR_BIN_DIR)->BackendNames(),
              (std::vector<std::string>{"gnome", "app"}));
}

// Opened with dlopen, thread-local storage in the module would be a dynamic TLS block, which
// the sanitizer build's leak checker can misread at exit and crash on.
TEST(DesktopSettingsModule, CarriesNoThreadLocalStorage) {
    const DlHandle module = DlOpen(
        (std::filesystem::path(ZOR_BIN_DIR) / kDesktopSettingsModule).string(), Unload::Never);
    ASSERT_TRUE(module) << DlLastError();
    std::size_t tlsModule = 0;
    // The loader gives a module ID to each object that has a thread-local segment and reports 0
    // for one without, so 0 is the proof wanted here.
    ASSERT_EQ(dlinfo(module.get(), RTLD_DI_TLS_MODID, &tlsModule), 0) << DlLastError();
    EXPECT_EQ(tlsModule, 0U);
}

// A folder without the module, and one whose module lacks the entry: the program's own
// settings still take their values.
TEST_F(CreateSystemMouseSettingsTest, WithoutTheModuleOnlyTheAppBackendRemains) {
    const test::ScopedEnv display("DISPLAY", DisplayName());
    const test::TempDir folder;
    const test::TempDir wrongModule;
    // A genuine shared library under the expected name: it can be opened, and the failure comes
    // only when the entry is looked up. The empty folder covers the earlier failure, where there
    // is nothing to open.
    std::filesystem::copy_file(std::filesystem::path(ZOR_BIN_DIR) / "libhookcore.so",
                               wrongModule.Path() / kDesktopSettingsModule);
    for (const std::filesystem::path& where : {folder.Path(), wrongModule.Path()}) {
        SCOPED_TRACE(where);
        test::QueueInvoker mainThread;
        const auto settings = CreateSystemMouseSettings(mainThread, where);
        ASSERT_EQ(settings->BackendNames(), (std::vector<std::string>{"app"}));
        settings->SetDoubleClickTime(480);
        // The setter only queues the change for the main thread; the style hint is written when
        // the queue runs. A count of 1 shows that exactly one piece of work was queued.
        EXPECT_EQ(mainThread.RunPending(), 1);
        EXPECT_EQ(QGuiApplication::styleHints()->mouseDoubleClickInterval(), 480);
    }
}

TEST_F(CreateSystemMouseSettingsTest, EachValueLandsInEveryBackendThatHoldsIt) {
    const test::ScopedEnv display("DISPLAY", DisplayName());
    const test::GnomeMouseKeys gnome;
    test::QueueInvoker mainThread;
    const auto settings = CreateSystemMouseSettings(mainThread, ZOR_BIN_DIR);
    // The order is part of the check, since the names are compared as a list.
    ASSERT_EQ(settings->BackendNames(), (std::vector<std::string>{"gnome", "x11", "app"}));

    settings->SetAcceleration(7, 0, 1);
    settings->SetPointerSpeed(20);
    settings->SetWheelScrollLines(6);
    settings->SetDoubleClickTime(720);
    // Four values were set but only two are queued: the wheel lines and the double-click time, the
    // ones the application's style hints hold. Acceleration and speed go to the desktop backends
    // alone.
    EXPECT_EQ(mainThread.RunPending(), 2);

    EXPECT_EQ(gnome.AccelProfile(), "adaptive");
    // Speed 20 is the top of the profile's range and maps to 1.0.
    EXPECT_DOUBLE_EQ(gnome.Speed(), 1.0);
    EXPECT_EQ(gnome.DoubleClick(), 720);
    // Level 1 with a first threshold of 7 reads back as 2/1 above 7. Setting the speed afterwards
    // must not disturb this, because the core pointer control is written whole from the
    // acceleration values.
    EXPECT_EQ(test::ReadPointerControl(DisplayName()), (test::PointerControl{2, 1, 7}));
    EXPECT_EQ(QGuiApplication::styleHints()->wheelScrollLines(), 6);
    EXPECT_EQ(QGuiApplication::styleHints()->mouseDoubleClickInterval(), 720);
}

// The monitor's helper: the X server alone, and nothing opened where there is none.
TEST_F(CreateSystemMouseSettingsTest, X11AloneOrWhyNot) {
    const test::TempDir noModule;
    struct Case {
        // Null stands for the suite's own server, whose name is not a constant that the table
        // could hold.
        const char* display;
        std::filesystem::path folder;
        const char* why;  // empty: made
    };
    // The first three rows each break one precondition: no display named, a display that cannot be
    // opened, and a folder without the module. The last row has both and must succeed.
    const Case cases[] = {
        {"", ZOR_BIN_DIR, "$DISPLAY is not set"},
        {":59000", ZOR_BIN_DIR, "cannot be opened"},
        {nullptr, noModule.Path(), "libzor_desktop_settings.so"},
        {nullptr, ZOR_BIN_DIR, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display == nullptr ? DisplayName() : c.display);
        const test::ScopedEnv display("DISPLAY", c.display == nullptr ? DisplayName() : c.display);
        std::string why;
        const auto settings = CreateX11MouseSettings(c.folder, why);
        if (*c.why != '\0') {
            EXPECT_EQ(settings, nullptr);
            // Looks for a part of the text only, so the message may say more around the reason.
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
            // There is no backend to try out in the failing rows.
            continue;
        }
        ASSERT_NE(settings, nullptr) << why;
        EXPECT_EQ(settings->BackendNames(), std::vector<std::string>{"x11"});
        const test::GnomeMouseKeys gnome;
        // Read before the writes, so the comparison below holds whatever values the keys start
        // with.
        const std::string profileBefore = gnome.AccelProfile();
        const double speedBefore = gnome.Speed();
        settings->SetAcceleration(4, 6, 2);
        settings->SetPointerSpeed(20);
        // Level 2 gives 4/1, and the threshold is the first one, 4; the second, 6, plays no part.
        EXPECT_EQ(test::ReadPointerControl(DisplayName()), (test::PointerControl{4, 1, 4}));
        // GNOME's keys are left alone.
        EXPECT_EQ(gnome.AccelProfile(), profileBefore);
        EXPECT_DOUBLE_EQ(gnome.Speed(), speedBefore);
    }
}

}  // namespace
}  // namespace zor
