#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/settings_store.h"
#include "profile/profile_records.h"

namespace zor {

// What the mouse was last given by any of the programs, kept beside the profiles so that every
// program's apply writes what the mouse still lacks, not what one process remembers. The mouse
// is recognised by the apply stamp written with it: another mouse, or one written elsewhere
// since, has another stamp, and then nothing is known of it. While an apply writes, the record
// has its stamp and only the profiles it leaves alone; the others count once the mouse has
// answered the whole apply, since a mouse cut off may keep any part of it.
struct MouseWrittenState {
    std::uint64_t stamp = 0;  // the raw apply stamp bytes (little-endian) the mouse got
    std::array<std::optional<std::uint64_t>, kProfileCount> profileDigest{};

    bool operator==(const MouseWrittenState&) const = default;
};

inline constexpr const char* kMouseWrittenValueName = "MouseWritten.pfd";

// The stored form: version, mask of known digests, stamp, five digests; little-endian.
inline constexpr std::uint32_t kMouseWrittenVersion = 1;
inline constexpr std::size_t kMouseWrittenVersionOffset = 0;
inline constexpr std::size_t kMouseWrittenMaskOffset = 4;
inline constexpr std::size_t kMouseWrittenStampOffset = 8;
inline constexpr std::size_t kMouseWrittenDigestOffset = 16;
inline constexpr std::size_t kMouseWrittenSize = kMouseWrittenDigestOffset + 8 * kProfileCount;
static_assert(kMouseWrittenSize == 56);

using MouseWrittenBytes = std::array<std::uint8_t, kMouseWrittenSize>;
[[nodiscard]] MouseWrittenBytes EncodeMouseWrittenState(const MouseWrittenState& state);
// nullopt for bytes of another size or version: then nothing is known.
[[nodiscard]] std::optional<MouseWrittenState> DecodeMouseWrittenState(
    std::span<const std::uint8_t> bytes);

// Missing or unreadable gives an empty state (every profile counts as unknown).
[[nodiscard]] MouseWrittenState LoadMouseWrittenState(const ISettingsStore& store,
                                                      std::string_view keyPath);
void SaveMouseWrittenState(ISettingsStore& store, std::string_view keyPath,
                           const MouseWrittenState& state);

}  // namespace zor
