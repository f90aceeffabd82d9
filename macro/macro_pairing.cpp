// The pairing check of presses and releases and its repair.
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "macro/tui_actions_class.h"

namespace zor {

namespace {

bool TakesPart(const TMACROKEY& step) {
    return step.nKeyType == kStepKey || step.nKeyType == kStepMedia || step.nKeyType == kStepMouse;
}

// Replays the steps: pressed state per 16-bit value, the key values seen, and the errors.
struct PairingReplay {
    std::unique_ptr<std::array<std::uint8_t, 65536>> pressed =
        std::make_unique<std::array<std::uint8_t, 65536>>();
    std::vector<std::uint16_t> seenKeys;
    int errors = 0;

    explicit PairingReplay(const std::vector<TMACROKEY>& steps) {
        for (const TMACROKEY& step : steps) {
            if (!TakesPart(step)) continue;
            const std::uint16_t value = StepValue16(step);
            std::uint8_t& state = (*pressed)[value];
            if (step.nKeyState == kStatePress) {
                if (state == 1) ++errors;
                state = 1;
            } else if (step.nKeyState == kStateRelease) {
                if (state == 0) ++errors;
                state = 0;
            }
            if (step.nKeyType == kStepKey &&
                std::find(seenKeys.begin(), seenKeys.end(), value) == seenKeys.end()) {
                seenKeys.push_back(value);
            }
        }
        for (const std::uint16_t key : seenKeys) errors += (*pressed)[key];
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
    PairingReplay replay(FActionsList);
    for (const std::uint16_t key : replay.seenKeys) {
        if ((*replay.pressed)[key] == 0) continue;
        for (int i = MacroListCount() - 1; i >= 0; --i) {
            const TMACROKEY& step = FActionsList[static_cast<std::size_t>(i)];
            if (TakesPart(step) && StepValue16(step) == key && step.nKeyState == kStatePress) {
                EraseStep(i);
                break;
            }
        }
        (*replay.pressed)[key] = 0;
    }
    FORGMacroKeyInfo.HaveErrors = 0;
    FORGMacroKeyInfo.ErrorCount = 0;
    SaveBack();
}

}  // namespace zor
