/*
 * Drives the simulated mouse firmware directly, with no socket or process in between. Commands go
 * in through SetFeature as framed reports and answers come back from GetFeature, while PokeMemory
 * sets up profiles, buttons and DPI levels for the Press tests. The active profile, button groups
 * and DPI state live in the same 64 KiB memory, so the tests check both the returned input reports
 * and the bytes left behind. Result 0 means accepted and 31 refused.
 */
#include "sim/sim_firmware.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace zor::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The length counts the ID byte. Report needs an ID from 2 to 6, because the 0 for any other ID
// would leave it no byte to write the ID into.
std::size_t LengthOf(std::uint8_t id) {
    switch (id) {
        case 2:
            return 16;
        case 3:
            return 64;
        case 4:
            return 1024;
        case 5:
            return 2048;
        case 6:
            return 4096;
        default:
            return 0;
    }
}

// A report as the host frames it: ID, header bytes 0..6, payload from offset 8, zero filled.
Bytes Report(std::uint8_t id, std::initializer_list<std::uint8_t> header,
             std::span<const std::uint8_t> payload = {}) {
    Bytes report(LengthOf(id), 0);
    report[0] = id;
    std::copy(header.begin(), header.end(), report.begin() + 1);
    // Longer payloads are cut, as they would be on the wire.
    std::copy_n(payload.begin(), std::min(payload.size(), report.size() - 8), report.begin() + 8);
    return report;
}

Bytes MemoryCommand(std::uint8_t id, std::uint8_t code, std::uint16_t address, std::uint16_t length,
                    std::span<const std::uint8_t> payload = {}) {
    // Address and length go low byte first, so 0x014F becomes 4F 01. With code 2 this is a write
    // and with code 3 a read; an answer repeats the read's header, so the tests build expected
    // answers here too.
    return Report(
        id,
        {code, static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(address >> 8),
         static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8), 0xFA, 0xFA},
        payload);
}

TEST(SimFirmware, OneByteReadOfTheActiveProfile) {
    Firmware fw;
    ASSERT_EQ(fw.SetFeature(
                  Bytes{0x02, 0x02, 0x43, 0x00, 0x01, 0x00, 0xFA, 0xFA, 0x03, 0, 0, 0, 0, 0, 0, 0}),
              0u);
    ASSERT_EQ(fw.SetFeature(
                  Bytes{0x02, 0x03, 0x43, 0x00, 0x01, 0x00, 0xFA, 0xFA, 0, 0, 0, 0, 0, 0, 0, 0}),
              0u);
    const FeatureAnswer answer = fw.GetFeature(2, 16);
    EXPECT_EQ(answer.result, 0u);
    EXPECT_EQ(answer.report,
              (Bytes{0x02, 0x03, 0x43, 0x00, 0x01, 0x00, 0xFA, 0xFA, 0x03, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(fw.ActiveProfile(), 3);
    // The request stays until the next command: the host's second exchange answers the same.
    EXPECT_EQ(fw.GetFeature(2, 16).report, answer.report);
}

TEST(SimFirmware, WritesReadBackInEveryReportSize) {
    const struct {
        std::uint8_t id;
        std::uint16_t address;
        std::uint16_t length;
    } cases[] = {
        {2, 0x0010, 8},    {3, 0x014F, 42},   {4, 0x0290, 77},
        {5, 0x0500, 2040}, {6, 0xE000, 4088}, {2, 0xFFFF, 1},  // the last byte of memory
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        Firmware fw;
        Bytes data(c.length);
        // The multiplier is odd, so the pattern repeats only after 256 bytes and data shifted by a
        // few bytes would not compare equal.
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>(i * 7 + 1);
        ASSERT_EQ(fw.SetFeature(MemoryCommand(c.id, 2, c.address, c.length, data)), 0u);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), fw.Memory().begin() + c.address));
        EXPECT_EQ(fw.Memory()[c.address - 1u], 0) << "wrote before the address";
        // The sum is an int and does not wrap at 16 bits: for 0xFFFF + 1 it is 0x10000, past the
        // last byte, and the check is skipped.
        if (c.address + c.length < 0x10000) {
            EXPECT_EQ(fw.Memory()[c.address + c.length], 0);
        }

        // The read command goes in report 2 whatever the amount asked for. The data comes back in
        // the report that is fetched next, so a 16-byte command can request 4088 bytes.
        ASSERT_EQ(fw.SetFeature(MemoryCommand(2, 3, c.address, c.length)), 0u);
        const FeatureAnswer answer = fw.GetFeature(c.id, LengthOf(c.id));
        ASSERT_EQ(answer.result, 0u);
        EXPECT_EQ(answer.report, MemoryCommand(c.id, 3, c.address, c.length, data));
    }
}

