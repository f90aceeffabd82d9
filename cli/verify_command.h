#pragma once

#include <string>
#include <vector>

#include "cli/device_commands.h"

namespace zor {

// zorctl verify [--json]: reads the five profiles, the active profile and the macros buttons use
// back from the mouse and names each part that differs from the store. Nothing is written.
// Exit 0 equal, kExitDiffers, 2 no mouse or a bad option, 3 a read failed, kExitAccessDenied.
int RunVerify(const std::vector<std::string>& args,
              const HidBackendMaker& makeBackend = CreateHidBackend);

}  // namespace zor
