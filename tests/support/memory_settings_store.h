#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/settings_store.h"

namespace zor::test {

// An in-memory settings store with scripted faults, for tests that need a store they can
// inspect or make fail without touching files.
class MemorySettingsStore final : public ISettingsStore {
public:
    enum class RegType { Binary, Dword };
    struct Value {
        RegType type;
        std::vector<std::uint8_t> data;
    };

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

    // Direct access for arranging and checking stored values.
    void Put(std::string_view keyPath, std::string_view name, std::vector<std::uint8_t> data,
             RegType type = RegType::Binary);
    [[nodiscard]] const Value* Find(std::string_view keyPath, std::string_view name) const;
    [[nodiscard]] std::vector<std::string> Names(std::string_view keyPath) const;

    // Keys that exist: every key a value was put or written into, and every created key.
    std::set<std::pair<RegRoot, std::string>> keys;

    // Faults: every write throws, or CreateKey fails.
    bool failWrites = false;
    bool failCreateKey = false;
    int writeCount = 0;

private:
    using Key = std::tuple<RegRoot, std::string, std::string>;
    std::map<Key, Value> values_;
};

}  // namespace zor::test
