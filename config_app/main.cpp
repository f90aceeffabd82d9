// zorcfg: the configuration window. Runs once per user session.
#include <QApplication>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "config_app/dialogs/qt_config_dialogs.h"
#include "config_app/dialogs/show_dialogs.h"
#include "config_app/qt_choosers.h"
#include "config_app/qt_macro_manager_opener.h"
#include "config_app/screen_fit.h"
#include "config_app/skin_pictures.h"
#include "config_app/tzorcfgmain.h"
#include "config_app/window_place_file.h"
#include "config_app/windows_at_the_end.h"
#include "config_core/config_start.h"
#include "device/hid_backend_factory.h"
#include "device/qt/arrival_sources.h"
#include "hook/hook_backend_choice.h"
#include "platform/background_mouse_settings.h"
#include "platform/folders.h"
#include "platform/info_options.h"
#include "platform/mouse_settings/system_mouse_settings.h"
#include "platform/qt/main_thread_claim.h"
#include "platform/qt/qt_main_thread_invoker.h"
#include "platform/qt/qt_peer_messenger.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/quit_on_signal.h"
#include "platform/qt/single_instance.h"
#include "platform/x11_open_windows.h"
#include "profile/shared_names.h"
#include "profile/tdm.h"
#include "ui/error_box.h"
#include "ui/program_basics.h"
#include "ui/shell.h"

namespace {

constexpr const char* kUsage =
    "usage: zorcfg [--help | --version]\n"
    "\n"
    "Opens the mouse's configuration window; a second start leaves the first window alone.\n"
    "  -h, --help   print this text\n"
    "  --version    print the version\n"
    "Qt's own options (-platform NAME, ...) are passed on to Qt.\n";

}  // namespace

