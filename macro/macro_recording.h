#pragma once

#include <vector>

#include "hook/macro_key_hook.h"
#include "profile/macro_records.h"

namespace zor {

// How a finished recording is turned into steps.
struct RecordingOptions {
    bool autoDelay = true;     // keep the recorded delays
    bool customDelay = false;  // replace every delay by customDelayMs
    double customDelayMs = 0;
    bool loop = false;
    double loopValue = 0;
};

// A recording yields at most this many steps; later items are ignored.
inline constexpr int kMaxRecordedSteps = kMaxMouseMacroSteps;

// Turns the recorder's list into the steps of `current` (name and flags kept).
[[nodiscard]] TMACROKEYINFO BuildMacroFromRecording(const TMACROKEYINFO& current,
                                                    const std::vector<TMACROKEYHOOK>& recording,
                                                    const RecordingOptions& options);

}  // namespace zor
