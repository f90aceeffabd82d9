#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/hid_backend_factory.h"

namespace zor {

// Makes the transport from config.ini; tests pass their own.
using HidBackendMaker = std::function<std::unique_ptr<IHidBackend>(const IniFile& config)>;

// zorctl apply [--all] [--restore-defaults]: exit 0 written, 2 no mouse, 3 not fully written,
// kExitAccessDenied when the mouse is there but this user may not open it.
int RunApply(const std::vector<std::string>& args);
// What apply does after its options: the stored profiles, those in `changed` and the current one,
// written into the mouse; same exit codes.
int ApplyProfiles(bool restoreDefaults, const std::vector<int>& changed,
                  const HidBackendMaker& makeBackend = CreateHidBackend);
// Writes the stored DPI levels and current level of `profile` into the mouse at once, as the
// window's level radio does, and tells a running monitor: exit 0 written, 3 not reached.
int WriteDpiLevelNow(int profile);
// zorctl select-profile N (0..4): exit 0 written, 2 bad argument, 3 the mouse was not reached,
// kExitAccessDenied.
int RunSelectProfile(const std::vector<std::string>& args,
                     const HidBackendMaker& makeBackend = CreateHidBackend);

// zorctl record-keys: prints each key pressed on the X11 desktop until Escape.
int RunRecordKeys(const std::vector<std::string>& args);

}  // namespace zor
