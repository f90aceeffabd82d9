/*
 * Keeps registry-style values in files: a key is a folder below base_, a value a file whose suffix
 * tells its type. KeyFolder and ValueFile turn names into escaped paths for reads and writes
 * alike, so both reach the same file. A value is meant to exist under one suffix only: writing one
 * type removes the file of the other, and reading the wrong type throws RegistryError instead of
 * reporting a missing value.
 */
#include "platform/file_settings_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/byte_order.h"
#include "platform/private_folders.h"

namespace zor {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBinarySuffix = ".REG_BINARY";
constexpr std::string_view kDwordSuffix = ".REG_DWORD";

// Gives nullopt for RegRoot::None; callers use that to refuse a request before any path is built.
std::optional<std::string_view> RootFolderName(RegRoot root) {
    switch (root) {
        case RegRoot::CurrentUser:
            return "HKEY_CURRENT_USER";
        case RegRoot::LocalMachine:
            return "HKEY_LOCAL_MACHINE";
        case RegRoot::None:
            break;
    }
    return std::nullopt;
}

// As a path component, "." would alias the key's parent and ".." would climb out of it, so both
// are spelled in escapes.
std::string EscapeKeyLevel(std::string_view level) {
    // Escaping already turns a literal "%2E" into "%252E", so these cannot collide.
    if (level == ".") return "%2E";
    if (level == "..") return "%2E%2E";
    return EscapeSettingsName(level);
}

// A path handed to the system ends at the first NUL, which would alias another name.
bool HasNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// nullopt when the file (or a folder above it) does not exist.
std::optional<std::vector<std::uint8_t>> ReadValueFile(const fs::path& file) {
    // Callers see one exception type for storage failures; the system's error code is carried
    // along.
    try {
        return ReadWholeFileIfThere(file);
    } catch (const std::system_error& e) {
        throw RegistryError(std::string("cannot read value: ") + e.what(), e.code());
    }
}

// Called once the wanted type was not found, to tell a value that is absent from one stored with
// the other type. A missing file is not an error to fs::exists, so `error` means the check itself
// failed.
void ThrowIfOtherTypeExists(const fs::path& file) {
    std::error_code error;
    const bool exists = fs::exists(file, error);
    if (error) throw RegistryError("cannot read value " + file.string() + ": " + error.message());
    if (exists) throw RegistryError("invalid data type: " + file.string());
}

// The common path of both Write functions. The new file is in place before the other type's file
// is removed, so a failure in between leaves the value present rather than lost.
void WriteValue(const FileSettingsStore& store, RegRoot root, std::string_view keyPath,
                std::string_view name, std::span<const std::uint8_t> data, bool dword) {
    if (!RootFolderName(root)) throw RegistryError("no settings root");
    if (HasNul(keyPath) || HasNul(name)) throw RegistryError("invalid name");

    const fs::path folder = store.KeyFolder(root, keyPath);
    if (const std::error_code error = MakePrivateFolders(folder)) {
        throw RegistryError("cannot create key " + folder.string() + ": " + error.message(), error);
    }
    try {
        // Mode 0600 lets only the owner read and write the value.
        WriteFileAtomically(store.ValueFile(root, keyPath, name, dword), data, 0600);
    } catch (const std::system_error& e) {
        throw RegistryError(std::string("cannot write value: ") + e.what(), e.code());
    }
    // A leftover of the other type would be read back by the other Read function.
    const fs::path other = store.ValueFile(root, keyPath, name, !dword);
    // ENOENT is the usual case, a value that never had the other type. Any other failure throws
    // although the new data is already stored.
    if (::unlink(other.c_str()) != 0 && errno != ENOENT) {
        throw RegistryError("cannot remove " + other.string() + ": " + LastError().message(),
                            LastError());
    }
}

}  // namespace

