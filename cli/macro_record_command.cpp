/*
 * Runs the Qt event loop while the hook records, and returns the keys the hook hands over when
 * recording stops. The key callback only ends the loop at Escape; the list is filled by the stop
 * callback, so the stop call has to come before the return.
 */
#include "cli/macro_record_command.h"

#include <QCoreApplication>
#include <iostream>

#include "cli/x11_hook_glue.h"
#include "hook/tui_hook.h"
#include "platform/qt/qt_main_thread_invoker.h"

namespace zor {

namespace {

constexpr std::uint16_t kVkEscape = 0x1B;

}  // namespace

std::optional<std::vector<TMACROKEYHOOK>> RecordKeysUntilEscape() {
    if (!HasX11Display("macro record")) return std::nullopt;
    QtMainThreadInvoker mainThread;
    StderrPresenter presenter;
    TuiHook hook(mainThread, presenter);
    if (!hook.DLLLoaded()) return std::nullopt;
    std::vector<TMACROKEYHOOK> recording;
    hook.OnRecordKeyboardMacroKeyEx = [](std::uint16_t, std::uint16_t key, std::uint16_t state,
                                         std::uint16_t, double, std::uint32_t, const std::string&,
                                         const std::string&, const TMacroKeyList&) {
        if (key == kVkEscape && state == 1) QCoreApplication::quit();
    };
    // Both callbacks are set before recording starts, so the first key already finds them.
    hook.OnStopRecordKeyboardMacroKey = [&recording](const TMacroKeyList& list) {
        for (const auto& item : list) {
            // Entries that carry no Object are left out.
            if (item.Object) recording.push_back(item.Object->MacroKey);
        }
    };
    std::cout << "Recording keys pressed anywhere on the desktop; Escape ends.\n" << std::flush;
    hook.RecordKeyboardMacroKeyEx();
    (void)QCoreApplication::exec();
    hook.StopRecordKeyboardMacroKeyEx();
    return recording;
}

}  // namespace zor
