#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "hook/macro_key_hook.h"

namespace zor {

// The ordinals are part of the interface: keep the order.
enum class TMouseButtons : std::uint8_t {
    BUTTON_NONE = 0,
    LCLICK = 1,
    RCLICK = 2,
    MCLICK = 3,
    XCLICK4 = 4,
    XCLICK5 = 5,
    WHEELUP = 6,
    WHEELDOWN = 7,
    BUTTONX1 = 8,
    BUTTONX2 = 9,
    BUTTONX3 = 10,
};

// Ordinal n is the mouse message 0x200 + n.
enum class TMouseButtonStates : std::uint8_t {
    MOUSEMOVE = 0,
    LBUTTONDOWN,
    LBUTTONUP,
    LBUTTONDBLCLK,
    RBUTTONDOWN,
    RBUTTONUP,
    RBUTTONDBLCLK,
    MBUTTONDOWN,
    MBUTTONUP,
    MBUTTONDBLCLK,
    MOUSEWHEEL,
    XBUTTONDOWN,
    XBUTTONUP,
    XBUTTONDBLCLK,
    MOUSEHWHEEL,
    OTHERFUNCTION,
};

// Set of TMouseButtonStates in 16 bits, bit n for ordinal n.
class TMouseButtonStateSet {
public:
    constexpr TMouseButtonStateSet() = default;
    constexpr TMouseButtonStateSet(std::initializer_list<TMouseButtonStates> states) {
        for (TMouseButtonStates state : states) Include(state);
    }
    [[nodiscard]] static constexpr TMouseButtonStateSet FromBits(std::uint16_t bits) {
        TMouseButtonStateSet set;
        set.bits_ = bits;
        return set;
    }

    constexpr void Include(TMouseButtonStates state) {
        bits_ = static_cast<std::uint16_t>(bits_ | Bit(state));
    }
    constexpr void Exclude(TMouseButtonStates state) {
        bits_ = static_cast<std::uint16_t>(bits_ & ~Bit(state));
    }
    [[nodiscard]] constexpr bool Contains(TMouseButtonStates state) const {
        return (bits_ & Bit(state)) != 0;
    }
    [[nodiscard]] constexpr std::uint16_t Bits() const { return bits_; }
    [[nodiscard]] constexpr bool operator==(const TMouseButtonStateSet&) const = default;

private:
    [[nodiscard]] static constexpr std::uint16_t Bit(TMouseButtonStates state) {
        return static_cast<std::uint16_t>(1U << (static_cast<unsigned>(state) & 15U));
    }
    std::uint16_t bits_ = 0;
};

enum class TMouseStatesToHook : std::uint8_t { HOOK_DOWN = 0, HOOK_UP = 1 };

inline constexpr std::uint16_t kKeyStateReleased = 0;
inline constexpr std::uint16_t kKeyStatePressed = 1;

// The combination a combo capture builds; a key value of 0 means "not set".
struct TCOMBOKEY {
    std::uint16_t nKeyValue1 = 0;
    std::uint16_t nKeyValue1Extended = 0;
    std::uint16_t nKeyValue2 = 0;
    std::uint16_t nKeyValue2Extended = 0;
    std::uint16_t nModifier = 0;  // kModAlt | kModCtrl | kModShift | kModWin
    std::uint32_t nScanKey1 = 0;
    std::uint32_t nScanKey2 = 0;
};

// One recorded mouse step.
struct TMOUSEMACROKEY {
    enum : std::uint16_t { kMovement = 0, kButton = 1 };

    std::uint16_t nKeyType = kMovement;
    std::uint16_t nKeyState = 0;
    TMouseButtons MouseButton = TMouseButtons::BUTTON_NONE;
    std::uint16_t X = 0;  // low 16 bits of the cursor position
    std::uint16_t Y = 0;
    std::uint16_t TimeValue = 0;  // low 16 bits of the delay in milliseconds
    double Time = 0;              // never filled by the recorder
    std::string MacroKeyString;   // never filled by the recorder
    std::string MacroKeyStateString;
};

inline constexpr std::int32_t kKeyboardFilterEnd = -1;

// One keyboard filter entry; a key of 0 does not take part in matching.
struct TKeyBoardHookDetail {
    std::int32_t KeyboardVKKey = 0;  // kKeyboardFilterEnd ends the walk
    std::uint32_t KeyboardSCANKey = 0;
    std::uint8_t KeyExtended = 0;
    std::uint8_t block = 0;  // 1: swallow matching events
};

struct TMouseHookDetail {
    TMouseButtons MouseButton = TMouseButtons::BUTTON_NONE;
    TMouseButtonStateSet MouseStateSet;
    TMouseButtons ModifiedFunction = TMouseButtons::BUTTON_NONE;
    TMouseStatesToHook MouseStateToHook = TMouseStatesToHook::HOOK_DOWN;  // carried only
};

struct TMacroKeyObject {
    TMACROKEYHOOK MacroKey;
};
struct TMOUSEMacroKeyObject {
    TMOUSEMACROKEY MouseMacroKey;
};
struct TKeyBoardHookDetailObject {
    TKeyBoardHookDetail KeyboardHookDetail;
};
struct TMouseHookDetailObject {
    TMouseHookDetail MouseHookDetail;
};

// A string list whose items own their objects: the record lists carry the position in decimal,
// the filter lists the virtual key or button number.
template <typename TObject>
struct TOwnedStringItem {
    std::string String;
    std::unique_ptr<TObject> Object;
};
template <typename TObject>
using TOwnedStringList = std::vector<TOwnedStringItem<TObject>>;

using TMacroKeyList = TOwnedStringList<TMacroKeyObject>;
using TMouseMacroKeyList = TOwnedStringList<TMOUSEMacroKeyObject>;
using TKeyboardHookObjectList = TOwnedStringList<TKeyBoardHookDetailObject>;
using TMouseHookObjectList = TOwnedStringList<TMouseHookDetailObject>;

struct TMouseButtonString {
    TMouseButtons Button;
    const char* Text;
};

// Caption of buttons 1..7; "" for any other value.
[[nodiscard]] std::string GetMouseButtonDescription(TMouseButtons button);

}  // namespace zor
