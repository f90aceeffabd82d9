#pragma once

#include <string>
#include <vector>

namespace zor {

// zorctl macro [--apply] SUBCOMMAND ...: the macro manager's edits of the current macro set,
// saved as its OK saves them; the buttons that name an edited macro take it over.
int RunMacro(const std::vector<std::string>& args);

}  // namespace zor
