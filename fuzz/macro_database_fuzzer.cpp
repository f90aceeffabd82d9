// The macro database file made of arbitrary bytes, and the same bytes read as the macro records
// a profile carries (its macro list and the macro copies in its button entries).
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>

#include "macro/default_macro_set.h"
#include "macro/tui_macro_class.h"
#include "macro/tui_macro_set_class.h"
#include "profile/profile_records.h"
#include "tests/support/temp_env.h"

namespace {

void ExerciseEditor(zor::TuiMacroClass& list) {
    for (int m = 0; m < list.MacroListCount(); ++m) {
        list.SetMacroListIndex(m);
        zor::TuiActionsClass* editor = list.CurrentMacroAction();
        if (editor == nullptr) continue;
        editor->CheckErrors();
        editor->RemoveErrors();
        (void)editor->TotalDelay();
        editor->CutAction(0);
        editor->PasteAction(editor->MacroListCount() - 1);
    }
}

void FuzzDatabase(const std::uint8_t* data, std::size_t size) {
    static const zor::test::TempDir dir;
    const std::string file = (dir.Path() / "MacroSet.MSDB").string();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    zor::TuiMacroSetClass sets;
    zor::OpenDefaultMacroSet(sets, file);
    for (int s = 0; s < sets.MacroSetCount(); ++s) {
        sets.SwitchToMacroSet(s);
        ExerciseEditor(sets.CurrentMacroClass());
        sets.SaveBackCurrentMacroClassDataToCurrentMacroList();
    }
    sets.SaveMacroSetDB();
}

void FuzzProfileMacros(const std::uint8_t* data, std::size_t size) {
    auto profile = std::make_unique<zor::TMouseProfileInfo>();
    if (size > 0) std::memcpy(profile.get(), data, std::min(size, sizeof(zor::TMouseProfileInfo)));
    zor::TuiMacroClass list;
    list.CtlCreate(profile->MacroKeyInfoList);
    ExerciseEditor(list);
    for (const zor::TBUTTONFUNCINFO& entry : profile->ConfigInfo.ButtonFuncInfo) {
        zor::TuiActionsClass editor(entry.MacroKeyInfo, nullptr, 0);
        editor.CheckErrors();
        editor.RemoveErrors();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzDatabase(data, size);
    FuzzProfileMacros(data, size);
    return 0;
}