TEST(SimFirmware, RefusesReportsOfTheWrongIdOrLength) {
    // Round brackets give a count and a fill value, so Bytes(15, 2) is fifteen bytes that start
    // with ID 2, one short of that report's length.
    const Bytes wrong[] = {
        {},           Bytes(15, 2), Bytes(17, 2), Bytes(1024, 3),
        Bytes(16, 1),  // the keyboard's report ID
        Bytes(8, 7),   // an input report ID
        Bytes(16, 0),
    };
    for (const Bytes& report : wrong) {
        Firmware fw;
        EXPECT_EQ(fw.SetFeature(report), 31u) << report.size();
    }
    Firmware fw;
    EXPECT_EQ(fw.GetFeature(2, 64).result, 31u);
    EXPECT_EQ(fw.GetFeature(7, 8).result, 31u);
    EXPECT_EQ(fw.GetFeature(2, 16).result, 0u);
}

TEST(SimFirmware, OutOfRangeMemoryCommandsChangeNothing) {
    Firmware fw;
    // Seventeen bytes from 0xFFF0 would run to 0x10001, and memory ends at 0x10000. In the other
    // two cases Report cuts or pads the payload to fit, so it is the length field that gets
    // refused.
    const Bytes data(17, 0xEE);
    const struct {
        Bytes report;
    } cases[] = {
        {MemoryCommand(3, 2, 0xFFF0, 17, data)},  // one byte past the end
        {MemoryCommand(2, 2, 0x0000, 9, data)},   // more than report 2 carries
        {MemoryCommand(3, 2, 0x0000, 57, data)},  // more than report 3 carries
    };
    for (const auto& c : cases) EXPECT_EQ(fw.SetFeature(c.report), 31u);
    EXPECT_EQ(fw.MemoryGeneration(), 0u);
    for (const std::uint8_t b : fw.Memory()) ASSERT_EQ(b, 0);

    // A refused read leaves no request behind to answer.
    ASSERT_EQ(fw.SetFeature(MemoryCommand(2, 3, 0x43, 1)), 0u);
    EXPECT_EQ(fw.SetFeature(MemoryCommand(2, 3, 0xFFFF, 2)), 31u);
    // Only the ID comes back: the refused command also dropped the valid read before it.
    EXPECT_EQ(fw.GetFeature(2, 16).report, Report(2, {}));
}

