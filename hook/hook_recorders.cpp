// The callbacks the hook library calls for each low-level event, one per mode.
#include <algorithm>
#include <string>

#include "hook/key_table.h"
#include "hook/tui_hook.h"

namespace zor {

struct TuiHook::KeyInput {
    std::int32_t hookCode = 0;
    const TKBDLLHOOKSTRUCT* raw = nullptr;
    std::uint32_t vk = 0;
    std::uint32_t scan = 0;
    std::uint32_t time = 0;
    bool released = false;
    std::uint16_t state = kKeyStatePressed;
    std::uint16_t extended = 0;
};

struct TuiHook::MouseInput {
    std::uintptr_t message = 0;
    const TMSLLHOOKSTRUCT* raw = nullptr;
    std::uint32_t time = 0;
    bool injected = false;
    TMouseButtons button = TMouseButtons::BUTTON_NONE;
    std::uint16_t state = kKeyStatePressed;
};

namespace {

constexpr std::uint32_t kWordMask = 0xFFFF;
constexpr std::uintptr_t kLastMouseOrdinal = 15;
constexpr std::uint32_t kKeyDownTableSize = 256;
constexpr const char* kDownText = "Down";
constexpr const char* kUpText = "Up";
constexpr const char* kDelayStateText = "ms";

struct ModifierPrefix {
    std::uint32_t left;
    std::uint32_t right;
    std::uint16_t mask;
    const char* text;
};
// The order of the combo text's prefix.
constexpr ModifierPrefix kModifierPrefixes[] = {
    {kVkLControl, kVkRControl, kModCtrl, "Ctrl+"},
    {kVkLMenu, kVkRMenu, kModAlt, "Alt+"},
    {kVkLWin, kVkRWin, kModWin, "Win+"},
    {kVkLShift, kVkRShift, kModShift, "Shift+"},
};

[[nodiscard]] std::uint16_t Low16(std::uint32_t value) {
    return static_cast<std::uint16_t>(value & kWordMask);
}

[[nodiscard]] std::uint16_t Low16(std::int32_t value) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & kWordMask);
}

[[nodiscard]] std::int16_t HighWordSigned(std::uint32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value >> 16));
}

// Unsigned differences stay right across the wrap of the tick count.
[[nodiscard]] std::uint32_t Elapsed(std::uint32_t now, std::uint32_t since) {
    return now - since;
}

[[nodiscard]] std::string KeyName(std::uint32_t vk, std::uint16_t extended) {
    return GetKeyDescription(static_cast<int>(vk), extended);
}

[[nodiscard]] const char* StateText(std::uint16_t state) {
    return state == kKeyStatePressed ? kDownText : kUpText;
}

[[nodiscard]] TMouseButtons ButtonOf(std::uintptr_t message, std::uint32_t mouseData) {
    switch (message) {
        case ZOR_WM_LBUTTONDOWN:
        case ZOR_WM_LBUTTONUP:
            return TMouseButtons::LCLICK;
        case ZOR_WM_RBUTTONDOWN:
        case ZOR_WM_RBUTTONUP:
            return TMouseButtons::RCLICK;
        case ZOR_WM_MBUTTONDOWN:
        case ZOR_WM_MBUTTONUP:
            return TMouseButtons::MCLICK;
        case ZOR_WM_XBUTTONDOWN:
        case ZOR_WM_XBUTTONUP:
            switch (HighWordSigned(mouseData)) {
                case 1:
                    return TMouseButtons::XCLICK4;
                case 2:
                    return TMouseButtons::XCLICK5;
                default:
                    return TMouseButtons::BUTTON_NONE;
            }
        case ZOR_WM_MOUSEWHEEL: {
            const std::int16_t delta = HighWordSigned(mouseData);
            if (delta > 0) return TMouseButtons::WHEELUP;
            if (delta < 0) return TMouseButtons::WHEELDOWN;
            return TMouseButtons::BUTTON_NONE;
        }
        default:
            return TMouseButtons::BUTTON_NONE;
    }
}

