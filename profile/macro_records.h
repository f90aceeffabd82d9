#pragma once

#include <cstddef>
#include <cstdint>

namespace zor {

// Stored macro records, copied byte for byte between the macro database, profiles and the
// button entries. Layout is natural alignment, little-endian.

// The two value bytes of a step, one pair of names per step type; the type code is the
// position of the pair. Every pair is two bytes, so any view reads the same bytes.
struct TMacroGenericValue {
    std::uint8_t VALUE1, VALUE2;
};
struct TMacroMouseValue {
    std::uint8_t MouseKeyValue, MouseKey_Index;
};
struct TMacroMousePosValue {
    std::uint8_t MOUSE_X, MOUSE_Y;
};
struct TMacroWheelValue {
    std::uint8_t WHEEL_VALUE, WHEEL_Index;
};
struct TMacroKeyValue {
    std::uint8_t nKeyValue, nKeyExtended;
};
struct TMacroMediaValue {
    std::uint8_t MediaKey_L, MediaKey_H;
};
struct TMacroDelayValue {
    std::uint8_t DELAY_L, DELAY_H;
};
struct TMacroLoopValue {
    std::uint8_t LOOP_L, LOOP_H;
};

union TMacroStepValue {
    TMacroGenericValue Generic;
    TMacroMouseValue Mouse;
    TMacroMousePosValue MousePos;
    TMacroWheelValue Wheel;
    TMacroKeyValue Key;
    TMacroMediaValue Media;
    TMacroDelayValue Delay;
    TMacroLoopValue Loop;
};

// Step types.
enum MacroStepType : std::uint16_t {
    kStepGeneric = 0,
    kStepMouse = 1,
    kStepMousePos = 2,
    kStepWheel = 3,
    kStepKey = 4,
    kStepMedia = 5,
    kStepDelay = 6,
    kStepLoop = 7,
};
inline constexpr std::uint16_t kStatePress = 1;
inline constexpr std::uint16_t kStateRelease = 0;

// One step: type, press/release, two value bytes whose meaning depends on the type.
struct TMACROKEY {
    std::uint16_t nKeyType;
    std::uint16_t nKeyState;
    TMacroStepValue Value;
};

// The value bytes read together: second byte * 256 + first byte.
[[nodiscard]] constexpr std::uint16_t StepValue16(const TMACROKEY& step) {
    return static_cast<std::uint16_t>(step.Value.Generic.VALUE2 << 8 | step.Value.Generic.VALUE1);
}
constexpr void SetStepValue16(TMACROKEY& step, std::uint16_t value) {
    step.Value.Generic.VALUE1 = static_cast<std::uint8_t>(value & 0xFF);
    step.Value.Generic.VALUE2 = static_cast<std::uint8_t>(value >> 8);
}

inline constexpr int kMaxMacroSteps = 128;
// What the editors make at most: the mouse keeps 60 steps a macro, the last for its loop. A
// stored macro may still hold up to kMaxMacroSteps; the mouse takes it only when it fits.
inline constexpr int kMaxMouseMacroSteps = 59;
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
static_assert(sizeof(TMacroStepValue) == 2);
static_assert(offsetof(TMACROKEY, Value) == 4);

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
