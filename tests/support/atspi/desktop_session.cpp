/*
 * Builds a private desktop and starts programs on it. Start brings up the X server, the session
 * bus, the accessibility bus and, if asked for, a window manager, in that order because later
 * parts need the display and bus addresses of earlier ones. Only then are the addresses put into
 * this process's environment and the libatspi client connected. Buses, window manager and launched
 * programs share one ProcessGroup, and each SessionProgram holds a weak link that tells it when
 * the session, and with it its process, has gone.
 */
#include "tests/support/atspi/desktop_session.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <map>

#include "tests/support/atspi/session_bus.h"
#include "tests/support/session_bus_daemon.h"
#include "tests/support/x11_screen.h"

extern char** environ;

namespace zor::test::atspi {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kBusStartLimit = 30s;
constexpr char kLauncher[] = "at-spi-bus-launcher";

// Where distributions put the launcher: libexec, or a folder of its own below lib.
[[nodiscard]] fs::path FindBusLauncher() {
    // The order is the preference: the first executable candidate is taken, and PATH is searched
    // only when none fits.
    std::vector<fs::path> candidates = {fs::path("/usr/libexec") / kLauncher,
                                        fs::path("/usr/libexec/at-spi2-core") / kLauncher,
                                        fs::path("/usr/lib/at-spi2-core") / kLauncher};
    std::error_code ec;
    for (const fs::directory_entry& lib : fs::directory_iterator("/usr/lib", ec)) {
        // Covers architecture folders such as /usr/lib/x86_64-linux-gnu.
        candidates.push_back(lib.path() / "at-spi2-core" / kLauncher);
    }
    for (const fs::path& candidate : candidates) {
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return FindOnPath(kLauncher);
}

// The first line written into `fd`, without its newline; empty when none came before `limit`.
[[nodiscard]] std::string ReadLine(int fd, std::chrono::milliseconds limit) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (line.find('\n') == std::string::npos) {
        // Worked out anew each round, so that output arriving in pieces does not extend the limit:
        // with 30 s and a piece after 12 s, the next poll gets 18 s.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0) return {};
        std::array<char, 256> buffer{};
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        // End of file or a read error before the newline gives an empty result, even if part of
        // the line has arrived.
        if (got <= 0) return {};
        line.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return line.substr(0, line.find('\n'));
}

}  // namespace

bool SessionProgram::Alive() const {
    // The session is asked first: once it has gone the process has been reaped, and its pid may
    // belong to another one.
    return !session_.expired() && ProcessGroup::Alive(pid_);
}

int SessionProgram::Stop(std::chrono::milliseconds grace, int signal) {
    if (session_.expired()) return -1;
    // Dropping the link makes this object let go of the pid, so a second Stop returns -1 and the
    // destructor's Kill does nothing.
    session_.reset();
    return ProcessGroup::Stop(pid_, grace, signal);
}

void SessionProgram::Kill() {
    if (session_.expired()) return;
    session_.reset();
    ProcessGroup::Kill(pid_);
}

std::string DesktopSession::MissingTool() {
    if (FindOnPath("Xvfb").empty()) return "Xvfb is not installed (package xvfb)";
    if (FindOnPath("dbus-daemon").empty()) return "dbus-daemon is not installed (dbus-daemon)";
    if (FindBusLauncher().empty()) return "at-spi-bus-launcher is not installed (at-spi2-core)";
    return {};
}

DesktopSession* DesktopSession::ForThisProgram(std::string& error,
                                               const DesktopOptions& options) {
    static std::string failure;
    // A static local is initialised once, even with several threads calling. A failed start leaves
    // a null pointer here and its reason in failure, and both are handed out again on later calls
    // without a new attempt.
    static const std::unique_ptr<DesktopSession> session = Start(failure, options);
    error = failure;
    return session.get();
}

std::unique_ptr<DesktopSession> DesktopSession::Start(std::string& error,
                                                      const DesktopOptions& options) {
    if (const std::string missing = MissingTool(); !missing.empty()) {
        error = missing;
        return nullptr;
    }
    // Checked before anything is started, as a second client could not connect anyway.
    if (AtspiClient::Used()) {
        error = "this process has had its desktop session (libatspi connects only once)";
        return nullptr;
    }
    auto session = std::unique_ptr<DesktopSession>(new DesktopSession());
    session->xvfb_ = Xvfb::Start(error, options.screen);
    if (!session->xvfb_) return nullptr;
    if (!session->group_.Started()) {
        error = "cannot start the session's watchdog";
        return nullptr;
    }
    if (!session->StartSessionBus(error) || !session->StartAccessibilityBus(error)) return nullptr;
    if (!options.windowManager.empty() &&
        !session->StartWindowManager(options.windowManager, error)) {
        return nullptr;
    }
    for (const auto& [name, value] :
         {std::pair<const char*, std::string>{"DISPLAY", session->Display()},
          {"DBUS_SESSION_BUS_ADDRESS", session->sessionBus_},
          {"AT_SPI_BUS_ADDRESS", session->accessibilityBus_}}) {
        // This has to happen before the client is created, because libatspi reads
        // AT_SPI_BUS_ADDRESS when it connects. Programs launched later inherit the display and
        // session bus from here too.
        session->env_.push_back(std::make_unique<ScopedEnv>(name, value));
    }
    session->client_ = std::make_unique<AtspiClient>();
    if (!session->client_->Connected()) {
        error = "libatspi did not connect to the accessibility bus";
        return nullptr;
    }
    // The value means nothing; only the ownership counts. Programs hold weak pointers to it, which
    // expire when the session lets go.
    session->alive_ = std::make_shared<int>(0);
    return session;
}

// Members are destroyed in reverse order of declaration, and the teardown depends on it: alive_
// expires first so that programs leave their pids alone, then the client disconnects, the
// environment entries go, the group is killed, and the X server and the folder go last.
DesktopSession::~DesktopSession() = default;

// Written from scratch instead of copied from this process, so the user's own home and buses do
// not leak in. The session bus address is left out while the bus itself is being started, since it
// is not known yet.
std::vector<std::string> DesktopSession::BusEnvironment() const {
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + (dir_.Path() / "home").string(),
                                    "XDG_RUNTIME_DIR=" + (dir_.Path() / "runtime").string(),
                                    "DISPLAY=" + Display(), "GSETTINGS_BACKEND=memory"};
    if (!sessionBus_.empty()) env.push_back("DBUS_SESSION_BUS_ADDRESS=" + sessionBus_);
    return env;
}

