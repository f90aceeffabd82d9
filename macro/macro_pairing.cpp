// The pairing check of presses and releases and its repair.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "macro/tui_actions_class.h"

namespace zor {

namespace {

bool TakesPart(const TMACROKEY& step) {
    return step.nKeyType == kStepKey || step.nKeyType == kStepMedia || step.nKeyType == kStepMouse;
}

// The values held down, kept sorted; a macro names at most one value per step.
class PressedValues {
public:
    [[nodiscard]] bool Contains(std::uint16_t value) const {
        return std::binary_search(values_.begin(), values_.end(), value);
    }
    // False when it was already pressed.
    bool Press(std::uint16_t value) {
        const auto at = std::lower_bound(values_.begin(), values_.end(), value);
        if (at != values_.end() && *at == value) return false;
        values_.insert(at, value);
        return true;
    }
    // False when it was not pressed.
    bool Release(std::uint16_t value) {
        const auto at = std::lower_bound(values_.begin(), values_.end(), value);
        if (at == values_.end() || *at != value) return false;
        values_.erase(at);
        return true;
    }

private:
    std::vector<std::uint16_t> values_;
};

// Replays the steps: pressed state per 16-bit value, the key values seen, and the errors.
struct PairingReplay {
    PressedValues pressed;
    std::vector<std::uint16_t> seenKeys;
    int errors = 0;

    explicit PairingReplay(const std::vector<TMACROKEY>& steps) {
        for (const TMACROKEY& step : steps) {
            if (!TakesPart(step)) continue;
            const std::uint16_t value = StepValue16(step);
            if (step.nKeyState == kStatePress) {
                if (!pressed.Press(value)) ++errors;
            } else if (step.nKeyState == kStateRelease) {
                if (!pressed.Release(value)) ++errors;
            }
            if (step.nKeyType == kStepKey &&
                std::find(seenKeys.begin(), seenKeys.end(), value) == seenKeys.end()) {
                seenKeys.push_back(value);
            }
        }
        for (const std::uint16_t key : seenKeys) errors += pressed.Contains(key) ? 1 : 0;
    }
};

}  // namespace

void TuiActionsClass::CheckErrors() {
    const PairingReplay replay(FActionsList);
    FORGMacroKeyInfo.HaveErrors = replay.errors > 0 ? 1 : 0;
    FORGMacroKeyInfo.ErrorCount = replay.errors;
    SaveBack();
}

void TuiActionsClass::RemoveErrors() {
    const PairingReplay replay(FActionsList);
    for (const std::uint16_t key : replay.seenKeys) {
        if (!replay.pressed.Contains(key)) continue;
        for (int i = MacroListCount() - 1; i >= 0; --i) {
            const TMACROKEY& step = FActionsList[static_cast<std::size_t>(i)];
            if (TakesPart(step) && StepValue16(step) == key && step.nKeyState == kStatePress) {
                EraseStep(i);
                break;
            }
        }
    }
    FORGMacroKeyInfo.HaveErrors = 0;
    FORGMacroKeyInfo.ErrorCount = 0;
    SaveBack();
}

}  // namespace zor
