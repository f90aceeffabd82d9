#include "macro/click_steps.h"

#include <vector>

#include "macro/macro_steps.h"

namespace zor {

bool InsertClick(TuiActionsClass& actions, const TMACROKEY& press, const TMACROKEY& release,
                 bool autoDelay, int after) {
    std::vector<TMACROKEY> steps{press};
    if (autoDelay) steps.push_back(MakeDelayStep(kMouseActionDelayMs));
    steps.push_back(release);
    if (actions.MacroListCount() + static_cast<int>(steps.size()) >= kMouseActionStepLimit) {
        return false;
    }
    for (const TMACROKEY& step : steps) {
        if (!actions.InsertActionAfter(step, after)) break;
        after = actions.ActionIndex();  // the step just inserted
    }
    return true;
}

}  // namespace zor
