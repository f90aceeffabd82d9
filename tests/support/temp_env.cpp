/*
 * Gives a test a throwaway folder and environment, and puts the environment back afterwards. The
 * home fixture combines the two scoped helpers: it points the HOME and XDG variables into its own
 * temporary folder and then creates the folders they name. Two free functions read and write whole
 * files as bytes and throw when a file cannot be opened or written.
 */
#include "tests/support/temp_env.h"

#include <stdlib.h>  // mkdtemp, setenv
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace zor::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the same
    // string then holds the real path.
    std::string pattern = (fs::temp_directory_path() / "zor-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // Errors go into a code and are dropped, because a destructor must not throw.
    std::error_code ec;
    // Tests may leave read-only folders behind; give write access back before removing.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->is_directory(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    fs::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
    // The old value is copied before setenv can invalidate the pointer. An unset variable leaves
    // old_ empty, which differs from a variable set to an empty string.
    if (const char* old = ::getenv(name_.c_str())) old_ = old;
    ::setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (old_) {
        ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

// dir_ is declared first, so its path exists before the variables are set, and they are restored
// before the folder is removed.
TempHome::TempHome()
    : home_("HOME", (dir_.Path() / "home").string()),
      configHome_("XDG_CONFIG_HOME", (dir_.Path() / "home" / ".config").string()),
      runtimeDir_("XDG_RUNTIME_DIR", (dir_.Path() / "runtime").string()) {
    fs::create_directories(Home());
    fs::create_directories(RuntimeDir());
    fs::permissions(RuntimeDir(), fs::perms::owner_all, fs::perm_options::replace);
}

std::vector<std::uint8_t> ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const fs::path& path, const std::vector<std::uint8_t>& data) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace zor::test
