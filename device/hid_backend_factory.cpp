#include "device/hid_backend_factory.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "device/hidraw_backend.h"
#include "device/sim_backend.h"
#include "device/sim_wire.h"

namespace zor {

namespace {
std::optional<HidBackendKind> Parse(std::string_view name) {
    if (name == "sim") return HidBackendKind::Sim;
    if (name == "hidraw") return HidBackendKind::Hidraw;
    return std::nullopt;
}
}  // namespace

HidBackendChoice ChooseHidBackend(const IniFile& config) {
    HidBackendChoice choice;
    if (const char* env = std::getenv("ZOR_HID_BACKEND")) {
        if (const auto kind = Parse(env)) {
            choice.kind = *kind;
            choice.source = HidBackendSource::Environment;
            return choice;
        }
        choice.ignoredEnvironment = env;
    }
    const std::string configured = config.ReadString("Transport", "Backend", "");
    if (const auto kind = Parse(configured)) {
        choice.kind = *kind;
        choice.source = HidBackendSource::ConfigIni;
    } else {
        choice.ignoredConfig = configured;
    }
    return choice;
}

HidBackendKind SelectedHidBackend(const IniFile& config) {
    return ChooseHidBackend(config).kind;
}

std::string SimSocketPath(const IniFile& config) {
    return simwire::DefaultSocketPath(config.ReadString("Transport", "SimSocket", ""));
}

std::unique_ptr<IHidBackend> CreateHidBackend(const IniFile& config) {
    if (SelectedHidBackend(config) == HidBackendKind::Sim) {
        return std::make_unique<SimBackend>(SimSocketPath(config));
    }
    return std::make_unique<HidrawBackend>();
}

}  // namespace zor