[[nodiscard]] std::uint16_t StateOf(std::uintptr_t message) {
    switch (message) {
        case ZOR_WM_LBUTTONUP:
        case ZOR_WM_RBUTTONUP:
        case ZOR_WM_MBUTTONUP:
        case ZOR_WM_XBUTTONUP:
            return kKeyStateReleased;
        default:
            return kKeyStatePressed;  // the wheel counts as pressed
    }
}

[[nodiscard]] TMouseButtonStates MessageOrdinal(std::uintptr_t message) {
    if (message < ZOR_WM_MOUSEMOVE) return TMouseButtonStates::OTHERFUNCTION;
    return static_cast<TMouseButtonStates>(std::min(message - ZOR_WM_MOUSEMOVE, kLastMouseOrdinal));
}

}  // namespace

template <void (TuiHook::*Handler)(const TuiHook::KeyInput&, bool&)>
void TuiHook::DispatchKeyboard(void* context, std::int32_t hookCode, void* event, bool* swallow) {
    if (context == nullptr || event == nullptr || swallow == nullptr) return;
    auto* hook = static_cast<TuiHook*>(context);
    const auto* raw = static_cast<const TKBDLLHOOKSTRUCT*>(event);
    KeyInput key;
    key.hookCode = hookCode;
    key.raw = raw;
    key.vk = raw->vkCode;
    key.scan = raw->scanCode;
    key.time = raw->time;
    key.released = (raw->flags & ZOR_LLKHF_UP) != 0;
    key.state = key.released ? kKeyStateReleased : kKeyStatePressed;
    key.extended = (raw->flags & ZOR_LLKHF_EXTENDED) != 0 ? 1 : 0;
    // Every mode keeps the modifier state current, so that a combo capture started while a
    // modifier is held after another mode ran still sees it.
    hook->modifiers_->Observe(key.vk, !key.released);
    (hook->*Handler)(key, *swallow);
}

template <void (TuiHook::*Handler)(const TuiHook::MouseInput&, bool&)>
void TuiHook::DispatchMouse(void* context, std::uintptr_t message, void* event, bool* swallow) {
    if (context == nullptr || event == nullptr || swallow == nullptr) return;
    auto* hook = static_cast<TuiHook*>(context);
    const auto* raw = static_cast<const TMSLLHOOKSTRUCT*>(event);
    MouseInput mouse;
    mouse.message = message;
    mouse.raw = raw;
    mouse.time = raw->time;
    mouse.injected = (raw->flags & ZOR_LLMHF_INJECTED) != 0;
    mouse.button = ButtonOf(message, raw->mouseData);
    mouse.state = StateOf(message);
    (hook->*Handler)(mouse, *swallow);
}

void TuiHook::KeyboardFilterProc(void* context, std::int32_t hookCode, std::uintptr_t, void* event,
                                 bool* swallow) {
    DispatchKeyboard<&TuiHook::FilterKeyboard>(context, hookCode, event, swallow);
}

void TuiHook::MouseFilterProc(void* context, std::int32_t, std::uintptr_t message, void* event,
                              bool* swallow) {
    DispatchMouse<&TuiHook::FilterMouse>(context, message, event, swallow);
}

void TuiHook::SingleKeyProc(void* context, std::int32_t hookCode, std::uintptr_t, void* event,
                            bool* swallow) {
    DispatchKeyboard<&TuiHook::RecordSingleKey>(context, hookCode, event, swallow);
}

void TuiHook::ComboKeyProc(void* context, std::int32_t hookCode, std::uintptr_t, void* event,
                           bool* swallow) {
    DispatchKeyboard<&TuiHook::RecordComboKey>(context, hookCode, event, swallow);
}

void TuiHook::ComboKeyProc2(void* context, std::int32_t hookCode, std::uintptr_t, void* event,
                            bool* swallow) {
    DispatchKeyboard<&TuiHook::RecordComboKeyWithScan>(context, hookCode, event, swallow);
}

void TuiHook::KeyboardMacroProc(void* context, std::int32_t hookCode, std::uintptr_t, void* event,
                                bool* swallow) {
    DispatchKeyboard<&TuiHook::RecordMacroKey>(context, hookCode, event, swallow);
}

