#pragma once

#include <memory>
#include <string>

#include "device/hid_backend.h"
#include "platform/ini_file.h"

namespace zor {

enum class HidBackendKind { Hidraw, Sim };

// Where the choice of backend came from, for telling the user.
enum class HidBackendSource { Environment, ConfigIni, Default };
struct HidBackendChoice {
    HidBackendKind kind = HidBackendKind::Hidraw;
    HidBackendSource source = HidBackendSource::Default;
    std::string ignoredEnvironment;  // a $ZOR_HID_BACKEND that names no backend
    std::string ignoredConfig;       // the same for config.ini
};

// $ZOR_HID_BACKEND ("hidraw" or "sim") wins over config.ini [Transport] Backend; hidraw when
// neither names a known backend.
[[nodiscard]] HidBackendChoice ChooseHidBackend(const IniFile& config);
[[nodiscard]] HidBackendKind SelectedHidBackend(const IniFile& config);
// The socket of zorsim for the sim backend.
[[nodiscard]] std::string SimSocketPath(const IniFile& config);
[[nodiscard]] std::unique_ptr<IHidBackend> CreateHidBackend(const IniFile& config);

}  // namespace zor
