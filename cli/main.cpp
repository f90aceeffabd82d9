// zorctl: the command-line front end over the profile model.
#include <QCoreApplication>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/app_commands.h"
#include "cli/button_commands.h"
#include "cli/completion_words.h"
#include "cli/device_commands.h"
#include "cli/doctor_command.h"
#include "cli/exit_codes.h"
#include "cli/macro_commands.h"
#include "cli/macro_summary.h"
#include "cli/notice_commands.h"
#include "cli/profile_summary.h"
#include "cli/session.h"
#include "cli/settings_commands.h"
#include "cli/verify_command.h"
#include "macro/default_macro_set.h"
#include "platform/info_options.h"
#include "platform/settings_lock.h"

namespace {

// One text for three uses: help prints it on standard output, a bad option or an unknown command
// prints it on standard error, and AnswerInfoOption receives it. The compiler joins the adjacent
// literals without adding anything, so each line needs its own \n. Nothing ties the text to the
// code: the exit codes are typed in as digits and the commands are matched separately in main, so
// a change there has to be repeated here by hand.
constexpr const char* kUsage =
    "usage: zorctl <command> [options]\n"
    "\n"
    "commands:\n"
    "  show [--json]     print the current profile and the settings of all five profiles\n"
    "  macros [--json]   list the macro sets and their macros\n"
    "  apply [--all] [--restore-defaults]\n"
    "                    save everything and write the changed profiles (the current one\n"
    "                    always; --all: every profile; --restore-defaults: first restore all\n"
    "                    five to factory values), the used macros and the active profile\n"
    "                    into the mouse; exit 2 without a mouse, 3 when not fully written\n"
    "  select-profile N  make profile index N (0 = PROFILE1 .. 4 = PROFILE5) active, as a\n"
    "                    profile button does\n"
    "  verify [--json]   read the mouse's memory back and name each profile part, the active\n"
    "                    profile and each used macro the mouse holds differently from the\n"
    "                    stored settings; the mouse is only read. Exit 0 equal, 5 different,\n"
    "                    2 without a mouse, 3 when a read failed\n"
    "  set [--profile N] [--apply] SETTING VALUE...\n"
    "                    change one setting of profile index N (0 = PROFILE1 .. 4 = PROFILE5,\n"
    "                    as select-profile; default the current one), saved as the window\n"
    "                    saves it; --apply then writes the mouse. LEVEL is 1..5 (DPI1..DPI5):\n"
    "                      dpi LEVEL X [Y]   50..16400 in steps of 50 (Y defaults to X)\n"
    "                      dpi-link LEVEL on|off     dpi-on LEVEL on|off\n"
    "                      dpi-level LEVEL   the current level (written at once with --apply)\n"
    "                      rate 125|250|500|1000\n"
    "                      color RRGGBB|#RRGGBB|1..33 (a swatch of the LIGHT page)\n"
    "                      brightness off|low|medium|high   breathing full|low|medium|high\n"
    "                      pointer-speed 1..20   acceleration 0..3   wheel-lines 1..10\n"
    "                      double-click 200..900 (ms)\n"
    "                    (show --json prints every setting)\n"
    "  export [--profile N] FILE\n"
    "                    save the profile into FILE (.pfd added without an extension)\n"
    "  import [--profile N] [--apply] FILE\n"
    "                    load a profile file of this mouse into the profile\n"
    "  button [--profile N] [--apply] BUTTON FUNCTION [DATA...]\n"
    "                    give button BUTTON (1..18, as show numbers them) a function of the\n"
    "                    window's button menu by its caption, in any case, '_' for a space\n"
    "                    (CLICK, RIGHT CLICK, COPY, PLAY/PAUSE, DPI +, DISABLE, ...), with what\n"
    "                    the item's dialog captures:\n"
    "                      SINGLE KEY KEY           a key by its name (A, F5, PAGE UP, ...)\n"
    "                      COMBO KEY COMBINATION    e.g. Ctrl+Shift+Z, Alt+F4, Win+D\n"
    "                      FIRE KEY [TIMES [DELAY]] 1..255 each (the dialog's 2 and 60 ms first)\n"
    "                      MACRO NAME               a macro of the current macro set\n"
    "  macro [--apply] list [--json] | show NAME [--json] | create NAME\n"
    "      | rename NAME NEW | delete NAME | add-delay NAME MS | add-key NAME KEY\n"
    "      | add-mouse NAME left|right|middle | loop NAME 0..255\n"
    "      | auto-delay NAME on|off | record NAME\n"
    "                    the macro manager's edits of the current macro set, saved as its OK\n"
    "                    saves them (steps go at the end; a key or mouse click is a press and a\n"
    "                    release, 10 ms apart with automatic delay on); buttons naming the macro\n"
    "                    take it over, a deleted one leaves them DISABLE; record replaces the\n"
    "                    steps by the keys pressed on the X11 desktop until Escape\n"
    "  app list [--json] | add APPLICATION PROFILE1..PROFILE5 [--by exe|class|title]\n"
    "      | remove APPLICATION [--by exe|class|title] | following on|off\n"
    "                    a profile for each application: while following is on, the monitor\n"
    "                    makes an application's profile active when its window is in front\n"
    "                    and the profile chosen by hand again when it leaves; an application\n"
    "                    is matched by its program's file name (exe, the default), its window\n"
    "                    class or a part of its window title, in any case. The first rule\n"
    "                    added switches following on. Exit 10 for an unknown profile, 20 when\n"
    "                    remove finds no rule\n"
    "  notices [--json] | notices profile|dpi on|off\n"
    "                    whether the monitor shows a desktop notice when the mouse switches\n"
    "                    its profile or its DPI level (both on until turned off)\n"
    "  doctor [--json]   which mouse the programs use (the backend and why), its HID devices\n"
    "                    with their hardware IDs, nodes, owner, mode and ACL, whether this user\n"
    "                    can open it, zor's udev rule, the processes holding it open, and the\n"
    "                    command that fixes what is wrong. Exit 0 ready, 30 no mouse, 31 no\n"
    "                    access and no udev rule, 32 the rule names another device, 33 no\n"
    "                    access although the rule names it, 34 the node fails otherwise, 35\n"
    "                    another program holds it open, 36 the virtual mouse does not answer\n"
    "  record-keys       print each key pressed on the X11 desktop (virtual key, extended\n"
    "                    bit, name) until Escape\n"
    "  help              print this text (also -h, --help)\n"
    "  --version         print the version\n"
    "\n"
    "set, export and import exit 10 for a value out of range, 11 for a colour that is none,\n"
    "12 when the DPI rules refuse (the last level on stays on, an off level is not current),\n"
    "13 for no profile file of this version, 14 without permission to save the file (or when\n"
    "FILE is a link of another user in a folder everyone may write to, such as /tmp), 15 when\n"
    "the file to import is missing, no regular file or cannot be opened; with --apply also as\n"
    "apply.\n"
    "button exits 20 for a function, key or macro that is none, 21 when the only CLICK would\n"
    "go (AT LEAST ONE \"CLICK\" FUNCTION TO BE RETAINED.), 22 for a sixth macro on the\n"
    "buttons of a profile; macro exits 20 for no such macro or key, 23 when the name is taken,\n"
    "24 when the set or the macro is full (TOO MANY MACROS TO BE CREATE!).\n"
    "apply, select-profile and verify exit 4 when the mouse is there but this user may not open\n"
    "it. Any command that changes the settings exits 6 when another zor program held them for\n"
    "too long; nothing was changed then. It exits 7 when the change is stored in the settings\n"
    "(the running programs are told and use it) but a profile's copy in the documents folder\n"
    "could not be written; the message names the file and why. It exits 8 when a stored\n"
    "file may not be written (no permission, a read-only file system) and 9 when the disk is\n"
    "full, each naming the file and the system's reason; an apply that wrote the mouse says\n"
    "so and what could not be saved. 1 is any other fault, said in the message.\n"
    "show, macros, verify, app list and notices never write a stored file; a stored record\n"
    "that cannot be read is named once on standard error, factory values standing in for it.\n";

// Only --json is understood; anything else is reported. Returns false on a bad option.
bool ParseJsonFlag(const std::string& command, const std::vector<std::string>& args, bool& json) {
    // No arguments leave json as the caller set it, and a repeated --json does no harm. The loop
    // stops at the first other word: "--json foo" sets json and still returns false, so a caller
    // has to look at the result before it uses the flag.
    for (const std::string& arg : args) {
        if (arg != "--json") {
            // Goes to standard error, so a script that reads JSON from standard output does not
            // find the message in its data.
            std::cerr << "zorctl " << command << ": unknown option '" << arg << "'\n" << kUsage;
            return false;
        }
        json = true;
    }
    return true;
}

// Reads the options first, so a mistyped one ends with 2 before a session is opened. The profiles
// are then gathered into one summary, and the flag only chooses how that summary is printed.
int Show(const std::vector<std::string>& args) {
    bool json = false;
    if (!ParseJsonFlag("show", args, json)) return 2;
    // Opened read-only and without the settings lock, as nothing is changed here. The session is a
    // named object because its dm is used by the next line and has to live until then.
    const zor::Session session(zor::StoreUse::ReadOnly);
    const zor::ShowSummary summary = zor::SummarizeProfiles(*session.dm);
    std::cout << (json ? zor::FormatShowJson(summary) : zor::FormatShowText(summary));
    return 0;
}

// Prints the same report as "zorctl macro list", which RunMacro builds with the same calls. A
// change to one of them has to be made in the other if the two are to stay alike.
int Macros(const std::vector<std::string>& args) {
    bool json = false;
    if (!ParseJsonFlag("macros", args, json)) return 2;
    const zor::Session session(zor::StoreUse::ReadOnly);
    // Declared after the session and so destroyed before it; the dm it is opened with outlives it.
    zor::TuiMacroSetClass sets;
    zor::OpenDefaultMacroSet(sets, *session.dm);
    const zor::MacrosReport report = zor::SummarizeMacros(sets);
    std::cout << (json ? zor::FormatMacrosJson(report) : zor::FormatMacrosText(report));
    // A database without macro sets is no failure: the formatter says so in the text, and the exit
    // code is still 0.
    return 0;
}

}  // namespace