TEST(SimFirmware, SessionUpdateLedAndSensorLift) {
    Firmware fw;
    ASSERT_EQ(fw.SetFeature(Report(2, {6, 0})), 0u);
    EXPECT_TRUE(fw.SessionOpen());
    ASSERT_EQ(fw.SetFeature(Report(2, {4, 0x00, 0xFF, 0xFF, 0x03, 0x01, 0x77})), 0u);
    EXPECT_EQ(fw.LedPreview(), (std::array<std::uint8_t, 5>{0x00, 0xFF, 0xFF, 0x03, 0x01}));
    ASSERT_EQ(fw.SetFeature(Report(2, {5, 42})), 0u);
    EXPECT_EQ(fw.SensorLift(), 42);
    ASSERT_EQ(fw.SetFeature(Report(2, {6, 1})), 0u);
    EXPECT_FALSE(fw.SessionOpen());

    ASSERT_EQ(fw.SetFeature(Report(2, {1, 1, 0})), 0u);
    ASSERT_EQ(fw.SetFeature(Report(3, {1, 1, 3})), 0u);
    // Updates count in report 2 and report 3 alike, and the last pair of bytes wins.
    EXPECT_EQ(fw.UpdateCount(), 2u);
    EXPECT_EQ(fw.LastUpdate(), (std::array<std::uint8_t, 2>{1, 3}));
    // None of these is a memory write; the active profile stays what memory says.
    EXPECT_EQ(fw.MemoryGeneration(), 0u);
    EXPECT_EQ(fw.ActiveProfile(), 0);
}

// Memory with one button group set in a profile's button block (count 19).
void SetButton(Firmware& fw, int profile, int slot, std::initializer_list<std::uint8_t> group) {
    // The block starts with the button count, followed by four bytes per slot: slot 5 of profile 1
    // lies at 0x190 + 1 + 20 = 0x1A5.
    const auto block = static_cast<std::uint32_t>(profile * 256 + 0x90);
    ASSERT_TRUE(fw.PokeMemory(block, Bytes{19}));
    ASSERT_TRUE(fw.PokeMemory(block + 1 + 4 * static_cast<std::uint32_t>(slot), Bytes(group)));
}

void SetActiveProfile(Firmware& fw, std::uint8_t p) {
    ASSERT_TRUE(fw.PokeMemory(0x43, Bytes{p}));
}

TEST(SimFirmware, MicMuteButtonSendsItsMaskFromTheActiveProfile) {
    Firmware fw;
    // Profile 0 holds a profile switch in the same slot, so a press looked up in the wrong profile
    // would send report 8 instead.
    SetButton(fw, 0, 5, {13, 0, 0, 0});
    SetButton(fw, 1, 5, {19, 0x00, 0x02, 0x00});
    SetButton(fw, 1, 6, {19, 0x81, 0x40, 0x00});
    SetActiveProfile(fw, 1);
    EXPECT_EQ(fw.Press(5), (std::vector<InputReport>{{7, 0x00, 0x02, 0x00, 0, 0, 0, 0}}));
    EXPECT_EQ(fw.Press(6), (std::vector<InputReport>{{7, 0x81, 0x40, 0x00, 0, 0, 0, 0}}));
    EXPECT_EQ(fw.ActiveProfile(), 1);
}

TEST(SimFirmware, ProfileSwitchWrapsAndIsWrittenToMemory) {
    const struct {
        std::uint8_t stored;
        std::uint8_t next;
    } cases[] = {{0, 1}, {3, 4}, {4, 0}, {9, 0}};  // 9 is held to profile 4
    for (const auto& c : cases) {
        Firmware fw;
        // All five profiles get the button, because the press is looked up in whichever profile is
        // active, profile 4 for the stored 9.
        for (int p = 0; p < 5; ++p) SetButton(fw, p, 18, {13, 0, 0, 0});
        SetActiveProfile(fw, c.stored);
        EXPECT_EQ(fw.Press(18), (std::vector<InputReport>{{8, 1, c.next, 0, 0, 0, 0, 0}}));
        EXPECT_EQ(fw.Memory()[0x43], c.next);
    }
}

TEST(SimFirmware, ButtonsThatSendNothing) {
    Firmware fw;
    SetButton(fw, 0, 2, {1, 0, 0, 0});  // a click is the host's business
    SetButton(fw, 0, 3, {13, 0, 0, 0});
    // This comes after SetButton, which writes a count of 19 each time. Slot 3 still holds its
    // profile switch bytes but now lies outside the count.
    ASSERT_TRUE(fw.PokeMemory(0x90, Bytes{3}));  // only slots 0..2 exist
    const std::uint64_t before = fw.MemoryGeneration();
    EXPECT_TRUE(fw.Press(2).empty());
    EXPECT_TRUE(fw.Press(3).empty());
    EXPECT_TRUE(fw.Press(19).empty());
    EXPECT_TRUE(fw.Press(-1).empty());
    EXPECT_EQ(fw.MemoryGeneration(), before);
}

