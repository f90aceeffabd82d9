#include "device/device_encoders.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "macro/macro_steps.h"
#include "profile/function_table.h"

namespace zor {
namespace {

using Bytes = std::vector<std::uint8_t>;

template <std::size_t N>
Bytes ToBytes(const std::array<std::uint8_t, N>& a) {
    return {a.begin(), a.end()};
}

std::unique_ptr<TMouseProfileInfo> NewProfile() {
    return std::make_unique<TMouseProfileInfo>();
}

// The Part's slot table, typed independently of the code's.
constexpr int kEntryOfSlot[kDeviceButtonSlots] = {0, 1,  2,  6,  7,  8,  3,  5,  4, 18,
                                                  9, 10, 11, 12, 13, 14, 15, 16, 17};

TEST(DeviceButtonOrder, TheThirteenExchangesGiveTheSlotTable) {
    auto profile = NewProfile();
    for (int i = 0; i < kButtonEntryCount; ++i) {
        profile->ConfigInfo.ButtonFuncInfo[i].MenuItemId = 100 + i;
        profile->ConfigInfo.ButtonFuncInfo[i].MicMuteMask[0] = static_cast<std::uint8_t>(i);
    }
    ApplyDeviceButtonOrder(*profile);
    for (int s = 0; s < kDeviceButtonSlots; ++s) {
        const TBUTTONFUNCINFO& entry = profile->ConfigInfo.ButtonFuncInfo[s];
        EXPECT_EQ(entry.MenuItemId, 100 + kEntryOfSlot[s]) << "slot " << s;
        EXPECT_EQ(entry.MicMuteMask[0], kEntryOfSlot[s]) << "mask travels with its entry";
        EXPECT_EQ(DeviceButtonOrder[static_cast<std::size_t>(s)], kEntryOfSlot[s]);
    }
}

TEST(DeviceButtonOrder, SwapRejectsEntriesOutsideTheProfile) {
    auto profile = NewProfile();
    profile->ConfigInfo.ButtonFuncInfo[0].FunctionType = kFnMacro;
    profile->ConfigInfo.ButtonFuncInfo[18].FunctionType = kFnFireKey;
    SwapButtonEntries(*profile, 0, 18);
    EXPECT_EQ(profile->ConfigInfo.ButtonFuncInfo[0].FunctionType, kFnFireKey);
    EXPECT_EQ(profile->ConfigInfo.ButtonFuncInfo[18].FunctionType, kFnMacro);
    for (const auto& [i, j] : std::vector<std::pair<int, int>>{{-1, 0}, {0, 19}, {INT_MIN, 3}})
        EXPECT_THROW(SwapButtonEntries(*profile, i, j), DeviceRangeError) << i << "," << j;
}

struct GroupCase {
    std::string name;
    std::function<void(TBUTTONFUNCINFO&)> setup;
    std::array<std::uint8_t, 4> group;
};

TEST(EncodeButtonBlock, EachFunctionCodeTakesItsParameters) {
    const GroupCase cases[] = {
        {"left click ignores stray data",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionType = kFnLeftClick;
             e.MediaKeyLow = 0x55;
             e.MicMuteMask[0] = 0x66;
             e.FireKeyInfo.nLoopCount = 3;
         },
         {0x01, 0, 0, 0}},
        {"profile switch",
         [](TBUTTONFUNCINFO& e) { e.FunctionType = kFnProfileSwitch; },
         {0x0D, 0, 0, 0}},
        {"consumer key, low bytes of the usage words",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionType = kFnConsumerKey;
             e.MediaKeyLow = 0x01CD;
             e.MediaKeyHigh = 0x0302;
         },
         {0x0E, 0, 0xCD, 0x02}},
        {"consumer usage 0 disables",
         [](TBUTTONFUNCINFO& e) { e.FunctionType = kFnConsumerKey; },
         {0x0E, 0, 0, 0}},
        {"combination: HID modifier and two keys",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionType = kFnKeyCombo;
             e.ComboKeyInfo.nModifier = 2 | 8;  // Ctrl + Win
             e.ComboKeyInfo.nKeyValue1 = 'A';
             e.ComboKeyInfo.nKeyValue2 = 'Z';
         },
         {0x0F, 0x09, 0x04, 0x1D}},
        {"single key in byte 3",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionType = kFnSingleKey;
             e.SingleKeyInfo.nKeyValue1 = 'B';
         },
         {0x10, 0, 0x05, 0}},
        {"single key with the extended selector",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionType = kFnSingleKey;
             e.SingleKeyInfo.nKeyValue1 = 0x2D;  // Insert, not keypad 0
             e.SingleKeyInfo.nKey1Extended = 1;
         },
         {0x10, 0, 0x49, 0}},
        {"macro: index and byte length with the loop step",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionType = kFnMacro;
             e.MacroKeyInfo.nMacroIndex = 0x0107;
             e.MacroKeyInfo.MacroListCount = 4;
             e.MacroKeyInfo.nLoopCount = 2;
         },
         {0x11, 0x07, 15, 0}},
        {"macro length above one byte",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionType = kFnMacro;
             e.MacroKeyInfo.nMacroIndex = 29;
             e.MacroKeyInfo.MacroListCount = 100;
         },
         {0x11, 29, 0x2C, 0x01}},
        {"fire key",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionType = kFnFireKey;
             e.FireKeyInfo.nLoopCount = 0x0103;
             e.FireKeyInfo.DelyValue = 0x1234;
         },
         {0x12, 0x03, 0x34, 0x12}},
        {"microphone mute sends two mask bytes",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionType = kFnMicMute;
             e.MicMuteMask[1] = 0x02;
             e.MicMuteMask[2] = 0x07;
         },
         {0x13, 0x00, 0x02, 0}},
        {"code 11 carries the reserved word's low byte",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionType = 11;
             const std::uint32_t word = 0xCDEF01AB;
             std::memcpy(reinterpret_cast<std::uint8_t*>(&e) + 1232, &word, sizeof word);
         },
         {0x0B, 0xAB, 0, 0}},
        {"code 12 likewise",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionType = 12;
             const std::uint32_t word = 0x00000042;
             std::memcpy(reinterpret_cast<std::uint8_t*>(&e) + 1232, &word, sizeof word);
         },
         {0x0C, 0x42, 0, 0}},
        {"unknown code, parameters zero",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionType = 7;
             e.MediaKeyLow = 0x55;
         },
         {0x07, 0, 0, 0}},
        {"code byte is the low byte; parameters follow the whole code",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionType = 0x100 + kFnMicMute;
             e.MicMuteMask[0] = 0x01;
         },
         {0x13, 0, 0, 0}},
    };
    for (const GroupCase& c : cases) {
        auto profile = NewProfile();
        profile->ConfigInfo.ButtonCount = kDeviceButtonSlots;
        c.setup(profile->ConfigInfo.ButtonFuncInfo[7]);
        const ButtonBlock block = EncodeButtonBlock(*profile);
        Bytes expected(kButtonBlockSize, 0);
        expected[0] = 19;
        std::copy(c.group.begin(), c.group.end(), expected.begin() + 1 + 4 * 7);
        EXPECT_EQ(ToBytes(block), expected) << c.name;
    }
}