void TuiHook::KeyboardMacroExProc(void* context, std::int32_t hookCode, std::uintptr_t, void* event,
                                  bool* swallow) {
    DispatchKeyboard<&TuiHook::RecordMacroKeyEx>(context, hookCode, event, swallow);
}

void TuiHook::MouseMacroProc(void* context, std::int32_t, std::uintptr_t message, void* event,
                             bool* swallow) {
    DispatchMouse<&TuiHook::RecordMouseMacro>(context, message, event, swallow);
}

void TuiHook::FilterKeyboard(const KeyInput& key, bool& swallow) {
    if (key.hookCode != 0) return;
    if (OnHookKeyboardAllKey) {
        OnHookKeyboardAllKey(key.vk, key.state, key.extended, swallow, key.scan);
    }
    if (!OnHookKeyboardKey) return;
    for (const auto& item : FKeyboardHookObjectList) {
        const TKeyBoardHookDetail& entry = item.Object->KeyboardHookDetail;
        if (entry.KeyboardVKKey == kKeyboardFilterEnd) return;
        const bool byVk =
            entry.KeyboardVKKey != 0 && static_cast<std::int64_t>(entry.KeyboardVKKey) == key.vk;
        const bool byScan = entry.KeyboardSCANKey != 0 && entry.KeyboardSCANKey == key.scan;
        if ((byVk || byScan) && entry.KeyExtended == key.extended) {
            if (entry.block == 1) swallow = true;
            OnHookKeyboardKey(key.vk, key.state, key.extended, swallow, key.scan);
            return;
        }
    }
}

void TuiHook::FilterMouse(const MouseInput& mouse, bool& swallow) {
    if (mouse.message == ZOR_WM_MOUSEMOVE) {
        if (!mouse.injected && OnHookMouseMove) {
            OnHookMouseMove(mouse.raw->pt.x, mouse.raw->pt.y, mouse.time);
        }
        swallow = false;
        return;
    }
    if (mouse.injected) return;

    std::int16_t extra = 0;
    if (mouse.message == ZOR_WM_XBUTTONDOWN || mouse.message == ZOR_WM_XBUTTONUP ||
        mouse.message == ZOR_WM_MOUSEWHEEL) {
        extra = HighWordSigned(mouse.raw->mouseData);
    }
    if (OnHookMouseAllButton) OnHookMouseAllButton(mouse.button, mouse.state, extra, swallow);
    if (!OnHookMouseButton) return;

    const TMouseButtonStates ordinal = MessageOrdinal(mouse.message);
    for (const auto& item : FMouseHookObjectList) {
        const TMouseHookDetail& entry = item.Object->MouseHookDetail;
        if (entry.MouseStateSet.Contains(ordinal) && entry.MouseButton >= mouse.button) {
            if (entry.ModifiedFunction != mouse.button) {
                OnHookMouseButton(mouse.button, mouse.state, swallow);
            }
            return;
        }
    }
}

void TuiHook::RecordSingleKey(const KeyInput& key, bool& swallow) {
    if (OnRecordKeyboardSingleKey) {
        OnRecordKeyboardSingleKey(key.vk, key.scan, key.state, key.extended,
                                  KeyName(key.vk, key.extended), swallow);
    }
}

void TuiHook::RecordComboKey(const KeyInput& key, bool& swallow) {
    RecordCombo(key, false, swallow);
}

void TuiHook::RecordComboKeyWithScan(const KeyInput& key, bool& swallow) {
    RecordCombo(key, true, swallow);
}

