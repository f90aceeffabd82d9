#pragma once

#include <string>

#include "macro/tui_macro_set_class.h"

namespace zor {

class TDM;

inline constexpr char16_t kDefaultMacroSetName[] = u"DefaultMacroSet";

// Loads the database and makes "DefaultMacroSet" current, creating it with the empty macros
// "Macro1" and "Macro2" (and saving, unless `save` is false) when it is missing. File faults
// throw std::system_error.
void OpenDefaultMacroSet(TuiMacroSetClass& sets, const std::string& databaseFile, bool save = true);
// The same at the database path of the profile manager (its folders are created on the way).
// A manager that only reads the store (StoreUse::ReadOnly) makes and saves nothing.
void OpenDefaultMacroSet(TuiMacroSetClass& sets, const TDM& dm);

}  // namespace zor
