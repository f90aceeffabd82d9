#pragma once

#include <filesystem>

#include "platform/settings_store.h"

namespace zor {

// Settings kept as files: a key is a folder below <base>/<root name>/, a value one file named
// "<name>.REG_BINARY" or "<name>.REG_DWORD" holding exactly the value's data (a DWORD as four
// little-endian bytes). '%' and '/' in names are written as %25 and %2F; a key level named "."
// or ".." is written as %2E or %2E%2E so that no name leaves the tree. Every write replaces the
// file atomically; folders are created 0700, files 0600. A name containing NUL cannot be stored:
// writes throw, CreateKey fails and reads find nothing.
class FileSettingsStore final : public ISettingsStore {
public:
    explicit FileSettingsStore(std::filesystem::path base);

    [[nodiscard]] bool CreateKey(RegRoot root, std::string_view keyPath) override;
    [[nodiscard]] bool KeyExists(RegRoot root, std::string_view keyPath) const override;
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadBinary(
        RegRoot root, std::string_view keyPath, std::string_view name) const override;
    [[nodiscard]] std::optional<std::uint32_t> ReadDword(RegRoot root, std::string_view keyPath,
                                                         std::string_view name) const override;
    void WriteBinary(RegRoot root, std::string_view keyPath, std::string_view name,
                     std::span<const std::uint8_t> data) override;
    void WriteDword(RegRoot root, std::string_view keyPath, std::string_view name,
                    std::uint32_t value) override;
    // The value's file.
    [[nodiscard]] std::string ValueLocation(RegRoot root, std::string_view keyPath,
                                            std::string_view name) const override;

    // The folder that holds the values of a key (whether it exists or not); empty for None.
    [[nodiscard]] std::filesystem::path KeyFolder(RegRoot root, std::string_view keyPath) const;
    // The file that holds a value of the given type.
    [[nodiscard]] std::filesystem::path ValueFile(RegRoot root, std::string_view keyPath,
                                                  std::string_view name, bool dword) const;

    [[nodiscard]] const std::filesystem::path& Base() const { return base_; }

private:
    std::filesystem::path base_;
};

// "%" -> "%25", "/" -> "%2F"; everything else unchanged.
[[nodiscard]] std::string EscapeSettingsName(std::string_view name);

}  // namespace zor
