#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

namespace zor::test {

// Tests that check modes fix the umask: the one they inherit is not known.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t old_;
};

[[nodiscard]] inline unsigned ModeOf(const std::filesystem::path& path) {
    return static_cast<unsigned>(std::filesystem::status(path).permissions());
}

// Every entry below `root`, as paths relative to it, so a test sees stray and escaped files.
[[nodiscard]] inline std::set<std::string> ListTree(const std::filesystem::path& root) {
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        entries.insert(entry.path().lexically_relative(root).generic_string());
    }
    return entries;
}

}  // namespace zor::test
