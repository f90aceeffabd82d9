#include "macro/default_macro_set.h"

#include "profile/tdm.h"

namespace zor {

void OpenDefaultMacroSet(TuiMacroSetClass& sets, const std::string& databaseFile) {
    sets.LoadMacrosetDB(databaseFile);
    if (!sets.MacroSetExist(kDefaultMacroSetName)) {
        sets.CreateNewMacroSet(kDefaultMacroSetName);
        sets.CreateNewMacro(u"Macro1");
        sets.CreateNewMacro(u"Macro2");
        sets.SaveMacroSetDB();
    }
    sets.SwitchToMacroSet(kDefaultMacroSetName);
}

void OpenDefaultMacroSet(TuiMacroSetClass& sets, const TDM& dm) {
    OpenDefaultMacroSet(sets, dm.GetPersonalDocumentMacroDatabasePath());
}

}  // namespace zor
