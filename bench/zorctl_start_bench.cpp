// How long `zorctl show` takes from spawn to exit, next to `true` (a process and nothing else)
// and a bare Qt Core program (a process with Qt Core loaded), in one run: the three alternate,
// after one warm-up round, against a settings folder that holds the five profiles.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/count_option.h"
#include "tests/support/temp_env.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultRuns = 40;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Spawn to reaped exit, in milliseconds; the program's output goes to /dev/null. Throws when it
// ends otherwise than with `expectedExit`.
double TimeOnce(const std::vector<std::string>& args, int expectedExit = 0) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const Clock::time_point start = Clock::now();
    const int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const Clock::time_point end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expectedExit) {
        throw std::runtime_error(args[0] + " did not end with " + std::to_string(expectedExit));
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

int Run(int runs, const fs::path& bin) {
    const zor::test::TempHome home;
    const std::vector<std::vector<std::string>> programs = {
        {"true"}, {(bin / "zor_bare_core").string()}, {(bin / "zorctl").string(), "show"}};
    const char* names[] = {"true", "bare Qt Core program", "zorctl show"};
    // As on a machine in use, the five profiles are stored: an apply without a mouse stores
    // them and ends with 2.
    const zor::test::ScopedEnv noMouse("ZOR_HID_BACKEND", "sim");
    const zor::test::ScopedEnv noSim("ZOR_SIM_SOCKET", (home.RuntimeDir() / "none").string());
    (void)TimeOnce({(bin / "zorctl").string(), "apply"}, 2);
    for (const auto& program : programs) (void)TimeOnce(program);  // warm-up
    std::vector<std::vector<double>> times(programs.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t i = 0; i < programs.size(); ++i) times[i].push_back(TimeOnce(programs[i]));
    }
    std::printf("zorctl start bench: spawn to exit, %d runs each, alternating, after one warm-up\n",
                runs);
    for (std::size_t i = 0; i < programs.size(); ++i) {
        std::printf("%s: median %.2f ms (min %.2f, max %.2f)\n", names[i], Median(times[i]),
                    *std::min_element(times[i].begin(), times[i].end()),
                    *std::max_element(times[i].begin(), times[i].end()));
    }
    const double zorctl = Median(times[2]);
    std::printf("\nsummary\nzorctl show / true: %.2f; zorctl show / bare Qt Core program: %.2f\n",
                zorctl / Median(times[0]), zorctl / Median(times[1]));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = zor::bench::CountOption(argc, argv, "--runs", kDefaultRuns);
    if (runs == 0) {
        std::cerr << "usage: zorctl_start_bench [--runs N]\n";
        return 2;
    }
    try {
        return Run(runs, fs::absolute(argv[0]).parent_path());
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::cerr << "zorctl_start_bench: cannot run: " << error.what() << '\n';
        return 1;
    }
}
