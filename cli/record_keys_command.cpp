#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "cli/device_commands.h"
#include "hook/key_table.h"
#include "hook/tui_hook.h"
#include "platform/qt/qt_main_thread_invoker.h"

namespace zor {

namespace {

constexpr std::uint32_t kVkEscape = 0x1B;

class StderrPresenter final : public IMessagePresenter {
public:
    void ShowError(const std::string& caption, const std::string& text) override {
        std::cerr << caption << ": " << text << '\n';
    }
};

}  // namespace

int RunRecordKeys(const std::vector<std::string>& args) {
    if (!args.empty()) {
        std::cerr << "zorctl record-keys: takes no options\n";
        return 2;
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        std::cerr << "zorctl record-keys: no X11 display (DISPLAY is not set); keys pressed in "
                     "other programs cannot be seen\n";
        return 2;
    }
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
