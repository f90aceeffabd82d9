#pragma once

#include <memory>
#include <string>

#include "device/hid_backend.h"
#include "platform/ini_file.h"

namespace zor {

enum class HidBackendKind { Hidraw, Sim };

// $ZOR_HID_BACKEND ("hidraw" or "sim") wins over config.ini [Transport] Backend; hidraw when
// neither names a known backend.
[[nodiscard]] HidBackendKind SelectedHidBackend(const IniFile& config);
// The socket of zorsim for the sim backend.
[[nodiscard]] std::string SimSocketPath(const IniFile& config);
[[nodiscard]] std::unique_ptr<IHidBackend> CreateHidBackend(const IniFile& config);

}  // namespace zor
