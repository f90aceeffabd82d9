// zormon: the tray monitor. Runs once per user session.
#include <QApplication>
#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "device/hid_backend_factory.h"
#include "device/qt/arrival_sources.h"
#include "monitor_app/message_box_presenter.h"
#include "monitor_app/pointer_settings_process.h"
#include "monitor_app/tzormonmain.h"
#include "platform/audio/audio_module_backends.h"
#include "platform/dbus/freedesktop_notifier.h"
#include "platform/info_options.h"
#include "platform/qt/main_thread_claim.h"
#include "platform/qt/qt_main_thread_invoker.h"
#include "platform/qt/qt_peer_messenger.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/quit_on_signal.h"
#include "platform/qt/single_instance.h"
#include "platform/x11_active_window.h"
#include "profile/shared_names.h"
#include "profile/tdm.h"
#include "ui/program_basics.h"
#include "ui/shell.h"

namespace {

constexpr const char* kUsage =
    "usage: zormon [--help | --version]\n"
    "\n"
    "Watches the mouse from the system tray: switches profiles, runs macros and shows what\n"
    "the mouse reports. A second start in the same session ends at once.\n"
    "  -h, --help   print this text\n"
    "  --version    print the version\n"
    "Qt's own options (-platform NAME, ...) are passed on to Qt.\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace zor;
    // The helper the monitor starts to set the X server's pointer values: no Qt, no lock.
    if (argc > 1 && std::string_view(argv[1]) == kApplyPointerSettingsOption) {
        return ApplyPointerSettingsHelper(std::span(argv, static_cast<std::size_t>(argc)));
    }
    ClaimQtMainThread();  // before anything may start a worker
    if (const std::optional<int> end = AnswerInfoOption("zormon", kUsage, argc, argv, std::cout)) {
        return *end;
    }
    // A second monitor in this session ends at once, silently.
    SingleInstanceLock lock(ToQString(kMonitorWindowClass));
    if (const std::optional<int> end = TakeProgramLock(lock, "zormon")) return *end;

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QuitOnSignals({SIGTERM, SIGINT, SIGHUP});

    try {
        // The tray picture replaces the program's own, which is only decoded when that is missing.
        ProgramBasics basics(ProgramBasics::Icon::SetByWindow);
        FileSettingsStore& store = basics.store;
        const IniFile& config = basics.config;
        const std::filesystem::path& programFolder = basics.programFolder;
        TDM dm(TDMServices{store, basics.folders, basics.clock, config});

        const std::unique_ptr<IHidBackend> backend = CreateHidBackend(config);
        QtMainThreadInvoker mainThread;
        QtPeerMessenger messenger;
        AudioModuleBackends audio(programFolder);
        QtShell shell;
        MessageBoxPresenter presenter;
        MonitorServices services{dm,
                                 store,
                                 *backend,
                                 config,
                                 mainThread,
                                 messenger,
                                 audio.Server(),
                                 audio.Mixer(),
                                 shell,
                                 presenter,
                                 presenter,
                                 programFolder,
                                 [&config] { return CreateArrivalSource(config); }};
        services.makeNotifier = []() -> std::unique_ptr<IDesktopNotifier> {
            return std::make_unique<FreedesktopNotifier>(ToQString(kMonitorTitle),
                                                         QStringLiteral("input-mouse"));
        };
        // Connected only while rules are followed: no X connection for a monitor that never
        // follows one.
        services.makeActiveWindowWatch = [] {
            std::string why;
            return OpenX11ActiveWindowWatch({}, why);
        };
        // The X server only, through a helper: GNOME keeps its settings by itself.
        PointerSettingsProcess pointerSettings(programFolder / std::string(kMonitorExecutable));
        services.pointerSettings = &pointerSettings;
        TZORMONMAIN form(services);
        return QApplication::exec();
    } catch (const std::exception& error) {
        std::cerr << "zormon: " << error.what() << '\n';
        return 1;
    }
}
