#include "hook/hook_backend_choice.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

TEST(PreferredHookBackend, X11OnlyWhereTheProgramCanSeeTheDesktopThroughIt) {
    struct Case {
        const char* forced;
        bool guiApp;
        const char* platform;
        HookBackendKind expected;
    };
    constexpr HookBackendKind x11 = HookBackendKind::X11;
    constexpr HookBackendKind app = HookBackendKind::InApplication;
    for (const Case& c : {Case{"", true, "xcb", x11}, Case{"", true, "wayland", app},
                          Case{"", true, "offscreen", app}, Case{"", false, "", x11},
                          Case{"app", true, "xcb", app}, Case{"app", false, "", app},
                          Case{"x11", true, "wayland", x11}, Case{"other", true, "wayland", app}}) {
        EXPECT_EQ(PreferredHookBackend(c.forced, c.guiApp, c.platform), c.expected)
            << c.forced << " " << c.guiApp << " " << c.platform;
    }
}

}  // namespace
}  // namespace zor
