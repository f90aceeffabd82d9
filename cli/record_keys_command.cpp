#include <QCoreApplication>
#include <cstdio>
#include <iostream>

#include "cli/device_commands.h"
#include "cli/x11_hook_glue.h"
#include "hook/key_table.h"
#include "hook/tui_hook.h"
#include "platform/qt/qt_main_thread_invoker.h"

namespace zor {

namespace {

constexpr std::uint32_t kVkEscape = 0x1B;

}  // namespace

int RunRecordKeys(const std::vector<std::string>& args) {
    if (!args.empty()) {
        std::cerr << "zorctl record-keys: takes no options\n";
        return 2;
    }
    if (!HasX11Display("record-keys")) return 2;
    QtMainThreadInvoker mainThread;
    StderrPresenter presenter;
    TuiHook hook(mainThread, presenter);
    if (!hook.DLLLoaded()) return 1;
    hook.OnRecordKeyboardSingleKey = [](std::uint32_t key, std::uint32_t scanKey, int state,
                                        int extended, const std::string& name, bool&) {
        std::printf("%-4s vk 0x%02X  extended %d  scan 0x%02X  %s\n", state == 1 ? "down" : "up",
                    key, extended, scanKey, name.c_str());
        std::fflush(stdout);
        if (key == kVkEscape && state == 0) QCoreApplication::quit();
    };
    std::cout << "Press keys anywhere on the desktop; Escape ends.\n" << std::flush;
    hook.RecordKeyboardSingleKey();
    const int status = QCoreApplication::exec();
    hook.StopRecordKeyboardSingleKey();
    return status;
}

}  // namespace zor
