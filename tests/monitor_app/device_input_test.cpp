#include "monitor_app/device_input.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "profile/function_table.h"

namespace zor {
namespace {

using Kind = DecodedInput::Kind;

struct ReportCase {
    const char* name;
    std::uint8_t reportId;
    std::vector<std::uint8_t> data;
    std::optional<DecodedInput> expected;
};

TEST(DecodeInputReport, ReportsSevenAndEight) {
    const ReportCase cases[] = {
        {"first button", 7, {1, 0, 0, 0, 0, 0, 0}, DecodedInput{Kind::DeviceKeyEvent, 0}},
        {"button 8", 7, {0, 1, 0, 0, 0, 0, 0}, DecodedInput{Kind::DeviceKeyEvent, 8}},
        {"button 17", 7, {0, 0, 2, 0, 0, 0, 0}, DecodedInput{Kind::DeviceKeyEvent, 17}},
        {"last row", 7, {0, 0, 0x80, 0, 0, 0, 0}, DecodedInput{Kind::DeviceKeyEvent, 23}},
        {"trailing bytes unexamined",
         7,
         {0, 1, 0, 9, 9, 9, 9},
         DecodedInput{Kind::DeviceKeyEvent, 8}},
        {"two bits", 7, {3, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"bits in two bytes", 7, {1, 1, 0, 0, 0, 0, 0}, std::nullopt},
        {"no bit", 7, {0, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"eight data bytes", 7, {0, 1, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"six data bytes", 7, {0, 1, 0, 0, 0, 0}, std::nullopt},
        {"profile 0", 8, {1, 0, 0, 0, 0, 0, 0}, DecodedInput{Kind::DeviceKeyEvent, 21}},
        {"profile 4", 8, {1, 4, 0, 0, 0, 0, 0}, DecodedInput{Kind::DeviceKeyEvent, 25}},
        {"profile 5", 8, {1, 5, 0, 0, 0, 0, 0}, std::nullopt},
        {"dpi level 3", 8, {2, 3, 0, 0, 0, 0, 0}, DecodedInput{Kind::DpiLevelChanged, 3}},
        {"dpi level as reported",
         8,
         {2, 200, 0, 0, 0, 0, 0},
         DecodedInput{Kind::DpiLevelChanged, 200}},
        {"unknown kind", 8, {3, 1, 0, 0, 0, 0, 0}, std::nullopt},
        {"kind 0", 8, {0, 1, 0, 0, 0, 0, 0}, std::nullopt},
        {"report 8 too long", 8, {1, 1, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"other report id", 9, {1, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"empty", 7, {}, std::nullopt},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeInputReport(c.reportId, c.data), c.expected);
    }
}

TEST(ActionForDeviceKeyEvent, CodesAgainstTheCurrentProfile) {
    const auto profile = std::make_unique<TMouseProfileInfo>();
    const auto micMute = static_cast<std::uint16_t>(FindFunctionRow(kMenuMicMute));
    ASSERT_EQ(micMute, 28);
    profile->ConfigInfo.ButtonFuncInfo[8].FunctionIndex = micMute;
    profile->ConfigInfo.ButtonFuncInfo[18].FunctionIndex = micMute;
    profile->ConfigInfo.ButtonFuncInfo[0].FunctionIndex = 1;

    using A = DeviceKeyAction::Kind;
    const std::pair<std::uintptr_t, DeviceKeyAction> cases[] = {
        {8, {A::ToggleMicrophone, 0}},
        {18, {A::ToggleMicrophone, 0}},
        {0, {A::None, 0}},  // the mask matched, but the button does something else
        {17, {A::None, 0}},
        {19, {A::None, 0}},
        {20, {A::None, 0}},
        {21, {A::SwitchProfile, 0}},  // also mask row 21: both origins switch the profile
        {25, {A::SwitchProfile, 4}},
        {26, {A::None, 0}},
        {static_cast<std::uintptr_t>(-1), {A::None, 0}},
    };
    for (const auto& [code, expected] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ActionForDeviceKeyEvent(code, *profile), expected);
    }
}

}  // namespace
}  // namespace zor
