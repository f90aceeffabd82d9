#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/setting_edits.h"
#include "hook/macro_key_hook.h"
#include "macro/tui_macro_set_class.h"

namespace zor {

// `zorctl macro SUBCOMMAND NAME ...` on the current macro set, by the macro manager's rules:
//   create NAME | rename NAME NEW | delete NAME | show NAME
//   add-delay NAME MS | add-key NAME KEY | add-mouse NAME left|right|middle
//   loop NAME 0..255 | auto-delay NAME on|off
// The edits stay in `sets`; `changed` says whether the database is to be saved.
struct MacroEditResult {
    std::string shown;      // what the command prints
    std::string shownJson;  // show: the macro as one JSON object
    bool changed = false;
};
[[nodiscard]] std::optional<EditError> EditMacros(TuiMacroSetClass& sets,
                                                  const std::vector<std::string>& words,
                                                  MacroEditResult& result);

// `zorctl macro record NAME`: the keys recorded until Escape replace the macro's steps, as the
// manager's recorder replaces them with the macro's own loop and automatic delay. The Escape
// that ended the recording is no step.
[[nodiscard]] std::optional<EditError> StoreRecording(TuiMacroSetClass& sets,
                                                      const std::string& name,
                                                      std::vector<TMACROKEYHOOK> recording,
                                                      MacroEditResult& result);

// The subcommands of `zorctl macro`, "list" first.
[[nodiscard]] const std::vector<std::string>& MacroCommandWords();

// The steps of a macro, one a line, as the manager's step list shows them.
[[nodiscard]] std::string DescribeMacro(const TMACROKEYINFO& macro);
[[nodiscard]] std::string DescribeMacroJson(const TMACROKEYINFO& macro);

}  // namespace zor