void TuiHook::RecordCombo(const KeyInput& key, bool withScanCodes, bool& swallow) {
    if (key.released || IsModifierKey(key.vk)) {
        swallow = false;
        return;
    }
    FComboKeyString.clear();
    FComboKey.nModifier = 0;
    const std::uint16_t vk = Low16(key.vk);
    const std::uint32_t scan = withScanCodes ? key.scan : 0;
    auto setKey1 = [this](std::uint16_t value, std::uint16_t extended, std::uint32_t scanKey) {
        FComboKey.nKeyValue1 = value;
        FComboKey.nKeyValue1Extended = extended;
        FComboKey.nScanKey1 = scanKey;
    };
    auto setKey2 = [this](std::uint16_t value, std::uint16_t extended, std::uint32_t scanKey) {
        FComboKey.nKeyValue2 = value;
        FComboKey.nKeyValue2Extended = extended;
        FComboKey.nScanKey2 = scanKey;
    };
    if (FComboKey.nKeyValue1 != 0 && FComboKey.nKeyValue2 != 0) {
        setKey1(0, 0, 0);
        setKey2(0, 0, 0);
    }

    std::string prefix;
    for (const ModifierPrefix& modifier : kModifierPrefixes) {
        if (modifiers_->IsDown(modifier.left, modifier.right)) {
            FComboKey.nModifier = static_cast<std::uint16_t>(FComboKey.nModifier | modifier.mask);
            prefix += modifier.text;
        }
    }

    // Either order of the two stamps counts, without trouble at the wrap.
    const std::uint32_t distance =
        std::min(Elapsed(key.time, FLastComboTime), Elapsed(FLastComboTime, key.time));
    if (distance > kComboWindowMs) {
        setKey1(vk, key.extended, scan);
        setKey2(0, 0, 0);
    } else if (FComboKey.nKeyValue1 == 0) {
        setKey1(vk, key.extended, scan);
    } else if (FComboKey.nKeyValue2 == 0) {
        if (vk == FComboKey.nKeyValue1) {
            setKey1(vk, key.extended, scan);
            setKey2(0, 0, 0);
        } else {
            setKey2(vk, key.extended, scan);
        }
    }
    FLastComboTime = key.time;

    if (FComboKey.nKeyValue1 != 0) {
        std::string text = KeyName(FComboKey.nKeyValue1, FComboKey.nKeyValue1Extended);
        if (FComboKey.nKeyValue2 != 0) {
            text += '+';
            text += KeyName(FComboKey.nKeyValue2, FComboKey.nKeyValue2Extended);
        }
        FComboKeyString = prefix + text;
        const TCOMBOKEY& combo = FComboKey;
        if (OnRecordKeyboardComboKey) {
            OnRecordKeyboardComboKey(combo.nKeyValue1, combo.nKeyValue1Extended, combo.nKeyValue2,
                                     combo.nKeyValue2Extended, combo.nModifier, FComboKeyString);
        } else if (OnRecordKeyboardComboKey2) {
            OnRecordKeyboardComboKey2(combo.nKeyValue1, combo.nScanKey1, combo.nKeyValue1Extended,
                                      combo.nKeyValue2, combo.nScanKey2, combo.nKeyValue2Extended,
                                      combo.nModifier, FComboKeyString);
        }
    }
    swallow = true;
}

void TuiHook::RecordMacroKey(const KeyInput& key, bool& swallow) {
    if (!OnRecordKeyboardMacroKey) {
        swallow = false;
        return;
    }
    const double time = key.time;
    if (FLastMacroTime != 0) {
        const std::uint32_t delay = Elapsed(key.time, FLastMacroTime);
        if (delay > kMinMacroDelayMs && delay < kMaxMacroDelayMs) {
            TMACROKEYHOOK step;
            step.nKeyType = TMACROKEYHOOK::kDelay;
            step.nKeyValue = Low16(delay);
            AppendMacroStep(step);
            OnRecordKeyboardMacroKey(step.nKeyType, step.nKeyValue, step.nKeyState, 0, time,
                                     std::to_string(delay), kDelayStateText, FMacroKeyList);
        }
    }
    FLastMacroTime = key.time;

    // The key step is never suppressed: a key whose code happens to equal the delay before it
    // is still a key.
    TMACROKEYHOOK step;
    step.nKeyType = TMACROKEYHOOK::kKey;
    step.nKeyState = key.state;
    step.nKeyValue = Low16(key.vk);
    step.nKeyValueExtended = key.extended;
    AppendMacroStep(step);
    OnRecordKeyboardMacroKey(step.nKeyType, step.nKeyValue, step.nKeyState, key.extended, time,
                             KeyName(key.vk, key.extended), StateText(key.state), FMacroKeyList);
    swallow = true;
}

