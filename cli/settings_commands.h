#pragma once

#include <string>
#include <vector>

namespace zor {

// zorctl set [--profile N] [--apply] SETTING VALUE...: one edit saved as the window saves it.
int RunSet(const std::vector<std::string>& args);
// zorctl export [--profile N] FILE: the window's SAVE AS of a profile.
int RunExport(const std::vector<std::string>& args);
// zorctl import [--profile N] [--apply] FILE: the window's LOAD FILE into a profile.
int RunImport(const std::vector<std::string>& args);

}  // namespace zor