bool DesktopSession::StartSessionBus(std::string& error) {
    fs::create_directories(dir_.Path() / "home");
    fs::create_directories(dir_.Path() / "runtime");
    // XDG_RUNTIME_DIR must be accessible to its owner alone, whatever the umask gave it.
    fs::permissions(dir_.Path() / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    SessionBusDaemon bus = PrepareSessionBus(FindOnPath("dbus-daemon"), dir_.Path(), "session-bus");
    bus.args.emplace_back("--print-address=1");

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = "pipe2 failed";
        return false;
    }
    const pid_t pid = group_.Spawn(
        {.args = std::move(bus.args), .env = BusEnvironment(), .stdoutFd = pipeFds[1]});
    // This process's copy of the write end must be closed before reading. Otherwise a daemon that
    // dies early would not cause an end of file, and ReadLine would wait out the full limit.
    close(pipeFds[1]);
    sessionBus_ = pid > 0 ? ReadLine(pipeFds[0], kBusStartLimit) : "";
    close(pipeFds[0]);
    if (sessionBus_.empty()) error = "the session bus did not start";
    return !sessionBus_.empty();
}

bool DesktopSession::StartAccessibilityBus(std::string& error) {
    const pid_t launcher = group_.Spawn(
        {.args = {FindBusLauncher().string(), "--launch-immediately"}, .env = BusEnvironment()});
    if (launcher <= 0) {
        error = "cannot start at-spi-bus-launcher";
        return false;
    }
    const BusConnection bus(sessionBus_, error);
    if (!bus.Connected()) return false;
    // Asking before the launcher owns its name would make the bus start one on its own.
    if (!WaitUntil([&] { return bus.HasOwner("org.a11y.Bus") || !ProcessGroup::Alive(launcher); },
                   kBusStartLimit) ||
        !bus.HasOwner("org.a11y.Bus")) {
        // Reached after a timeout, but also when the launcher died, which ends the wait early;
        // that is why the owner is checked once more after it.
        error = "at-spi-bus-launcher did not take its name on the session bus";
        return false;
    }
    accessibilityBus_ = bus.AccessibilityBusAddress(error);
    return !accessibilityBus_.empty();
}

bool DesktopSession::StartWindowManager(const std::vector<std::string>& args,
                                        std::string& error) {
    // Needs at least one argument; Start calls this only for a command line that is not empty.
    const fs::path program = FindOnPath(args.at(0));
    if (program.empty()) {
        error = args[0] + " is not installed";
        return false;
    }
    std::vector<std::string> command = args;
    // Spawn runs args[0] as a path and does not search PATH, so the name is replaced by the path
    // found.
    command[0] = program.string();
    const fs::path log = dir_.Path() / "window-manager.log";
    // Off the accessibility bus: the tests meet their own programs there alone.
    std::vector<std::string> env = BusEnvironment();
    env.emplace_back("NO_AT_BRIDGE=1");
    const pid_t pid = group_.Spawn({.args = command, .env = env, .log = log});
    const std::unique_ptr<X11Screen> screen = X11Screen::Open(Display());
    if (pid <= 0 || !screen ||
        !WaitUntil([&] { return screen->WindowManagerRunning() || !ProcessGroup::Alive(pid); },
                   kBusStartLimit) ||
        !screen->WindowManagerRunning()) {
        // The window manager's own output goes into the error, since the log is in the session's
        // temporary folder.
        const std::vector<std::uint8_t> said = ReadFileBytes(log);
        error = args[0] + " did not start:\n" + std::string(said.begin(), said.end());
        return false;
    }
    return true;
}

std::unique_ptr<SessionProgram> DesktopSession::Launch(const std::vector<std::string>& args,
                                                       const EnvironmentList& env,
                                                       const fs::path& log) {
    std::map<std::string, std::string> vars;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::size_t equals = text.find('=');
        // Split at the first equals sign only, so A=b=c gives A the value b=c.
        if (equals != std::string::npos) vars[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // The program finds the accessibility bus the way it does on a desktop.
    vars.erase("AT_SPI_BUS_ADDRESS");
    vars["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1";
    vars["QT_QPA_PLATFORM"] = "xcb";
    // Applied last, so the caller's entries replace inherited ones and the settings above: passing
    // QT_QPA_PLATFORM here overrides xcb.
    for (const auto& [name, value] : env) vars[name] = value;
    std::vector<std::string> entries;
    for (const auto& [name, value] : vars) entries.push_back(name + "=" + value);

    const pid_t pid = group_.Spawn({.args = args, .env = entries, .log = log});
    if (pid <= 0) return nullptr;
    return std::make_unique<SessionProgram>(pid, alive_);
}

}  // namespace zor::test::atspi
