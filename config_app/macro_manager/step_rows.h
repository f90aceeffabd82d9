#pragma once

#include <QString>
#include <optional>

#include "profile/macro_records.h"

namespace zor {

// The kinds of rows the step list shows, each with its flag picture.
enum class StepRowKind { kDelay, kKeyPress, kKeyRelease, kMousePress, kMouseRelease };

struct StepRow {
    StepRowKind kind;
    QString text;
};

// The row of one step; none for step types the list does not show.
[[nodiscard]] std::optional<StepRow> RowOfStep(const TMACROKEY& step);
// The row of a key the recorder reports while it records.
[[nodiscard]] StepRow KeyRow(int vk, int extended, bool pressed);
[[nodiscard]] StepRow DelayRow(std::uint32_t ms);
// The flag picture's name in the "controls" group.
[[nodiscard]] QString FlagPictureOf(StepRowKind kind);

}  // namespace zor
