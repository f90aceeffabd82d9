#pragma once

#include <string>
#include <vector>

namespace zor {

// zorctl's commands as the completion offers them.
[[nodiscard]] const std::vector<std::string>& CommandWords();

// zorctl complete commands|functions|keys|macro-commands: one shell word a line, for the bash
// completion, so that the lists live in zorctl only.
int RunComplete(const std::vector<std::string>& args);

}  // namespace zor