TEST(SimFirmware, DpiButtonsStepThroughEnabledLevels) {
    constexpr std::uint8_t kCycle = 8, kDown = 9, kUp = 10;
    const struct {
        const char* name;
        std::uint8_t code;
        std::uint8_t count;
        std::uint8_t current;
        std::vector<int> enabled;
        std::optional<std::uint8_t> next;  // nullopt: no change, no report
    } cases[] = {
        {"up", kUp, 3, 0, {0, 1, 2}, 1},
        {"up skips disabled", kUp, 5, 0, {0, 3}, 3},
        {"up at the top", kUp, 3, 2, {0, 1, 2}, std::nullopt},
        {"up stops at count", kUp, 2, 1, {0, 1, 2}, std::nullopt},
        {"down skips disabled", kDown, 4, 3, {0, 2, 3}, 2},
        {"down to the bottom", kDown, 4, 2, {0, 2, 3}, 0},
        {"down at the bottom", kDown, 4, 0, {0, 1}, std::nullopt},
        {"cycle", kCycle, 3, 0, {0, 1, 2}, 1},
        {"cycle wraps past disabled", kCycle, 4, 3, {1, 3}, 1},
        {"cycle with one level", kCycle, 4, 2, {2}, std::nullopt},
        {"cycle from past the count", kCycle, 3, 7, {1, 2}, 1},
        // A sixth level's flag lies past the block; the mouse never looks at it.
        {"count above 5 is 5", kCycle, 9, 4, {0, 1, 2, 3, 4, 5}, 0},
        {"no levels", kCycle, 0, 0, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Firmware fw;
        SetActiveProfile(fw, 2);
        SetButton(fw, 2, 9, {c.code, 0, 0, 0});
        // The count and current level come first, then eight bytes per level that start with its
        // enabled flag: level 3 has its flag at 0x24F + 2 + 24 = 0x269.
        const std::uint32_t block = 2 * 256 + 0x4F;
        ASSERT_TRUE(fw.PokeMemory(block, Bytes{c.count, c.current}));
        for (const int level : c.enabled) {
            ASSERT_TRUE(fw.PokeMemory(block + 2 + 8 * static_cast<std::uint32_t>(level), Bytes{1}));
        }
        const std::vector<InputReport> sent = fw.Press(9);
        if (c.next) {
            // In report 8 a 2 marks a DPI level and a 1, as in the profile test, a profile; the
            // new level is also stored in memory.
            EXPECT_EQ(sent, (std::vector<InputReport>{{8, 2, *c.next, 0, 0, 0, 0, 0}}));
            EXPECT_EQ(fw.Memory()[block + 1], *c.next);
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(fw.Memory()[block + 1], c.current);
        }
    }
}

TEST(SimFirmware, LoadMemoryTakesExactly64KiB) {
    Firmware fw;
    EXPECT_FALSE(fw.LoadMemory(Bytes(65535, 1)));
    EXPECT_FALSE(fw.LoadMemory(Bytes(65537, 1)));
    EXPECT_EQ(fw.Memory()[0], 0);
    Bytes image(65536, 0);
    image[0x43] = 2;
    ASSERT_TRUE(fw.LoadMemory(image));
    EXPECT_EQ(fw.ActiveProfile(), 2);
    // The first byte would fit but the second would not, so the poke is refused.
    EXPECT_FALSE(fw.PokeMemory(0xFFFF, Bytes{1, 2}));
}

}  // namespace
}  // namespace zor::sim
