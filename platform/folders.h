#pragma once

#include <filesystem>

namespace zor {

// The user's folders a program needs; injected so tests can point them elsewhere.
class IUserFolders {
public:
    virtual ~IUserFolders() = default;
    // The documents folder (may not exist yet).
    [[nodiscard]] virtual std::filesystem::path Documents() const = 0;
    // The base folder of the settings store.
    [[nodiscard]] virtual std::filesystem::path SettingsBase() const = 0;
};

// XDG folders read from the environment at each call: Documents from XDG_DOCUMENTS_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs (with $HOME expanded), else $HOME/Documents; the settings
// store below $XDG_CONFIG_HOME/zor/registry (XDG_CONFIG_HOME defaults to $HOME/.config).
class XdgUserFolders final : public IUserFolders {
public:
    [[nodiscard]] std::filesystem::path Documents() const override;
    [[nodiscard]] std::filesystem::path SettingsBase() const override;
};

// The folders of another source as they were when this was made: for a thread that must not
// read the environment while another thread may change it.
class SnapshotUserFolders final : public IUserFolders {
public:
    explicit SnapshotUserFolders(const IUserFolders& from)
        : documents_(from.Documents()), settingsBase_(from.SettingsBase()) {}
    [[nodiscard]] std::filesystem::path Documents() const override { return documents_; }
    [[nodiscard]] std::filesystem::path SettingsBase() const override { return settingsBase_; }

private:
    std::filesystem::path documents_;
    std::filesystem::path settingsBase_;
};

// Throws std::runtime_error when HOME is unset or empty and the password entry has no home.
[[nodiscard]] std::filesystem::path XdgConfigHome();

// <runtime>/zor, created 0700 when missing: <runtime> is $XDG_RUNTIME_DIR when set and absolute,
// else a private 0700 folder "zor-runtime-<uid>" in the temp folder (refused when it is not a
// folder owned by this user). Throws std::runtime_error when no private folder can be had.
[[nodiscard]] std::filesystem::path ZorRuntimeFolder();

// Folder of the running executable, symlinks resolved (std::filesystem::filesystem_error when
// /proc/self/exe cannot be resolved).
[[nodiscard]] std::filesystem::path ProgramFolder();

}  // namespace zor
