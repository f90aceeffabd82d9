/*
 * Finds processes by an environment entry through /proc and ends them. EndTagged repeats
 * FindTagged until a pass comes back empty, so programs started during the clean-up are caught
 * too. Nothing is kept between calls.
 */
#include "bench/tagged_processes.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace zor::bench {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPollStep = 10ms;

// A zombie has ended; its environment can no longer be read either.
bool Gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name in parentheses may itself hold a ')', so the last one counts: in "42 (a) b) Z" it
    // is at 8 and the state letter at 10. A missing file gives empty text, which means gone.
    const auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

bool Holds(const fs::path& environFile, const std::string& entry) {
    std::ifstream in(environFile, std::ios::binary);
    for (std::string item; std::getline(in, item, '\0');) {
        // Whole entries are compared, so T=run1 does not match T=run10. An unreadable file yields
        // no items.
        if (item == entry) return true;
    }
    return false;
}

}  // namespace

std::vector<TaggedProcess> FindTagged(const std::string& entry) {
    std::vector<TaggedProcess> found;
    const pid_t self = ::getpid();
    std::error_code ec;
    for (const auto& dir : fs::directory_iterator("/proc", ec)) {
        const std::string name = dir.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        const auto pid = static_cast<pid_t>(std::stol(name));
        if (pid == self || !Holds(dir.path() / "environ", entry)) continue;
        std::string comm;
        std::getline(std::ifstream(dir.path() / "comm"), comm);
        found.push_back({pid, comm});
    }
    return found;
}

std::vector<TaggedProcess> EndTagged(const std::string& entry, std::chrono::milliseconds grace) {
    std::vector<TaggedProcess> ended;
    // A program being started while we look shows up on the next pass.
    for (auto found = FindTagged(entry); !found.empty(); found = FindTagged(entry)) {
        for (const TaggedProcess& p : found) ::kill(p.pid, SIGTERM);
        // All are signalled before the wait and share this deadline, so a pass allows one grace
        // period, not one per process.
        const auto deadline = std::chrono::steady_clock::now() + grace;
        for (const TaggedProcess& p : found) {
            while (!Gone(p.pid) && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(kPollStep);
            }
            if (!Gone(p.pid)) ::kill(p.pid, SIGKILL);
            while (!Gone(p.pid)) std::this_thread::sleep_for(kPollStep);
            // A pid met again on a later pass is reported once.
            const bool known = std::any_of(ended.begin(), ended.end(),
                                           [&](const TaggedProcess& e) { return e.pid == p.pid; });
            if (!known) ended.push_back(p);
        }
    }
    return ended;
}

}  // namespace zor::bench
