/*
 * Finds the mouse by walking the backend's interfaces and trying to open each configuration
 * collection, stopping at the first that opens.
 */
#include "config_app/mouse_status.h"

#include "device/hid_backend_factory.h"
#include "device/hidraw_backend.h"
#include "device/mouse_collection.h"
#include "device/tui_hid_data.h"
#include "device/win_error.h"

namespace zor {

MouseStatus FindMouseStatus(IHidBackend& backend, const IniFile& config,
                            const std::filesystem::path& sysfsRoot) {
    const bool sim = SelectedHidBackend(config) == HidBackendKind::Sim;
    const std::vector<std::string> included = ReadIncludeHidDeviceList(config);
    MouseStatus refused;
    for (const HidInterfaceInfo& info : backend.Enumerate()) {
        if (!IsConfigurationCollection(info, included)) continue;
        std::uint32_t error = kErrorSuccess;
        if (backend.Open(info.path, error)) {
            // A simulated mouse is reported without node or name, since it has neither in sysfs.
            if (sim) return {MouseStatusKind::Virtual, {}, {}};
            const std::string node = HidrawNodeOf(info.path);
            return {MouseStatusKind::Real, node, HidrawDeviceName(sysfsRoot, node)};
        }
        // A mouse this user may open wins over one refused.
        if (error == kErrorAccessDenied && refused.kind == MouseStatusKind::None) {
            refused = {MouseStatusKind::Refused, HidrawNodeOf(info.path), {}};
        }
    }
    return refused;
}

}  // namespace zor
