#pragma once

#include <cstddef>
#include <cstdint>

namespace zor {

// Stored macro records, copied byte for byte between the macro database, profiles and the
// button entries. Layout is natural alignment, little-endian.

// One step: type, press/release, two value bytes whose meaning depends on the type.
struct TMACROKEY {
    std::uint16_t nKeyType;
    std::uint16_t nKeyState;
    std::uint8_t VALUE1;
    std::uint8_t VALUE2;
};

inline constexpr int kMaxMacroSteps = 128;
inline constexpr int kMacroNameChars = 50;
inline constexpr int kMaxMacrosInList = 30;

struct TMACROKEYINFO {
    TMACROKEY MacroList[kMaxMacroSteps];
    std::int32_t MacroListCount;
    std::uint16_t nAutoAddDelay;
    std::uint16_t nLoopCount;
    std::uint16_t nMacroIndex;
    std::uint8_t MacroUse;
    std::uint8_t padding1;
    char16_t szMacroName[kMacroNameChars];
    std::uint32_t Version;
    std::int32_t HaveErrors;
    std::int32_t ErrorCount;
};

struct TMACROKEYINFOLIST {
    TMACROKEYINFO MacroInfos[kMaxMacrosInList];
    std::uint16_t nMacroInfoCount;
    std::uint8_t padding[2];
};

// The device-bound copy of up to five macros; carried along, never used.
struct TMACROINFOLIST_TO_DEVICE {
    TMACROKEYINFO MacroInfos[5];
    std::uint16_t nMacroInfoCount;
    std::uint8_t padding[2];
};

static_assert(sizeof(TMACROKEY) == 6);
static_assert(offsetof(TMACROKEY, nKeyState) == 2);
static_assert(offsetof(TMACROKEY, VALUE1) == 4);
static_assert(offsetof(TMACROKEY, VALUE2) == 5);

static_assert(sizeof(TMACROKEYINFO) == 892);
static_assert(offsetof(TMACROKEYINFO, MacroListCount) == 768);
static_assert(offsetof(TMACROKEYINFO, nAutoAddDelay) == 772);
static_assert(offsetof(TMACROKEYINFO, nLoopCount) == 774);
static_assert(offsetof(TMACROKEYINFO, nMacroIndex) == 776);
static_assert(offsetof(TMACROKEYINFO, MacroUse) == 778);
static_assert(offsetof(TMACROKEYINFO, szMacroName) == 780);
static_assert(offsetof(TMACROKEYINFO, Version) == 880);
static_assert(offsetof(TMACROKEYINFO, HaveErrors) == 884);
static_assert(offsetof(TMACROKEYINFO, ErrorCount) == 888);

static_assert(sizeof(TMACROKEYINFOLIST) == 26764);
static_assert(offsetof(TMACROKEYINFOLIST, nMacroInfoCount) == 26760);
static_assert(sizeof(TMACROINFOLIST_TO_DEVICE) == 4464);
static_assert(offsetof(TMACROINFOLIST_TO_DEVICE, nMacroInfoCount) == 4460);

}  // namespace zor
