#include "macro/macro_recording.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "macro/macro_steps.h"

namespace zor {

namespace {
// Number boxes hand over doubles; a step holds 16 bits.
std::uint16_t TruncateTo16(double value) {
    if (!(value > 0)) return 0;
    return static_cast<std::uint16_t>(std::min(std::trunc(value), 65535.0));
}
}  // namespace

TMACROKEYINFO BuildMacroFromRecording(const TMACROKEYINFO& current,
                                      const std::vector<TMACROKEYHOOK>& recording,
                                      const RecordingOptions& options) {
    TMACROKEYINFO macro = current;
    macro.nLoopCount = options.loop && options.loopValue > 0 ? TruncateTo16(options.loopValue) : 0;
    std::fill(std::begin(macro.MacroList), std::end(macro.MacroList), TMACROKEY{});

    int written = 0;
    std::optional<TMACROKEY> previousKey;
    for (const TMACROKEYHOOK& item : recording) {
        if (written >= kMaxRecordedSteps) break;
        if (item.nKeyType == TMACROKEYHOOK::kDelay) {
            if (!options.autoDelay) continue;
            std::uint16_t ms =
                options.customDelay ? TruncateTo16(options.customDelayMs) : item.nKeyValue;
            ms = std::max<std::uint16_t>(ms, 1);
            macro.MacroList[written++] = MakeDelayStep(ms);
        } else if (item.nKeyType == TMACROKEYHOOK::kKey) {
            const TMACROKEY step =
                MakeKeyStep(item.nKeyState, static_cast<std::uint8_t>(item.nKeyValue),
                            static_cast<std::uint8_t>(item.nKeyValueExtended));
            if (previousKey && previousKey->nKeyState == step.nKeyState &&
                StepValue16(*previousKey) == StepValue16(step)) {
                continue;
            }
            macro.MacroList[written++] = step;
            previousKey = step;
        }
    }
    macro.MacroListCount = written;
    macro.nAutoAddDelay = options.autoDelay ? 1 : 0;
    return macro;
}

}  // namespace zor
