#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zor {

// Roots of the settings tree; None is what an unconfigured component holds.
enum class RegRoot : std::uint8_t { None, CurrentUser, LocalMachine };

// Raised when a value exists with another type, or the store cannot be read or written.
class RegistryError : public std::runtime_error {
public:
    explicit RegistryError(const std::string& what, std::error_code reason = {})
        : std::runtime_error(what), reason_(reason) {}
    // The system's reason when a file could not be read or written; empty for a bad value.
    [[nodiscard]] const std::error_code& Reason() const noexcept { return reason_; }

private:
    std::error_code reason_;
};

// Hierarchical per-user settings: keys hold typed values. Key paths use '\' between levels.
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;

    // Opens the key, creating every missing level; false when it cannot be created.
    [[nodiscard]] virtual bool CreateKey(RegRoot root, std::string_view keyPath) = 0;
    // Whether the key exists, without creating it.
    [[nodiscard]] virtual bool KeyExists(RegRoot root, std::string_view keyPath) const = 0;

    // nullopt when the key or the value does not exist.
    // Throws RegistryError when the value exists with another type or cannot be read.
    [[nodiscard]] virtual std::optional<std::vector<std::uint8_t>> ReadBinary(
        RegRoot root, std::string_view keyPath, std::string_view name) const = 0;
    [[nodiscard]] virtual std::optional<std::uint32_t> ReadDword(RegRoot root,
                                                                 std::string_view keyPath,
                                                                 std::string_view name) const = 0;

    // Creates the key when missing and replaces the value, whatever type it had.
    // Throws RegistryError when the value cannot be written.
    virtual void WriteBinary(RegRoot root, std::string_view keyPath, std::string_view name,
                             std::span<const std::uint8_t> data) = 0;
    virtual void WriteDword(RegRoot root, std::string_view keyPath, std::string_view name,
                            std::uint32_t value) = 0;

    // Where a binary value is kept, as a message to the user names it.
    [[nodiscard]] virtual std::string ValueLocation(RegRoot /*root*/, std::string_view keyPath,
                                                    std::string_view name) const {
        std::string location(keyPath);
        location += '\\';
        location += name;
        return location;
    }
};

}  // namespace zor