// Escaping the percent sign too keeps different names apart: "a/b" becomes "a%2Fb", while a
// literal "a%2Fb" becomes "a%252Fb".
std::string EscapeSettingsName(std::string_view name) {
    std::string escaped;
    escaped.reserve(name.size());
    for (const char c : name) {
        if (c == '%') {
            escaped += "%25";
        } else if (c == '/') {
            escaped += "%2F";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

FileSettingsStore::FileSettingsStore(fs::path base) : base_(std::move(base)) {}

// Each backslash-separated level becomes a folder. Empty levels are skipped, so "A\B", "\A\B" and
// "A\\B\" name the same key, and an empty path names the root's own folder.
fs::path FileSettingsStore::KeyFolder(RegRoot root, std::string_view keyPath) const {
    const std::optional<std::string_view> rootName = RootFolderName(root);
    if (!rootName) return {};
    fs::path folder = base_ / *rootName;
    std::size_t start = 0;
    // The last level ends at size(), which puts start at size() + 1 and stops the loop. For "A\B"
    // start runs through 0, 2 and 4.
    while (start <= keyPath.size()) {
        std::size_t end = keyPath.find('\\', start);
        if (end == std::string_view::npos) end = keyPath.size();
        const std::string_view level = keyPath.substr(start, end - start);
        if (!level.empty()) folder /= EscapeKeyLevel(level);
        start = end + 1;
    }
    return folder;
}

// Plain EscapeSettingsName is enough here: with the suffix added, a value named "." or ".." is an
// ordinary file name. An unknown root gives an empty path.
fs::path FileSettingsStore::ValueFile(RegRoot root, std::string_view keyPath, std::string_view name,
                                      bool dword) const {
    fs::path folder = KeyFolder(root, keyPath);
    if (folder.empty()) return {};
    std::string fileName = EscapeSettingsName(name);
    fileName += dword ? kDwordSuffix : kBinarySuffix;
    return folder / fileName;
}

// Gives the path of the binary form, without looking at which type is stored.
std::string FileSettingsStore::ValueLocation(RegRoot root, std::string_view keyPath,
                                             std::string_view name) const {
    return ValueFile(root, keyPath, name, false).string();
}

bool FileSettingsStore::CreateKey(RegRoot root, std::string_view keyPath) {
    if (!RootFolderName(root) || HasNul(keyPath)) return false;
    // MakePrivateFolders returns an error code, which is false on success, hence the negation.
    return !MakePrivateFolders(KeyFolder(root, keyPath));
}

bool FileSettingsStore::KeyExists(RegRoot root, std::string_view keyPath) const {
    if (!RootFolderName(root) || HasNul(keyPath)) return false;
    // Receives the error instead of an exception, so a folder that cannot be examined counts as
    // not existing.
    std::error_code ec;
    return fs::is_directory(KeyFolder(root, keyPath), ec);
}

// nullopt means that the value is absent or its root or name is unusable; a failed read throws.
std::optional<std::vector<std::uint8_t>> FileSettingsStore::ReadBinary(
    RegRoot root, std::string_view keyPath, std::string_view name) const {
    if (!RootFolderName(root) || HasNul(keyPath) || HasNul(name)) return std::nullopt;
    if (auto data = ReadValueFile(ValueFile(root, keyPath, name, false))) return data;
    ThrowIfOtherTypeExists(ValueFile(root, keyPath, name, true));
    return std::nullopt;
}

std::optional<std::uint32_t> FileSettingsStore::ReadDword(RegRoot root, std::string_view keyPath,
                                                          std::string_view name) const {
    if (!RootFolderName(root) || HasNul(keyPath) || HasNul(name)) return std::nullopt;
    const fs::path file = ValueFile(root, keyPath, name, true);
    if (const auto data = ReadValueFile(file)) {
        // LoadLE does not check the length of its span, so a file of any other size must be turned
        // away first.
        if (data->size() != 4) {
            throw RegistryError("invalid DWORD size " + std::to_string(data->size()) + ": " +
                                file.string());
        }
        return LoadLE<std::uint32_t>(*data);
    }
    ThrowIfOtherTypeExists(ValueFile(root, keyPath, name, false));
    return std::nullopt;
}

void FileSettingsStore::WriteBinary(RegRoot root, std::string_view keyPath, std::string_view name,
                                    std::span<const std::uint8_t> data) {
    // The data may have any length, even zero; an empty value is still a file and so differs from
    // a missing one.
    WriteValue(*this, root, keyPath, name, data, false);
}

void FileSettingsStore::WriteDword(RegRoot root, std::string_view keyPath, std::string_view name,
                                   std::uint32_t value) {
    std::array<std::uint8_t, sizeof value> bytes{};
    // The byte order is fixed whatever the host: 300 is stored as 2C 01 00 00, which ReadDword
    // turns back into 300.
    StoreLE(std::span<std::uint8_t>(bytes), value);
    WriteValue(*this, root, keyPath, name, bytes, true);
}

}  // namespace zor
