#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zor {

// How long a read-change-write waits for another program's before giving up: a write takes
// milliseconds, so a lock held this long belongs to a program that hangs.
inline constexpr std::chrono::milliseconds kSettingsLockPatience{10000};

inline constexpr const char* kSettingsLockFileName = "settings.lock";

// The lock was not had in time, or the lock file cannot be made.
class SettingsLockError : public std::runtime_error {
public:
    // Not had in time: another program holds it.
    explicit SettingsLockError(const std::string& what) : std::runtime_error(what) {}
    // The lock file or its folder cannot be made or opened: the system's reason.
    SettingsLockError(const std::string& what, std::error_code reason)
        : std::runtime_error(what), reason_(reason) {}
    // Empty when another program held the lock too long.
    [[nodiscard]] const std::error_code& Reason() const noexcept { return reason_; }

private:
    std::error_code reason_;
};

// The advisory lock (flock) every read-change-write of the user's stored records holds, so that
// the window, zorctl and zormon never interleave theirs. Taken again in a process that holds it,
// it only counts: nested edits of one program do not wait for themselves.
class SettingsLock {
public:
    // Takes `<folder>/settings.lock`, making the folder (0700) when missing. Throws
    // SettingsLockError after `patience`.
    [[nodiscard]] static SettingsLock Acquire(
        const std::filesystem::path& folder,
        std::chrono::milliseconds patience = kSettingsLockPatience);
    SettingsLock(SettingsLock&&) noexcept;
    SettingsLock& operator=(SettingsLock&&) noexcept;
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;
    ~SettingsLock();

    struct Held;

private:
    explicit SettingsLock(std::shared_ptr<Held> held) : held_(std::move(held)) {}
    std::shared_ptr<Held> held_;
};

// The text every program tells when the lock was not had.
[[nodiscard]] std::string SettingsLockBusyText();

}  // namespace zor
