/*
 * Gives each profile its own set of macros of the greatest length and marks it changed, so that
 * the next apply has everything to write.
 */
#include "bench/full_apply_load.h"

#include <memory>
#include <string>

#include "macro/macro_steps.h"
#include "profile/function_table.h"

namespace zor::bench {

void PrepareFullApply(TDM& dm, TuiMacroSetClass& sets) {
    auto& macros = sets.CurrentMacroClass();
    const int wanted = kProfileCount * kMacrosPerProfile;
    // Only missing macros are made, so a repeated call adds none. With five profiles and an empty
    // list the 25 names run from BenchA to BenchY.
    for (int m = macros.MacroListCount(); m < wanted; ++m) {
        (void)sets.CreateNewMacro(u"Bench" + std::u16string(1, static_cast<char16_t>(u'A' + m)));
    }
    for (int m = 0; m < wanted; ++m) {
        macros.SetMacroListIndex(m);
        TMACROKEYINFO macro = *macros.GetCurrentMacroKeyItem();
        for (int s = 0; s < kStepsPerMacro; ++s) {
            // Steps repeat in threes: key with 1, delay, key with 0. Step 58, the last, is a
            // delay.
            macro.MacroList[s] =
                s % 3 == 1 ? MakeDelayStep(25) : MakeKeyStep(s % 3 == 0 ? 1 : 0, 0x41, 0);
        }
        macro.MacroListCount = kStepsPerMacro;
        macros.CurrentMacroAction()->SetMacroKeyInfo(macro);
    }
    sets.SaveBackCurrentMacroClassDataToCurrentMacroList();
    auto info = std::make_unique<TMouseProfileInfo>();
    for (int p = 0; p < kProfileCount; ++p) {
        (void)dm.ReadProfileInfo(*info, p);
        for (int k = 0; k < kMacrosPerProfile; ++k) {
            TBUTTONFUNCINFO& e = info->ConfigInfo.ButtonFuncInfo[6 + k];
            e.FunctionCategory = kCatMacro;
            e.FunctionType = kFnMacro;
            // Profile 1's slot k = 2 takes macro 1 * 5 + 2 = 7, so no macro is shared.
            e.MacroKeyInfo =
                macros.MacroKeyInfoList()[static_cast<std::size_t>(p * kMacrosPerProfile + k)];
        }
        (void)dm.SaveBackToProfileInfo(*info, p);
        dm.SetProfileChanged(p, true);
    }
    (void)dm.ReadCurrentProfileInfo();
}

}  // namespace zor::bench
