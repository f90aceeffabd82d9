/*
 * Finds the Xvfb program, starts it on a display number that looks free and waits until it accepts
 * connections. Start goes through the numbers in order; a server that loses its number to another,
 * or is not ready in time, is destroyed and the next number is tried. A connection opened once the
 * server is ready is held for the object's lifetime, and the destructor closes it, then stops and
 * reaps the process.
 */
#include "tests/support/xvfb.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace zor::test {

namespace {

using namespace std::chrono_literals;

// The numbers tried are 64 to 163.
constexpr int kFirstDisplay = 64;
constexpr int kDisplaysToTry = 100;
constexpr auto kServerStartTimeout = 10s;

}  // namespace

// Takes the PATH entries from left to right and returns the first executable match, or an empty
// path when there is none.
std::filesystem::path FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::filesystem::path candidate =
            std::filesystem::path(rest.substr(0, colon)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    return {};
}

std::unique_ptr<Xvfb> Xvfb::Start(std::string& error, const std::string& screen) {
    const std::filesystem::path program = FindOnPath("Xvfb");
    // Here error keeps the caller's value, so a missing program can be told apart from a failed
    // start.
    if (program.empty()) return nullptr;
    for (int number = kFirstDisplay; number < kFirstDisplay + kDisplaysToTry; ++number) {
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        // Another server can still take the number after this check; WaitReady notices that.
        if (std::filesystem::exists(lock) || std::filesystem::exists(socket)) continue;
        auto server = std::unique_ptr<Xvfb>(new Xvfb(":" + std::to_string(number)));
        if (!server->Spawn(program, screen)) {
            error = "cannot start " + program.string();
            return nullptr;
        }
        if (server->WaitReady(socket, lock)) return server;
    }
    error = "no free display number for Xvfb";
    return nullptr;
}

Xvfb::~Xvfb() {
    if (keeper_ != nullptr) XCloseDisplay(static_cast<Display*>(keeper_));
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Reaps the child, so no zombie stays behind and the server is gone when the destructor
    // returns.
    waitpid(pid_, &status, 0);
}

bool Xvfb::Spawn(const std::filesystem::path& program, const std::string& screen) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes nowhere, so no pipe of the test runner stays open in the server.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // With -terminate the server exits when its last client leaves; the connection kept in keeper_
    // stops that from happening between two clients of a test.
    std::vector<std::string> args{program.string(), name_, "-nolisten", "tcp", "-terminate"};
    if (!screen.empty()) args.insert(args.end(), {"-screen", "0", screen});
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the spawn.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int result = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    pid_ = result == 0 ? pid : 0;
    return result == 0;
}

// False when the number went to another server meanwhile: the lock file names the owner.
bool Xvfb::WaitReady(const std::string& socket, const std::string& lock) {
    const auto deadline = std::chrono::steady_clock::now() + kServerStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The process is already reaped and its id may be reused, so the destructor must not
            // signal it.
            pid_ = 0;
            return false;
        }
        long owner = 0;
        // While the lock file is missing or has no number yet, owner stays 0 and the loop waits
        // on.
        std::ifstream(lock) >> owner;
        if (owner != 0 && owner != pid_) return false;
        // The lock appears before the server can serve, so the socket and a successful connection
        // are required too.
        if (owner == pid_ && std::filesystem::exists(socket)) {
            keeper_ = XOpenDisplay(name_.c_str());
            if (keeper_ != nullptr) return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

}  // namespace zor::test
