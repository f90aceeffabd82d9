#pragma once

#include <string>
#include <vector>

namespace zor {

// zorctl button [--profile N] [--apply] BUTTON FUNCTION [DATA...]: the window's button menu,
// saved as the window saves it.
int RunButton(const std::vector<std::string>& args);

}  // namespace zor
