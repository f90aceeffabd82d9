#pragma once

#include <cstddef>
#include <cstdint>

#include "profile/macro_records.h"

namespace zor {

inline constexpr int kMacroSetNameChars = 30;
inline constexpr int kMacrosPerSet = 31;
inline constexpr int kMaxMacroSets = 21;

// One named macro set of the database file.
struct TuiMacroListOfMacroSet {
    char16_t MacroSetName[kMacroSetNameChars];
    std::uint16_t MacroArrayCount;
    std::uint8_t padding[2];
    TMACROKEYINFO MacroArrays[kMacrosPerSet];
};

// The whole database file: exactly this image, no header.
struct TuiMacroSetDb {
    std::uint16_t MacroSetArrayCount;
    std::uint8_t padding[2];
    TuiMacroListOfMacroSet MacroSetArrays[kMaxMacroSets];
};

static_assert(sizeof(TuiMacroListOfMacroSet) == 27716);
static_assert(offsetof(TuiMacroListOfMacroSet, MacroArrayCount) == 60);
static_assert(offsetof(TuiMacroListOfMacroSet, MacroArrays) == 64);
static_assert(sizeof(TuiMacroSetDb) == 582040);
static_assert(offsetof(TuiMacroSetDb, MacroSetArrays) == 4);

}  // namespace zor
