/*
 * Turns macro steps, and keys reported live by the recorder, into the text and flag picture of a
 * list row. RowOfStep picks the row by step type and shares KeyRow and DelayRow with the live
 * path, so recorded and stored steps look alike.
 */
#include "config_app/macro_manager/step_rows.h"

#include "hook/key_table.h"
#include "ui/translation.h"

namespace zor {

StepRow KeyRow(int vk, int extended, bool pressed) {
    return {pressed ? StepRowKind::kKeyPress : StepRowKind::kKeyRelease,
            QLatin1Char(' ') + QString::fromStdString(GetKeyDescription(vk, extended))};
}

StepRow DelayRow(std::uint32_t ms) {
    return {StepRowKind::kDelay, QString::number(ms)};
}

std::optional<StepRow> RowOfStep(const TMACROKEY& step) {
    // Any state other than kStatePress gives a release row; delay steps ignore it.
    const bool pressed = step.nKeyState == kStatePress;
    switch (step.nKeyType) {
        case kStepDelay:
            return DelayRow(StepValue16(step));
        case kStepKey:
            return KeyRow(step.Value.Key.nKeyValue, step.Value.Key.nKeyExtended, pressed);
        case kStepMouse: {
            const QString name =
                QString::fromStdString(GetKeyDescription(step.Value.Mouse.MouseKeyValue, 0));
            // The mouse button's name goes through Translate, whereas KeyRow shows key names as
            // the key table gives them.
            return StepRow{pressed ? StepRowKind::kMousePress : StepRowKind::kMouseRelease,
                           QLatin1Char(' ') + Translate(name)};
        }
        default:
            return std::nullopt;
    }
}

QString FlagPictureOf(StepRowKind kind) {
    switch (kind) {
        case StepRowKind::kDelay:
            return QStringLiteral("macro-action-item-flag-delay.png");
        case StepRowKind::kKeyPress:
            return QStringLiteral("macro-action-item-flag-down.png");
        case StepRowKind::kKeyRelease:
            return QStringLiteral("macro-action-item-flag-up.png");
        case StepRowKind::kMousePress:
            return QStringLiteral("macro-action-item-mouse-flag-down.png");
        case StepRowKind::kMouseRelease:
            return QStringLiteral("macro-action-item-mouse-flag-up.png");
    }
    // Reached only by a value outside the enum; the result is a null string.
    return {};
}

}  // namespace zor
