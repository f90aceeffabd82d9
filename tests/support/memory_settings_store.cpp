/*
 * Keeps registry-like values in a map from root, key path and name to a type and raw bytes, next
 * to a set of the keys that exist. Creating and writing obey the fault switches, while Put, Find
 * and Names ignore them and work under CurrentUser only. Paths are compared as exact strings, so
 * creating a key does not create its parents.
 */
#include "tests/support/memory_settings_store.h"

namespace zor::test {

bool MemorySettingsStore::CreateKey(RegRoot root, std::string_view keyPath) {
    if (failCreateKey || root == RegRoot::None) return false;
    // An existing key is left as it is and still counts as success.
    keys.emplace(root, std::string(keyPath));
    return true;
}

bool MemorySettingsStore::KeyExists(RegRoot root, std::string_view keyPath) const {
    return keys.count({root, std::string(keyPath)}) > 0;
}

std::optional<std::vector<std::uint8_t>> MemorySettingsStore::ReadBinary(
    RegRoot root, std::string_view keyPath, std::string_view name) const {
    const auto it = values_.find({root, std::string(keyPath), std::string(name)});
    if (it == values_.end()) return std::nullopt;
    // A missing value is nullopt, a value of another type an exception, so callers can tell the
    // two apart.
    if (it->second.type != RegType::Binary) throw RegistryError("invalid data type");
    return it->second.data;
}

std::optional<std::uint32_t> MemorySettingsStore::ReadDword(RegRoot root, std::string_view keyPath,
                                                            std::string_view name) const {
    const auto it = values_.find({root, std::string(keyPath), std::string(name)});
    if (it == values_.end()) return std::nullopt;
    // Put can store a Dword of any length, so the size is checked before the four bytes are read.
    if (it->second.type != RegType::Dword || it->second.data.size() != 4) {
        throw RegistryError("invalid data type");
    }
    const auto& d = it->second.data;
    // Little-endian: 78 56 34 12 reads as 0x12345678. The top byte is cast first, since as an int
    // its shift would reach the sign bit from 0x80 up.
    return static_cast<std::uint32_t>(d[0] | d[1] << 8 | d[2] << 16 |
                                      static_cast<std::uint32_t>(d[3]) << 24);
}

void MemorySettingsStore::WriteBinary(RegRoot root, std::string_view keyPath, std::string_view name,
                                      std::span<const std::uint8_t> data) {
    // Refused before anything changes, so writeCount covers accepted writes only.
    if (failWrites || root == RegRoot::None) throw RegistryError("write refused");
    ++writeCount;
    keys.emplace(root, std::string(keyPath));
    values_[{root, std::string(keyPath), std::string(name)}] = {RegType::Binary,
                                                                {data.begin(), data.end()}};
}

void MemorySettingsStore::WriteDword(RegRoot root, std::string_view keyPath, std::string_view name,
                                     std::uint32_t value) {
    if (failWrites || root == RegRoot::None) throw RegistryError("write refused");
    ++writeCount;
    keys.emplace(root, std::string(keyPath));
    values_[{root, std::string(keyPath), std::string(name)}] = {
        RegType::Dword,
        {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
         static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)}};
}

void MemorySettingsStore::Put(std::string_view keyPath, std::string_view name,
                              std::vector<std::uint8_t> data, RegType type) {
    // Neither failWrites nor writeCount applies here.
    keys.emplace(RegRoot::CurrentUser, std::string(keyPath));
    values_[{RegRoot::CurrentUser, std::string(keyPath), std::string(name)}] = {type,
                                                                                std::move(data)};
}

const MemorySettingsStore::Value* MemorySettingsStore::Find(std::string_view keyPath,
                                                            std::string_view name) const {
    const auto it = values_.find({RegRoot::CurrentUser, std::string(keyPath), std::string(name)});
    // Points into the map: a later write to the same value shows through the pointer.
    return it == values_.end() ? nullptr : &it->second;
}

std::vector<std::string> MemorySettingsStore::Names(std::string_view keyPath) const {
    std::vector<std::string> names;
    // The map is sorted, so the names come out in string order.
    for (const auto& [key, value] : values_) {
        if (std::get<0>(key) == RegRoot::CurrentUser && std::get<1>(key) == keyPath) {
            names.push_back(std::get<2>(key));
        }
    }
    return names;
}

}  // namespace zor::test
