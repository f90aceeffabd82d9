#include "platform/settings_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/private_folders.h"
#include "platform/unique_fd.h"

namespace zor {

struct SettingsLock::Held {
    std::string path;
    UniqueFd fd;
};

namespace {

// flock belongs to an open file: a second open in this process would wait for the first.
// Holders of one path in this process share one open file.
std::mutex& HeldMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<std::string, std::weak_ptr<SettingsLock::Held>>& HeldLocks() {
    static std::map<std::string, std::weak_ptr<SettingsLock::Held>> held;
    return held;
}

constexpr std::chrono::milliseconds kFirstRetry{1};
constexpr std::chrono::milliseconds kLongestRetry{20};

}  // namespace

SettingsLock SettingsLock::Acquire(const std::filesystem::path& folder,
                                   std::chrono::milliseconds patience) {
    const std::string path = (folder / kSettingsLockFileName).string();
    const std::lock_guard guard(HeldMutex());
    if (auto held = HeldLocks()[path].lock()) return SettingsLock(std::move(held));

    if (const std::error_code error = MakePrivateFolders(folder)) {
        throw SettingsLockError("cannot make " + folder.string() + ": " + error.message(), error);
    }
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.Valid()) {
        const int error = errno;
        throw SettingsLockError("cannot open " + path + ": " + std::strerror(error),
                                std::error_code(error, std::generic_category()));
    }
    // Waiting in flock could not end after `patience`; retries back off to stay cheap.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::chrono::milliseconds retry = kFirstRetry;
    while (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            const int error = errno;
            throw SettingsLockError("cannot lock " + path + ": " + std::strerror(error),
                                    std::error_code(error, std::generic_category()));
        }
        if (std::chrono::steady_clock::now() >= deadline)
            throw SettingsLockError(SettingsLockBusyText());
        std::this_thread::sleep_for(retry);
        retry = std::min(retry * 2, kLongestRetry);
    }
    auto held = std::make_shared<Held>(Held{path, std::move(fd)});
    HeldLocks()[path] = held;
    return SettingsLock(std::move(held));
}

SettingsLock::SettingsLock(SettingsLock&&) noexcept = default;
SettingsLock& SettingsLock::operator=(SettingsLock&&) noexcept = default;

SettingsLock::~SettingsLock() {
    if (!held_) return;
    const std::lock_guard guard(HeldMutex());
    // The last holder's close releases the flock.
    if (held_.use_count() == 1) HeldLocks().erase(held_->path);
    held_.reset();
}

std::string SettingsLockBusyText() {
    return "ANOTHER ZOR PROGRAM HAS HELD THE SETTINGS FOR TOO LONG. NOTHING WAS CHANGED; PLEASE "
           "TRY AGAIN.";
}

}  // namespace zor
