// Arbitrary bytes as one input report of the mouse (report ID first). Whatever the monitor
// decodes must be what the bytes say: one set mask bit names its button, a profile switch a
// profile 0..4; and acting on any code stays inside the profile's 19 button entries.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "monitor_app/device_input.h"
#include "profile/function_table.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

const zor::TMouseProfileInfo& EveryButtonMutes() {
    static const auto profile = [] {
        auto p = std::make_unique<zor::TMouseProfileInfo>();
        for (auto& entry : p->ConfigInfo.ButtonFuncInfo) {
            entry.FunctionIndex =
                static_cast<std::uint16_t>(zor::FindFunctionRow(zor::kMenuMicMute));
        }
        return p;
    }();
    return *profile;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> body(data + 1, size - 1);
    const auto decoded = zor::DecodeInputReport(data[0], body);
    if (!decoded) return 0;
    Require(body.size() == zor::kDeviceEventDataSize);
    using Kind = zor::DecodedInput::Kind;
    if (decoded->kind == Kind::DpiLevelChanged) {
        Require(data[0] == zor::kDeviceSwitchReportId && body[0] == zor::kSwitchKindDpiLevel);
        Require(decoded->value == body[1]);
        return 0;
    }
    if (data[0] == zor::kButtonMaskReportId) {
        const std::uint32_t mask =
            body[0] | (body[1] << 8U) | (static_cast<std::uint32_t>(body[2]) << 16U);
        Require(std::popcount(mask) == 1 &&
                decoded->value == static_cast<std::uint32_t>(std::countr_zero(mask)));
    } else {
        Require(body[0] == zor::kSwitchKindProfile && body[1] <= 4);
        Require(decoded->value == zor::kProfileEventFirst + body[1]);
    }
    const zor::DeviceKeyAction action =
        zor::ActionForDeviceKeyEvent(decoded->value, EveryButtonMutes());
    if (action.kind == zor::DeviceKeyAction::Kind::SwitchProfile) {
        Require(action.profile >= 0 && action.profile < zor::kProfileCount);
    } else {
        Require(action.kind == (decoded->value < 19 ? zor::DeviceKeyAction::Kind::ToggleMicrophone
                                                    : zor::DeviceKeyAction::Kind::None));
    }
    return 0;
}
