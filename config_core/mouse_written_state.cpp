/*
 * Converts the record of what the mouse was last given to and from a fixed little-endian block,
 * and keeps that block in the settings store. A bit mask tells a missing digest from one whose
 * value is zero. On loading, whatever cannot be used becomes an empty state.
 */
#include "config_core/mouse_written_state.h"

#include "platform/byte_order.h"

namespace zor {

MouseWrittenBytes EncodeMouseWrittenState(const MouseWrittenState& state) {
    MouseWrittenBytes bytes{};
    const std::span out(bytes);
    std::uint32_t mask = 0;
    for (std::size_t p = 0; p < state.profileDigest.size(); ++p) {
        const std::optional<std::uint64_t>& digest = state.profileDigest[p];
        if (!digest) continue;
        // Bit p marks slot p as known. Digests for slots 0 and 2 give mask 5 and lie at offsets 16
        // and 32; the bytes of the other slots stay zero.
        mask |= 1U << p;
        StoreLE(out.subspan(kMouseWrittenDigestOffset + 8 * p), *digest);
    }
    StoreLE(out.subspan(kMouseWrittenVersionOffset), kMouseWrittenVersion);
    StoreLE(out.subspan(kMouseWrittenMaskOffset), mask);
    StoreLE(out.subspan(kMouseWrittenStampOffset), state.stamp);
    return bytes;
}

std::optional<MouseWrittenState> DecodeMouseWrittenState(std::span<const std::uint8_t> bytes) {
    // The size is checked before anything is read, so each subspan below stays inside the block.
    if (bytes.size() != kMouseWrittenSize) return std::nullopt;
    if (LoadLE<std::uint32_t>(bytes.subspan(kMouseWrittenVersionOffset)) != kMouseWrittenVersion) {
        return std::nullopt;
    }
    const auto mask = LoadLE<std::uint32_t>(bytes.subspan(kMouseWrittenMaskOffset));
    MouseWrittenState state;
    state.stamp = LoadLE<std::uint64_t>(bytes.subspan(kMouseWrittenStampOffset));
    for (std::size_t p = 0; p < state.profileDigest.size(); ++p) {
        // A clear bit leaves the digest empty and its stored bytes unread.
        if ((mask & (1U << p)) == 0) continue;
        state.profileDigest[p] =
            LoadLE<std::uint64_t>(bytes.subspan(kMouseWrittenDigestOffset + 8 * p));
    }
    return state;
}

MouseWrittenState LoadMouseWrittenState(const ISettingsStore& store, std::string_view keyPath) {
    try {
        const auto bytes = store.ReadBinary(RegRoot::CurrentUser, keyPath, kMouseWrittenValueName);
        if (!bytes) return {};
        return DecodeMouseWrittenState(*bytes).value_or(MouseWrittenState{});
    } catch (const std::exception&) {
        // An unreadable record only costs a full write.
        return {};
    }
}

void SaveMouseWrittenState(ISettingsStore& store, std::string_view keyPath,
                           const MouseWrittenState& state) {
    // A failed write is not caught here, unlike a failed read, so an exception from the store
    // reaches the caller.
    const MouseWrittenBytes bytes = EncodeMouseWrittenState(state);
    store.WriteBinary(RegRoot::CurrentUser, keyPath, kMouseWrittenValueName, bytes);
}

}  // namespace zor
