#include "platform/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"

namespace zor {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

fs::path Home() {
    if (auto home = Env("HOME")) return *home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result)) ==
           ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    if (result == nullptr || result->pw_dir == nullptr || *result->pw_dir == '\0') {
        throw std::runtime_error("cannot find the home folder: HOME is not set");
    }
    return result->pw_dir;
}

// The value of `NAME="..."` in a shell-style file; the last assignment wins, as in a shell.
std::optional<std::string> ShellAssignment(std::string_view text, std::string_view name) {
    std::optional<std::string> found;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos) continue;
        line.remove_prefix(start);
        if (line.substr(0, name.size()) != name) continue;
        line.remove_prefix(name.size());
        if (line.empty() || line.front() != '=') continue;
        line.remove_prefix(1);

        std::string value;
        const bool quoted = !line.empty() && line.front() == '"';
        if (quoted) line.remove_prefix(1);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted ? c == '"' : (c == ' ' || c == '\t' || c == '\r')) break;
            if (c == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else {
                value += c;
            }
        }
        found = std::move(value);
    }
    return found;
}

}  // namespace

fs::path XdgConfigHome() {
    if (auto configured = Env("XDG_CONFIG_HOME")) {
        fs::path folder(*configured);
        // Relative values are invalid by the XDG rules and must be ignored.
        if (folder.is_absolute()) return folder;
    }
    return Home() / ".config";
}

fs::path XdgUserFolders::Documents() const {
    const fs::path home = Home();
    std::optional<std::string> configured;
    try {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(XdgConfigHome() / "user-dirs.dirs");
        configured = ShellAssignment(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            "XDG_DOCUMENTS_DIR");
    } catch (const std::system_error&) {
        // No readable user-dirs.dirs: the default below applies.
    }
    if (configured) {
        constexpr std::string_view kHome = "$HOME";
        const std::string_view value = *configured;
        if (value.substr(0, kHome.size()) == kHome &&
            (value.size() == kHome.size() || value[kHome.size()] == '/')) {
            return fs::path(home.string() + std::string(value.substr(kHome.size())));
        }
        if (fs::path(value).is_absolute()) return fs::path(value);
    }
    return home / "Documents";
}

fs::path XdgUserFolders::SettingsBase() const {
    return XdgConfigHome() / "zor" / "registry";
}

fs::path ProgramFolder() {
    return fs::canonical("/proc/self/exe").parent_path();
}

namespace {
// A folder we made or own, 0700, not a link: anything else could be someone else's trap.
void EnsurePrivateFolder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw std::runtime_error("cannot create " + folder.string());
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid()) {
        throw std::runtime_error(folder.string() + " is not a private folder of this user");
    }
    if ((info.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        throw std::runtime_error("cannot make " + folder.string() + " private");
    }
}
}  // namespace

std::filesystem::path ZorRuntimeFolder() {
    std::filesystem::path runtime;
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && xdg[0] == '/') {
        runtime = xdg;
    } else {
        runtime =
            std::filesystem::temp_directory_path() / ("zor-runtime-" + std::to_string(::getuid()));
        EnsurePrivateFolder(runtime);
    }
    const std::filesystem::path folder = runtime / "zor";
    EnsurePrivateFolder(folder);
    return folder;
}

}  // namespace zor