// Startup runs in a fixed order: information options, the single-instance lock, background
// reading, Qt, the services, and last the window. Objects declared earlier are destroyed later, so
// whatever the window refers to must stand above it. Startup failures caught here are printed to
// stderr and give exit code 1.
int main(int argc, char** argv) {
    using namespace zor;
    ClaimQtMainThread();  // before the workers below start
    // Answered before the lock and before Qt, so --help works while a window is open and without a
    // display.
    if (const std::optional<int> end = AnswerInfoOption("zorcfg", kUsage, argc, argv, std::cout)) {
        return *end;
    }
    // A second start ends at once and leaves the first window alone.
    SingleInstanceLock lock(ToQString(kConfigWindowClass));
    // The lock object lives until main returns, which keeps the claim for the whole run.
    if (const std::optional<int> end = TakeProgramLock(lock, "zorcfg")) return *end;

    // The settings, the profiles, the macro database and the window's pictures are read while
    // Qt starts.
    std::unique_ptr<ProgramData> basics;
    std::future<std::unique_ptr<ConfigStart>> reading;
    std::shared_ptr<PicturePreload> skinPreload;
    try {
        // Declared ahead of `reading`, so the data outlives the future whose work was started on
        // it.
        basics = std::make_unique<ProgramData>();
        reading = BeginConfigStart(*basics);
        skinPreload = skin::PreloadSkin(basics->programFolder);
    } catch (const std::exception& error) {
        // Reached only by failures on this thread. An exception raised inside the background
        // reading comes out later, at reading.get().
        std::cerr << "zorcfg: " << error.what() << '\n';
        return 1;
    }

    // Takes Qt's own options out of argc and argv, and has to exist before any widget is made.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(
        kConfigExecutable.data(), static_cast<qsizetype>(kConfigExecutable.size())));
    // Asked to end, the window goes without a question and unsaved edits are dropped.
    QuitOnSignals({SIGTERM, SIGINT, SIGHUP}, HideWindowsUntilTheEnd);
    // Before the first window: on a screen smaller than the window everything is drawn smaller.
    const double scale = FitProgramToScreenWithPointer(QSize(kMainWidth, kMainHeight));

    try {
        // Stands before `desktop`, whose factory refers to it, so it is destroyed after it.
        QtMainThreadInvoker mainThread;
        // The desktop's settings open on a worker once the window has been drawn (or at their
        // first use, which waits for them), so they do not compete with the first frame.
        BackgroundSystemMouseSettings desktop(
            [&mainThread,
             folder = basics->programFolder]() -> std::unique_ptr<ISystemMouseSettings> {
                // Runs later and off this thread, which is why the lambda holds its own copy of
                // the folder.
                return CreateSystemMouseSettings(mainThread, folder);
            },
            BackgroundSystemMouseSettings::Begin::OnStart);
        // Waits for the background reading if it is not done yet, and throws here what went wrong
        // in it. A future gives its result only once, so everything later goes through `start`.
        const std::unique_ptr<ConfigStart> start = reading.get();
        ApplyProgramLook(basics->programFolder, ProgramBasics::Icon::SetByWindow);
        FileSettingsStore& store = basics->store;
        const IniFile& config = basics->config;
        const std::filesystem::path& programFolder = basics->programFolder;
        // A reference into `start`, which therefore has to stay alive as long as the window.
        TDM& dm = *start->dm;

        const std::unique_ptr<IHidBackend> backend = CreateHidBackend(config);
        QtPeerMessenger messenger;
        QtShell shell;
        ErrorBoxPresenter presenter;
        QtConfigChoosers choosers;
        // Gathers the objects above for the window. The lambdas capture locals of this block by
        // reference, so they are valid only until the block ends.
        ConfigServices services{dm,
                                store,
                                *backend,
                                config,
                                mainThread,
                                messenger,
                                shell,
                                desktop,
                                choosers,
                                basics->clock,
                                programFolder,
                                [&](QWidget* owner) {
                                    return std::make_unique<QtConfigDialogs>(owner, mainThread,
                                                                             presenter);
                                },
                                [&config] { return CreateArrivalSource(config); }};
        services.openMacroManager = QtMacroManagerOpener(mainThread, presenter, programFolder);
        X11OpenWindows openWindows;
        services.openApplications = [&openWindows, &messenger](QWidget* owner) {
            const auto env = [](const char* name) {
                // getenv gives null for an unset variable, and a string_view must not be built
                // from null, so unset reads as empty.
                const char* value = std::getenv(name);
                return std::string_view(value != nullptr ? value : "");
            };
            ShowApplicationsDialog(owner,
                                   {openWindows, messenger, AppRulesPlace::User(),
                                    FollowedWindowsOn(env("WAYLAND_DISPLAY"), env("DISPLAY"))});
        };
        services.skinPreload = std::move(skinPreload);
        // Moving out is possible although `start` is const: the const covers the pointer, not what
        // it points to. After this, start->macroSets must not be used.
        services.macroSets = std::move(start->macroSets);
        services.storedDigests = start->storedDigests;
        services.buildHiddenPagesLater = true;
        // The counterpart of Begin::OnStart above: this call lets the desktop settings begin to
        // open.
        services.afterFirstFrame = [&desktop] { desktop.Start(); };
        // An unset variable is passed as an empty string. Keys are limited to the focused window
        // when the preferred backend for this Qt platform is the in-application one.
        const char* forcedHook = std::getenv("ZOR_HOOK_BACKEND");
        services.keysOnlyWhileFocused =
            PreferredHookBackend(forcedHook != nullptr ? forcedHook : "", true,
                                 QGuiApplication::platformName().toStdString()) ==
            HookBackendKind::InApplication;
        // Captured by reference in the callback below, so it has to outlive the window. The scale
        // is written along with the position and is given to OpeningPlace at the next start.
        const std::filesystem::path placeFile = WindowPlacePath();
        services.windowMoved = [&placeFile, scale](QPoint topLeft) {
            (void)WriteWindowPlace(placeFile, {topLeft, scale});
        };
        TZORCFGMAIN window(services);
        // Must precede the move, because OpeningPlace works from window.size().
        window.ensurePolished();  // its size as drawn on this screen

        // On the screen with the pointer, where the user left it when it still fits there.
        window.move(OpeningPlace(window.size(), PointerScreenArea(), ScreenAreas(),
                                 ReadWindowPlace(placeFile), scale));
        window.show();
        // The event loop's exit code becomes the program's. The window is destroyed first, then
        // the services it used, in reverse order.
        return QApplication::exec();
    } catch (const std::exception& error) {
        std::cerr << "zorcfg: " << error.what() << '\n';
        return 1;
    }
}
