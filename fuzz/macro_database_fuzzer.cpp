// The macro database file made of arbitrary bytes, and the same bytes read as the macro records
// a profile carries (its macro list and the macro copies in its button entries). An input shorter
// than a database image fills its start, the rest zero, so that small inputs reach the sets; the
// empty input stays an empty (ignored) file.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz/fuzz_temp_dir.h"
#include "macro/default_macro_set.h"
#include "macro/tui_macro_class.h"
#include "macro/tui_macro_set_class.h"
#include "profile/profile_records.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

void RequireWithinLimits(const zor::TuiMacroSetClass& sets) {
    Require(sets.MacroSetCount() <= zor::kMaxMacroSets);
    for (const zor::TuiMacroListOfMacroSet& set : sets.MacroSetList()) {
        Require(set.MacroArrayCount <= zor::kMacrosPerSet);
    }
    Require(sets.CurrentMacroKeyInfoList().size() <= zor::kMacrosPerSet);
}

void RequireSameSets(const zor::TuiMacroSetClass& a, const zor::TuiMacroSetClass& b) {
    Require(a.MacroSetCount() == b.MacroSetCount());
    const auto& x = a.MacroSetList();
    const auto& y = b.MacroSetList();
    Require(x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof x[0]) == 0);
}

void ExerciseEditor(zor::TuiMacroClass& list) {
    Require(list.MacroListCount() <= zor::kMaxMacrosInList);
    for (int m = 0; m < list.MacroListCount(); ++m) {
        list.SetMacroListIndex(m);
        zor::TuiActionsClass* editor = list.CurrentMacroAction();
        if (editor == nullptr) continue;
        editor->CheckErrors();
        editor->RemoveErrors();
        (void)editor->TotalDelay();
        const bool cut = editor->CutAction(0);
        const bool pasted = editor->PasteAction(editor->MacroListCount() - 1);
        Require(editor->MacroListCount() <= zor::kMaxMacroSteps);
        // An edit lands in the list the editor belongs to.
        const zor::TMACROKEYINFO edited = editor->GetMacroKeyInfo();
        if (cut || pasted) {
            Require(std::memcmp(&list.MacroKeyInfoList()[static_cast<std::size_t>(m)], &edited,
                                sizeof edited) == 0);
        }
    }
}

void WriteDatabase(const std::string& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (size > 0 && size < sizeof(zor::TuiMacroSetDb)) {
        std::filesystem::resize_file(file, sizeof(zor::TuiMacroSetDb));
    }
}

void FuzzDatabase(const std::uint8_t* data, std::size_t size) {
    // Loading replaces everything a set list holds, so one reader serves every input and keeps
    // its list's memory.
    static zor::TuiMacroSetClass reread;
    const std::string file = (zor::fuzz::ScratchDir() / "MacroSet.MSDB").string();
    WriteDatabase(file, data, size);
    zor::TuiMacroSetClass sets;
    zor::OpenDefaultMacroSet(sets, file);
    RequireWithinLimits(sets);
    sets.SaveMacroSetDB();
    reread.LoadMacrosetDB(file);
    RequireSameSets(sets, reread);

    // The open set and one the input picks: every set runs the same editor code, and editing
    // all of them made a full database ten times dearer than the rest of the input.
    const int picked =
        size == 0 || sets.MacroSetCount() == 0 ? -1 : data[size - 1] % sets.MacroSetCount();
    for (const int s : {sets.CurrentMacroSetIndex(), picked}) {
        if (s < 0) continue;
        sets.SwitchToMacroSet(s);
        ExerciseEditor(sets.CurrentMacroClass());
        sets.SaveBackCurrentMacroClassDataToCurrentMacroList();
        RequireWithinLimits(sets);
    }
    sets.SaveMacroSetDB();
}

void FuzzProfileMacros(const std::uint8_t* data, std::size_t size) {
    static const auto profile = std::make_unique<zor::TMouseProfileInfo>();
    std::memset(profile.get(), 0, sizeof(zor::TMouseProfileInfo));
    if (size > 0) std::memcpy(profile.get(), data, std::min(size, sizeof(zor::TMouseProfileInfo)));
    zor::TuiMacroClass list;
    list.CtlCreate(profile->MacroKeyInfoList);
    ExerciseEditor(list);
    for (const zor::TBUTTONFUNCINFO& entry : profile->ConfigInfo.ButtonFuncInfo) {
        zor::TuiActionsClass editor(entry.MacroKeyInfo, nullptr, 0);
        Require(editor.MacroListCount() <= zor::kMaxMacroSteps);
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