// Answers the information options and help itself, then hands the remaining words to the one
// function that matches the command. The number this function returns becomes the exit code
// unchanged. A command may also throw; the handlers below print the message on standard error and
// turn the exception into an exit code, so the commands need no handling of their own for a busy
// lock or a file fault.
int main(int argc, char** argv) {
    // Done before the application object is built, so these options do not need one. An empty
    // result means that no such option was given and the program goes on.
    if (const std::optional<int> end =
            zor::AnswerInfoOption("zorctl", kUsage, argc, argv, std::cout)) {
        return *end;
    }
    // The peer channel to a running monitor needs an application object.
    QCoreApplication app(argc, argv);
    // Copied after the application object is made: it takes argc by reference and may remove
    // options that Qt handles itself. The program name is skipped, so "zorctl macro show M1" gives
    // macro, show, M1.
    std::vector<std::string> args(argv + 1, argv + argc);
    // The test for an empty list has to stand first, because args[0] may not be read when there is
    // no element.
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        // Both cases print the same text, but a call without a command counts as a usage error and
        // gives 2, while help that was asked for gives 0.
        return args.empty() ? 2 : 0;
    }
    // A copy, not a reference: the erase below moves the other words forward, and args[0] would
    // then be the next word. From macro, show, M1 the command keeps "macro" and RunMacro receives
    // show, M1.
    const std::string command = args[0];
    args.erase(args.begin());
    // When a handler runs, unwinding has already destroyed the command's local objects, such as
    // the LockedSession in RunMacro, so the message is printed after they are gone.
    try {
        // Names are compared whole and in their exact case, so the order of these lines does not
        // matter and "macro" cannot catch "macros". Each match returns at once.
        if (command == "show") return Show(args);
        if (command == "macros") return Macros(args);
        if (command == "apply") return zor::RunApply(args);
        if (command == "select-profile") return zor::RunSelectProfile(args);
        if (command == "verify") return zor::RunVerify(args);
        if (command == "record-keys") return zor::RunRecordKeys(args);
        if (command == "set") return zor::RunSet(args);
        if (command == "export") return zor::RunExport(args);
        if (command == "import") return zor::RunImport(args);
        if (command == "button") return zor::RunButton(args);
        if (command == "macro") return zor::RunMacro(args);
        // Can be called like the others but is not listed in the usage text.
        if (command == "complete") return zor::RunComplete(args);
        if (command == "app") return zor::RunApp(args);
        if (command == "notices") return zor::RunNotices(args);
        if (command == "doctor") return zor::RunDoctor(args);
    } catch (const zor::SettingsLockError& e) {
        // Two cases share this type: with a Reason() set, the exit code is worked out from it as
        // for a file fault; without one, the code is kExitSettingsBusy.
        std::cerr << "zorctl: " << e.what() << '\n';
        // Held too long by another program, or a lock file that cannot be made at all.
        return e.Reason() ? zor::ExitCodeForFileFault(e.Reason()) : zor::kExitSettingsBusy;
    } catch (const zor::RegistryError& e) {
        std::cerr << "zorctl: " << e.what() << '\n';
        return zor::ExitCodeForFileFault(e.Reason());
    } catch (const std::system_error& e) {
        // The standard library's own errors keep their cause in code() instead of Reason(), but
        // get their exit code from the same function.
        std::cerr << "zorctl: " << e.what() << '\n';
        return zor::ExitCodeForFileFault(e.code());
    } catch (const std::exception& e) {
        // Has to stay the last handler. They are tried from the top, and std::system_error derives
        // from std::exception, so placed earlier this one would catch it first and give
        // kExitFailed in place of the code for the file fault.
        std::cerr << "zorctl: " << e.what() << '\n';
        return zor::kExitFailed;
    }
    // Reached only when no name matched, since each command line and each handler above returns.
    std::cerr << "zorctl: unknown command '" << command << "'\n" << kUsage;
    // The same value that Show and Macros return for a bad option.
    return 2;
}
