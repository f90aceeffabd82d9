#pragma once

#include <string>
#include <vector>

namespace zor {

// zorctl apply [--all] [--restore-defaults]: exit 0 written, 2 no mouse, 3 not fully written.
int RunApply(const std::vector<std::string>& args);
// zorctl select-profile N (0..4): exit 0 written, 2 bad argument, 3 the mouse was not reached.
int RunSelectProfile(const std::vector<std::string>& args);

// zorctl record-keys: prints each key pressed on the X11 desktop until Escape.
int RunRecordKeys(const std::vector<std::string>& args);

}  // namespace zor