TEST(EncodeButtonBlock, OnlyButtonCountGroupsAreFilled) {
    auto profile = NewProfile();
    for (auto& entry : profile->ConfigInfo.ButtonFuncInfo) entry.FunctionType = kFnMiddleButton;
    profile->ConfigInfo.ButtonCount = 2;
    Bytes expected(kButtonBlockSize, 0);
    expected[0] = 2;
    expected[1] = expected[5] = 0x03;
    EXPECT_EQ(ToBytes(EncodeButtonBlock(*profile)), expected);

    profile->ConfigInfo.ButtonCount = 0;
    EXPECT_EQ(ToBytes(EncodeButtonBlock(*profile)), Bytes(kButtonBlockSize, 0));
}

TEST(EncodeButtonBlock, CountsOutsideTheBlockAreRangeErrors) {
    for (const std::int32_t count : {-1, 20, 255, 256, INT_MIN, INT_MAX}) {
        auto profile = NewProfile();
        profile->ConfigInfo.ButtonCount = count;
        EXPECT_THROW((void)EncodeButtonBlock(*profile), DeviceRangeError) << count;
    }
    auto profile = NewProfile();
    profile->ConfigInfo.ButtonCount = kDeviceButtonSlots;
    profile->ConfigInfo.ButtonFuncInfo[3].FunctionType = kFnMacro;
    profile->ConfigInfo.ButtonFuncInfo[3].MacroKeyInfo.MacroListCount = -2;
    EXPECT_THROW((void)EncodeButtonBlock(*profile), DeviceRangeError) << "negative macro count";
}