void TuiHook::RecordMacroKeyEx(const KeyInput& key, bool& swallow) {
    if (!OnRecordKeyboardMacroKeyEx || FMacroKeyList.size() > kMaxExMacroItems) {
        swallow = false;
        return;
    }
    constexpr std::uint32_t kCompared = ZOR_LLKHF_EXTENDED | ZOR_LLKHF_UP;
    // Keys beyond the table are recorded on every press.
    const bool inTable = key.vk < kKeyDownTableSize;
    bool delayDue = false;
    if (FLastKeyboardEvent.vkCode == 0) {
        FLastKeyboardEvent = *key.raw;
        FTotalMacroTime = 0;
    } else if (key.vk == FLastKeyboardEvent.vkCode &&
               (key.raw->flags & kCompared) == (FLastKeyboardEvent.flags & kCompared) &&
               !key.released) {
        FTotalMacroTime = Elapsed(key.time, FLastKeyboardEvent.time);
    } else {
        FTotalMacroTime = Elapsed(key.time, FLastKeyboardEvent.time);
        FLastKeyboardEvent = *key.raw;
        delayDue = true;
        if (key.released && inTable) FKeyDownTable[key.vk] = 0;
    }

    if (delayDue && FTotalMacroTime > 0) {
        FTotalMacroTime = std::min(FTotalMacroTime, kMaxExMacroDelayMs);
        TMACROKEYHOOK delay;
        delay.nKeyType = TMACROKEYHOOK::kDelay;
        delay.nKeyValue = Low16(FTotalMacroTime);
        AppendMacroStep(delay);
    }

    if (!inTable || FKeyDownTable[key.vk] == 0) {
        if (!key.released && inTable) FKeyDownTable[key.vk] = 1;
        TMACROKEYHOOK step;
        step.nKeyType = TMACROKEYHOOK::kKey;
        step.nKeyState = key.state;
        step.nKeyValue = Low16(key.vk);
        step.nKeyValueExtended = key.extended;
        AppendMacroStep(step);
        OnRecordKeyboardMacroKeyEx(step.nKeyType, step.nKeyValue, step.nKeyState, key.extended,
                                   key.time, FTotalMacroTime, KeyName(key.vk, key.extended),
                                   StateText(key.state), FMacroKeyList);
    }
    swallow = true;
}

void TuiHook::RecordMouseMacro(const MouseInput& mouse, bool& swallow) {
    swallow = false;
    if (!OnRecordMouseMacroKey || mouse.injected) return;
    if (FLastMouseTime == 0) FLastMouseTime = mouse.time;
    if (FLastMouseTime > mouse.time) {
        FLastMouseTime = mouse.time;
        return;
    }
    const double time = mouse.time;
    TMOUSEMACROKEY movement;
    movement.nKeyType = TMOUSEMACROKEY::kMovement;
    movement.X = Low16(mouse.raw->pt.x);
    movement.Y = Low16(mouse.raw->pt.y);
    movement.TimeValue = Low16(Elapsed(mouse.time, FLastMouseTime));
    AppendMouseStep(movement);
    OnRecordMouseMacroKey(movement.nKeyType, movement.MouseButton, movement.nKeyState, movement.X,
                          movement.Y, time, std::to_string(movement.TimeValue), kDelayStateText,
                          FMouseMacroKeyList);
    FLastMouseTime = mouse.time;

    if (mouse.button == TMouseButtons::BUTTON_NONE) return;
    TMOUSEMACROKEY press;
    press.nKeyType = TMOUSEMACROKEY::kButton;
    press.nKeyState = mouse.state;
    press.MouseButton = mouse.button;
    press.X = movement.X;
    press.Y = movement.Y;
    AppendMouseStep(press);
    OnRecordMouseMacroKey(press.nKeyType, press.MouseButton, press.nKeyState, press.X, press.Y,
                          time, GetMouseButtonDescription(press.MouseButton),
                          StateText(press.nKeyState), FMouseMacroKeyList);
}

}  // namespace zor
