/*
 * Reduces inotify events on a folder to a yes or no for one file. Open creates a non-blocking
 * descriptor and arms the first watch; the owner waits on the descriptor and calls TakeEvents,
 * which drains it and calls Arm again when a folder on the path comes or goes. file_ stays fixed,
 * while watch_ and watched_ follow what exists.
 */
#include "platform/file_change_watch.h"

#include <sys/inotify.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace zor {
namespace {

// In place (IN_MODIFY), replaced by rename (IN_MOVED_TO), made or removed.
constexpr std::uint32_t kFolderEvents = IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                        IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

std::unique_ptr<FileChangeWatch> FileChangeWatch::Open(std::filesystem::path file,
                                                       std::string& why) {
    UniqueFd fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!fd.Valid()) {
        why = std::string("inotify: ") + std::strerror(errno);
        return nullptr;
    }
    auto watch =
        std::unique_ptr<FileChangeWatch>(new FileChangeWatch(std::move(file), std::move(fd)));
    if (!watch->Arm(why)) return nullptr;
    return watch;
}

FileChangeWatch::FileChangeWatch(std::filesystem::path file, UniqueFd fd)
    : file_(std::move(file)), fd_(std::move(fd)) {}

// Climbs from the file's folder until a watch succeeds. Only a missing folder leads upwards; other
// errors, or reaching the top, end the search with `why` set.
bool FileChangeWatch::Arm(std::string& why) {
    // Fails harmlessly when the kernel has already dropped the watch along with its folder.
    if (watch_ >= 0) (void)::inotify_rm_watch(fd_.Get(), watch_);
    watch_ = -1;
    std::filesystem::path folder = file_.parent_path();
    for (;;) {
        watch_ = ::inotify_add_watch(fd_.Get(), folder.c_str(), kFolderEvents);
        if (watch_ >= 0) {
            watched_ = folder;
            return true;
        }
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        if (!missing || folder == folder.parent_path()) {
            why = "cannot watch " + folder.string() + ": " + std::strerror(errno);
            return false;
        }
        folder = folder.parent_path();
    }
}

bool FileChangeWatch::TakeEvents() {
    alignas(inotify_event) std::array<char, 4096> buffer{};
    bool changed = false;
    bool rearm = false;
    // Reads until the non-blocking descriptor has nothing more, so it does not stay readable for
    // old events.
    for (;;) {
        const ssize_t length = ::read(fd_.Get(), buffer.data(), buffer.size());
        if (length <= 0) break;
        for (ssize_t at = 0; at < length;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            // The name is padded with NULs that event.len counts: the view ends at the first NUL,
            // while the step to the next event uses the full length.
            const std::string_view name = event.len > 0
                                              ? std::string_view(buffer.data() + at + sizeof event)
                                              : std::string_view{};
            at += static_cast<ssize_t>(sizeof event + event.len);
            // Events were lost, so a change is assumed. This comes before the test of wd because
            // an overflow event belongs to no watch.
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                changed = true;
            } else if (event.wd != watch_) {
                continue;  // of a watch given up
            } else if ((event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0) {
                rearm = true;  // the folder went: the one above it is watched until it comes
                changed = true;
            } else if (watched_ == file_.parent_path()) {
                changed = changed || name == file_.filename().native();
            } else {
                // A folder on the way to the file's came, or went and came back.
                const std::filesystem::path below =
                    file_.parent_path().lexically_relative(watched_);
                // For /a/b/c/f.ini with /a watched, the relative path is b/c, so only events named
                // b matter.
                if (!below.empty() && name == below.begin()->native()) {
                    rearm = true;
                    changed = true;
                }
            }
        }
    }
    std::string why;
    // Done after the loop, so that a batch of folder events arms the watch once.
    if (rearm && !Arm(why)) changed = true;  // nothing left to watch: the owner looks once more
    return changed;
}

}  // namespace zor