TEST(EncodePerformanceBlock, LevelsInStepsOfFifty) {
    auto profile = NewProfile();
    TMOUSECONFIGINFO& c = profile->ConfigInfo;
    c.CPILevel = 4;
    c.CurrentCPIIndex = 2;
    c.CPIState[0] = {1000, 1000, 1, {}};
    c.CPIState[1] = {1625, 16000, 1, {}};  // 1625 truncates to 32
    c.CPIState[2] = {65535, 49, 0x0102, {}};
    c.CPIState[5] = {5000, 5000, 1, {}};  // beyond the five levels sent
    const Bytes expected = {
        4,    2,                                   // levels, current level
        0x01, 0x14, 0x00, 0x14, 0x00, 0x00, 0, 0,  // 1000 / 1000
        0x01, 0x20, 0x00, 0x40, 0x01, 0x01, 0, 0,  // 1625 / 16000
        0x02, 0x1E, 0x05, 0x00, 0x00, 0x03, 0, 0,  // 65535 / 49, Enabled low byte
        0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0, 0,  // cleared level
        0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0, 0,
    };
    EXPECT_EQ(ToBytes(EncodePerformanceBlock(*profile)), expected);
}

TEST(EncodePerformanceBlock, LevelCountAndIndexMustFitAByte) {
    struct Case {
        std::uint16_t levels;
        std::int32_t index;
        bool throws;
    };
    const Case cases[] = {{255, 255, false}, {256, 0, true},     {0, -1, true},
                          {0, 256, true},    {5, INT_MIN, true}, {65535, 0, true}};
    for (const Case& c : cases) {
        auto profile = NewProfile();
        profile->ConfigInfo.CPILevel = c.levels;
        profile->ConfigInfo.CurrentCPIIndex = c.index;
        if (c.throws) {
            EXPECT_THROW((void)EncodePerformanceBlock(*profile), DeviceRangeError)
                << c.levels << " " << c.index;
        } else {
            const PerformanceBlock block = EncodePerformanceBlock(*profile);
            EXPECT_EQ(block[0], 255);
            EXPECT_EQ(block[1], 255);
        }
    }
}

TEST(EncodeLedBlock, ColourComplementedRestAsIs) {
    EXPECT_EQ(ToBytes(EncodeLedBlock({255, 0, 0, 3, 1, 9})), (Bytes{0x00, 0xFF, 0xFF, 3, 1, 9}));
    EXPECT_EQ(ToBytes(EncodeLedBlock({0x12, 0x34, 0x56, 0x80, 0xFF, 0})),
              (Bytes{0xED, 0xCB, 0xA9, 0x80, 0xFF, 0}));
}

TEST(ReportRateCode, ThousandDividedByTheRate) {
    const std::pair<std::uint16_t, std::uint8_t> cases[] = {
        {125, 8}, {250, 4}, {500, 2}, {1000, 1},
        {0, 8},   {100, 8}, {300, 3}, {2000, 1},  // rates the system never stores
    };
    for (const auto& [rate, code] : cases) {
        auto profile = NewProfile();
        profile->ConfigInfo.ReportRate = rate;
        EXPECT_EQ(ReportRateCode(*profile), code) << rate;
    }
}

TMACROKEY RawStep(std::uint16_t type, std::uint16_t state, std::uint8_t v1, std::uint8_t v2) {
    TMACROKEY step{};
    step.nKeyType = type;
    step.nKeyState = state;
    step.Value.Generic = {v1, v2};
    return step;
}

