#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zor::test {

// A fresh folder below the system temp folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Sets an environment variable for the lifetime of the object, then restores the old value.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A temporary HOME with XDG_CONFIG_HOME and XDG_RUNTIME_DIR inside it; the machine's
// own folders are never touched while it lives.
class TempHome {
public:
    TempHome();

    [[nodiscard]] std::filesystem::path Home() const { return dir_.Path() / "home"; }
    [[nodiscard]] std::filesystem::path ConfigHome() const { return Home() / ".config"; }
    [[nodiscard]] std::filesystem::path RuntimeDir() const { return dir_.Path() / "runtime"; }

private:
    TempDir dir_;
    ScopedEnv home_;
    ScopedEnv configHome_;
    ScopedEnv runtimeDir_;
};

[[nodiscard]] std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& data);

}  // namespace zor::test
