#include "macro/default_macro_set.h"

#include "profile/tdm.h"

namespace zor {

void OpenDefaultMacroSet(TuiMacroSetClass& sets, const std::string& databaseFile, bool save) {
    sets.LoadMacrosetDB(databaseFile, save);
    if (!sets.MacroSetExist(kDefaultMacroSetName)) {
        sets.CreateNewMacroSet(kDefaultMacroSetName);
        sets.CreateNewMacro(u"Macro1");
        sets.CreateNewMacro(u"Macro2");
        if (save) sets.SaveMacroSetDB();
    }
    sets.SwitchToMacroSet(kDefaultMacroSetName);
}

void OpenDefaultMacroSet(TuiMacroSetClass& sets, const TDM& dm) {
    if (dm.Use() == StoreUse::ReadOnly) {
        OpenDefaultMacroSet(sets, dm.MacroDatabaseFileAsItIs(), false);
        return;
    }
    OpenDefaultMacroSet(sets, dm.GetPersonalDocumentMacroDatabasePath());
}

}  // namespace zor