TMACROKEY DelayWithState(std::uint16_t ms, std::uint16_t state) {
    TMACROKEY step = MakeDelayStep(ms);
    step.nKeyState = state;
    return step;
}

TEST(EncodeMacroStep, StepsToDeviceBytes) {
    struct Case {
        std::string name;
        TMACROKEY step;
        std::array<std::uint8_t, 3> bytes;
    };
    const Case cases[] = {
        {"0 ms waits one unit", MakeDelayStep(0), {6, 1, 0}},
        {"4 ms rounds to 0, then 1", MakeDelayStep(4), {6, 1, 0}},
        {"5 ms: half to even 0, then 1", MakeDelayStep(5), {6, 1, 0}},
        {"14 ms", MakeDelayStep(14), {6, 1, 0}},
        {"15 ms half up to even 2", MakeDelayStep(15), {6, 2, 0}},
        {"25 ms half down to even 2", MakeDelayStep(25), {6, 2, 0}},
        {"26 ms", MakeDelayStep(26), {6, 3, 0}},
        {"35 ms half up to even 4", MakeDelayStep(35), {6, 4, 0}},
        {"1000 ms", MakeDelayStep(1000), {6, 0x64, 0}},
        {"65525 ms half to even 6552", MakeDelayStep(65525), {6, 0x98, 0x19}},
        {"65535 ms half to even 6554", MakeDelayStep(65535), {6, 0x9A, 0x19}},
        {"delay ignores the state bit", DelayWithState(1000, kStatePress), {6, 0x64, 0}},
        {"key press", MakeKeyStep(kStatePress, 'A', 0), {0x84, 0x04, 0}},
        {"key release", MakeKeyStep(kStateRelease, 'A', 0), {0x04, 0x04, 0}},
        {"extended key keeps its selector", MakeKeyStep(kStatePress, 0x2D, 1), {0x84, 0x49, 1}},
        {"mouse press", RawStep(kStepMouse, kStatePress, 1, 0), {0x81, 1, 0}},
        {"wheel release", RawStep(kStepWheel, kStateRelease, 0xFF, 2), {0x03, 0xFF, 2}},
        {"highest code that fits", RawStep(127, kStatePress, 5, 6), {0xFF, 5, 6}},
        {"bad state: zeros", RawStep(kStepMouse, 2, 1, 2), {0, 0, 0}},
        {"bad state wins over a bad code", RawStep(400, 7, 1, 2), {0, 0, 0}},
        {"bad state on a delay", DelayWithState(1000, 2), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const DeviceMacroStep bytes = EncodeMacroStep(c.step);
        EXPECT_EQ(ToBytes(bytes), ToBytes(c.bytes)) << c.name;
    }
}

TEST(EncodeMacroStep, CodesAndKeysBeyondAByteAreRangeErrors) {
    const TMACROKEY cases[] = {
        RawStep(128, kStatePress, 0, 0), RawStep(256, kStateRelease, 0, 0),
        MakeKeyStep(kStatePress, 0xB5, 1),  // a consumer usage (0x183), not a key code
    };
    for (const TMACROKEY& step : cases)
        EXPECT_THROW((void)EncodeMacroStep(step), DeviceRangeError) << step.nKeyType;
}

TMACROKEYINFO MacroWith(int steps, std::uint16_t loop) {
    TMACROKEYINFO macro{};
    for (int j = 0; j < steps; ++j)
        macro.MacroList[j] = MakeKeyStep(j % 2 ? kStateRelease : kStatePress, 'A', 0);
    macro.MacroListCount = steps;
    macro.nLoopCount = loop;
    return macro;
}

TEST(DeviceMacroStepCount, LoopAddsAStepAndCorruptCountsThrow) {
    EXPECT_EQ(DeviceMacroStepCount(MacroWith(0, 0)), 0);
    EXPECT_EQ(DeviceMacroStepCount(MacroWith(0, 1)), 1);
    EXPECT_EQ(DeviceMacroStepCount(MacroWith(3, 0)), 3);
    EXPECT_EQ(DeviceMacroStepCount(MacroWith(3, 65535)), 4);
    for (const std::int32_t count : {-1, 129, INT_MAX}) {
        TMACROKEYINFO macro{};
        macro.MacroListCount = count;
        macro.nLoopCount = 1;
        EXPECT_THROW((void)DeviceMacroStepCount(macro), DeviceRangeError) << count;
    }
}

std::unique_ptr<TMACROKEYINFOLIST> ListOf(std::vector<TMACROKEYINFO> macros) {
    auto list = std::make_unique<TMACROKEYINFOLIST>();
    for (std::size_t m = 0; m < macros.size(); ++m) list->MacroInfos[m] = macros[m];
    list->nMacroInfoCount = static_cast<std::uint16_t>(macros.size());
    return list;
}

TEST(EncodeMacroTable, ImagesAndLengthsPerMacroIndex) {
    TMACROKEYINFO twoSteps = MacroWith(2, 5);
    TMACROKEYINFO delay{};
    delay.MacroList[0] = MakeDelayStep(1000);
    delay.MacroListCount = 1;
    const auto list = ListOf({twoSteps, MacroWith(0, 0), delay});

    auto table = std::make_unique<DeviceMacroTable>();
    for (auto& image : table->images) image.fill(0xEE);  // stale content of an earlier apply
    table->lengths.fill(99);
    EncodeMacroTable(*list, *table);

    Bytes image0(kMacroImageSize, 0);
    const Bytes steps0 = {0x84, 0x04, 0x00, 0x04, 0x04, 0x00, 0x07, 0x05, 0x00};
    std::copy(steps0.begin(), steps0.end(), image0.begin());
    Bytes image2(kMacroImageSize, 0);
    image2[0] = 6;
    image2[1] = 0x64;
    EXPECT_EQ(ToBytes(table->images[0]), image0);
    EXPECT_EQ(ToBytes(table->images[1]), Bytes(kMacroImageSize, 0));
    EXPECT_EQ(ToBytes(table->images[2]), image2);
    std::array<std::int32_t, kMacroSlots> lengths{};
    lengths[0] = 9;
    lengths[2] = 3;
    EXPECT_EQ(table->lengths, lengths) << "an empty macro and unused slots are not written";
}

TEST(EncodeMacroTable, LimitsOfTheDeviceTable) {
    struct Case {
        std::string name;
        std::vector<TMACROKEYINFO> macros;
        bool throws;
    };
    TMACROKEYINFO negative{};
    negative.MacroListCount = -1;
    TMACROKEYINFO badKey = MacroWith(3, 0);
    badKey.MacroList[2] = MakeKeyStep(kStatePress, 0xB5, 1);
    const Case cases[] = {
        {"60 steps fill the image", {MacroWith(60, 0)}, false},
        {"61 steps", {MacroWith(61, 0)}, true},
        {"59 steps and the loop", {MacroWith(59, 1)}, false},
        {"60 steps and the loop", {MacroWith(60, 1)}, true},
        {"30 macros", std::vector<TMACROKEYINFO>(30, MacroWith(1, 0)), false},
        {"negative step count", {negative}, true},
        {"a step that does not encode", {MacroWith(1, 0), badKey}, true},
    };
    for (const Case& c : cases) {
        const auto list = ListOf(c.macros);
        auto table = std::make_unique<DeviceMacroTable>();
        if (c.throws) {
            EXPECT_THROW(EncodeMacroTable(*list, *table), DeviceRangeError) << c.name;
        } else {
            EXPECT_NO_THROW(EncodeMacroTable(*list, *table)) << c.name;
        }
    }
    auto list = ListOf({});
    list->nMacroInfoCount = 31;
    auto table = std::make_unique<DeviceMacroTable>();
    EXPECT_THROW(EncodeMacroTable(*list, *table), DeviceRangeError) << "31 macros";

    const auto full = ListOf({MacroWith(59, 0x0201)});
    EncodeMacroTable(*full, *table);
    EXPECT_EQ(table->lengths[0], 180);
    EXPECT_EQ((Bytes{table->images[0].begin() + 174, table->images[0].end()}),
              (Bytes{0x84, 0x04, 0x00, 0x07, 0x01, 0x02}))
        << "last key press, then the loop step in the image's last three bytes";
}

}  // namespace
}  // namespace zor
