#include "device/device_protocol.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "device/win_error.h"
#include "tests/device/fake_feature_reports.h"

namespace zor {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::FakeFeatureReports;

// A report of `size` bytes starting with `head`, zero-filled.
Bytes Report(std::size_t size, Bytes head) {
    head.resize(size, 0);
    return head;
}

Bytes Counting(std::size_t n, std::uint8_t from = 1) {
    Bytes bytes(n);
    std::iota(bytes.begin(), bytes.end(), from);
    return bytes;
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ReportSelection, TotalLengthPicksTheSmallestReport) {
    struct Case {
        std::size_t total;
        std::uint8_t id;
        std::size_t size;
    };
    const Case cases[] = {{0, 2, 16},      {16, 2, 16},     {17, 3, 64},     {64, 3, 64},
                          {65, 4, 1024},   {1024, 4, 1024}, {1025, 5, 2048}, {2048, 5, 2048},
                          {2049, 6, 4096}, {4096, 6, 4096}, {4097, 2, 16},   {65543, 2, 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(SelectReportId(c.total), c.id) << c.total;
        EXPECT_EQ(ReportSizeOfId(SelectReportId(c.total)), c.size) << c.total;
    }
    EXPECT_EQ(ReportSizeOfId(7), 16U) << "unknown IDs fall back to the small report";
}

TEST(CommandPayloadLength, OnlyMemoryCommandsAndCodeZeroCarryData) {
    struct Case {
        std::array<std::uint8_t, 8> header;
        std::size_t length;
    };
    const Case cases[] = {
        {{2, 0x10, 0x00, 0x34, 0x12, 0xFA, 0xFA, 0xFA}, 0x1234},
        {{3, 0x43, 0x00, 0x01, 0x00, 0xFA, 0xFA, 0xFA}, 1},
        {{0x83, 0x00, 0x00, 0x2A, 0x00, 0, 0, 0}, 42},  // top bit of the code ignored
        {{0, 9, 77, 5, 5, 0, 0, 0}, 77},                // code 0 takes byte 2
        {{1, 1, 3, 0xFF, 0xFF, 0, 0, 0}, 0},
        {{4, 1, 2, 3, 4, 5, 0, 0}, 0},
        {{6, 1, 0, 0xFF, 0xFF, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandPayloadLength(c.header), c.length) << +c.header[0];
}

TEST(CommandHeader, PackingDropsByteSevenAndKeepsThePayload) {
    DeviceCommandBuffer buffer;
    for (std::size_t i = 0; i < 8; ++i) buffer.bytes[i] = static_cast<std::uint8_t>(0x11 * (i + 1));
    buffer.Payload()[0] = 0xAB;
    buffer.Payload()[2047] = 0xCD;
    PackCommandHeader(buffer, 5);
    EXPECT_EQ(Bytes(buffer.bytes.begin(), buffer.bytes.begin() + 9),
              (Bytes{5, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0xAB}));
    UnpackCommandHeader(buffer);
    EXPECT_EQ(Bytes(buffer.bytes.begin(), buffer.bytes.begin() + 9),
              (Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x00, 0xAB}));
    EXPECT_EQ(buffer.Payload()[2047], 0xCD);
}

struct WireCase {
    std::string name;
    std::function<std::uint32_t(IFeatureReports&)> send;
    Bytes report;
};

TEST(DeviceCommands, WireImages) {
    const LedBlock led = {0x00, 0xFF, 0xFF, 3, 1, 7};
    const Bytes nine = Counting(9);
    const Bytes perf = Counting(42);
    const Bytes buttons = Counting(77);
    const Bytes image = Counting(180);
    const Bytes r4max = Counting(1016);
    const Bytes r5min = Counting(1017);
    const Bytes full = Bytes(2048, 0x5A);
    const WireCase cases[] = {
        {"LED block of profile 1 fits report 2",
         [&](IFeatureReports& h) { return WriteLedBlock(h, led, 1 * 256 + 0xF1); },
         {0x02, 0x02, 0xF1, 0x01, 0x06, 0x00, 0xFA, 0xFA, 0x00, 0xFF, 0xFF, 3, 1, 7, 0, 0}},
        {"8-byte time stamp still fits report 2",
         [](IFeatureReports& h) { return WriteApplyTimestamp(h, 45000.5, 0x0010); },
         {0x02, 0x02, 0x10, 0x00, 0x08, 0x00, 0xFA, 0xFA, 0x00, 0x00, 0x00, 0x00, 0x10, 0xF9, 0xE5,
          0x40}},
        {"9 bytes need report 3",
         [&](IFeatureReports& h) { return WriteDeviceMemory(h, nine, 0x1234); },
         Report(64, Concat({0x03, 0x02, 0x34, 0x12, 0x09, 0x00, 0xFA, 0xFA}, nine))},
        {"performance block in report 3",
         [&](IFeatureReports& h) {
             return WritePerformanceBlock(h, std::span<const std::uint8_t, 42>(perf), 0x034F);
         },
         Report(64, Concat({0x03, 0x02, 0x4F, 0x03, 42, 0x00, 0xFA, 0xFA}, perf))},
        {"button block in report 4",
         [&](IFeatureReports& h) {
             return WriteButtonBlock(h, std::span<const std::uint8_t, 77>(buttons), 0x0090);
         },
         Report(1024, Concat({0x04, 0x02, 0x90, 0x00, 77, 0x00, 0xFA, 0xFA}, buttons))},
        {"macro image in report 4",
         [&](IFeatureReports& h) { return WriteDeviceMemory(h, image, 0x0500 + 200 * 29); },
         Report(1024, Concat({0x04, 0x02, 0xA8, 0x1B, 180, 0x00, 0xFA, 0xFA}, image))},
        {"1016 bytes: the largest in report 4",
         [&](IFeatureReports& h) { return WriteDeviceMemory(h, r4max, 0x2000); },
         Concat({0x04, 0x02, 0x00, 0x20, 0xF8, 0x03, 0xFA, 0xFA}, r4max)},
        {"1017 bytes need report 5",
         [&](IFeatureReports& h) { return WriteDeviceMemory(h, r5min, 0x2000); },
         Report(2048, Concat({0x05, 0x02, 0x00, 0x20, 0xF9, 0x03, 0xFA, 0xFA}, r5min))},
        {"the full payload needs report 6",
         [&](IFeatureReports& h) { return WriteDeviceMemory(h, full, 0x8000); },
         Report(4096, Concat({0x06, 0x02, 0x00, 0x80, 0x00, 0x08, 0xFA, 0xFA}, full))},
        {"last byte of the memory",
         [](IFeatureReports& h) { return WriteDeviceByte(h, 0x99, 0xFFFF); },
         Report(16, {0x02, 0x02, 0xFF, 0xFF, 0x01, 0x00, 0xFA, 0xFA, 0x99})},
        {"update after a profile switch",
         [](IFeatureReports& h) { return SendUpdateCommand(h, 1, 3); },
         Report(16, {0x02, 0x01, 0x01, 0x03})},
        {"LED preview sends five bytes",
         [&](IFeatureReports& h) { return SendLedPreviewCommand(h, led); },
         Report(16, {0x02, 0x04, 0x00, 0xFF, 0xFF, 3, 1, 0x00})},
        {"sensor lift", [](IFeatureReports& h) { return SendSensorLiftCommand(h, 0x23); },
         Report(16, {0x02, 0x05, 0x23})},
        {"write session end", [](IFeatureReports& h) { return SendWriteSessionCommand(h, 1); },
         Report(16, {0x02, 0x06, 0x01})},
    };
    for (const WireCase& c : cases) {
        FakeFeatureReports hid;
        EXPECT_EQ(c.send(hid), kErrorSuccess) << c.name;
        ASSERT_EQ(hid.reports.size(), 1U) << c.name;
        const test::RecordedReport& sent = hid.reports[0];
        EXPECT_FALSE(sent.get) << c.name;
        EXPECT_EQ(sent.bytes, c.report) << c.name;
        EXPECT_EQ(sent.usage.UsagePage, 0xFFA0) << c.name;
        EXPECT_EQ(sent.usage.Usage, 0x0001) << c.name;
        EXPECT_TRUE(sent.deviceId.empty()) << c.name;
    }
}

TEST(DeviceCommands, TransportErrorIsReturned) {
    FakeFeatureReports hid;
    hid.failures[0] = kErrorDeviceNotConnected;
    EXPECT_EQ(WriteDeviceByte(hid, 1, 0x43), kErrorDeviceNotConnected);
    EXPECT_EQ(hid.memory[0x43], 0);
}

TEST(DeviceCommands, EmptyWriteSendsNothing) {
    FakeFeatureReports hid;
    EXPECT_EQ(WriteDeviceMemory(hid, {}, 0x0100), kErrorSuccess);
    EXPECT_TRUE(hid.reports.empty());
}

TEST(DeviceCommands, LimitsAreRangeErrorsBeforeAnythingIsSent) {
    const Bytes tooLong(2049, 1);
    const Bytes two(2, 1);
    auto overlong = std::make_unique<DeviceMacroTable>();
    overlong->lengths[0] = 3;
    overlong->lengths[5] = 181;
    auto negative = std::make_unique<DeviceMacroTable>();
    negative->lengths[0] = 3;
    negative->lengths[1] = -3;
    auto pastEnd = std::make_unique<DeviceMacroTable>();
    pastEnd->lengths[0] = 3;
    pastEnd->lengths[29] = 3;
    const std::pair<std::string, std::function<std::uint32_t(IFeatureReports&)>> cases[] = {
        {"write of 2049 bytes",
         [&](IFeatureReports& h) { return WriteDeviceMemory(h, tooLong, 0); }},
        {"negative address", [](IFeatureReports& h) { return WriteDeviceByte(h, 1, -1); }},
        {"address 0x10000", [](IFeatureReports& h) { return WriteDeviceByte(h, 1, 0x10000); }},
        {"empty write at 0x10000",
         [](IFeatureReports& h) { return WriteDeviceMemory(h, {}, 0x10000); }},
        {"write running past 0xFFFF",
         [&](IFeatureReports& h) { return WriteDeviceMemory(h, two, 0xFFFF); }},
        {"read of 2041 bytes",
         [](IFeatureReports& h) {
             Bytes dest(2041);
             return ReadDeviceMemory(h, dest, 0);
         }},
        {"read running past 0xFFFF",
         [](IFeatureReports& h) {
             Bytes dest(2);
             return ReadDeviceMemory(h, dest, 0xFFFF);
         }},
        {"macro image longer than 180",
         [&](IFeatureReports& h) { return WriteMacroTable(h, *overlong, 0x0500); }},
        {"negative macro length",
         [&](IFeatureReports& h) { return WriteMacroTable(h, *negative, 0x0500); }},
        {"last macro slot beyond the memory",
         [&](IFeatureReports& h) { return WriteMacroTable(h, *pastEnd, 0x10000 - 5800); }},
    };
    for (const auto& [name, send] : cases) {
        FakeFeatureReports hid;
        EXPECT_THROW((void)send(hid), DeviceRangeError) << name;
        EXPECT_TRUE(hid.reports.empty()) << name;
    }
}

TEST(ReadDeviceMemory, OneByteReadIsFourReports) {
    FakeFeatureReports hid;
    hid.memory[0x43] = 3;
    std::uint8_t value = 0xEE;
    ASSERT_EQ(ReadDeviceByte(hid, value, 0x43), kErrorSuccess);
    EXPECT_EQ(value, 3);

    const Bytes request = Report(16, {0x02, 0x03, 0x43, 0x00, 0x01, 0x00, 0xFA, 0xFA});
    ASSERT_EQ(hid.reports.size(), 4U);
    for (std::size_t i = 0; i < 4; ++i) {
        const bool get = i % 2 == 1;
        EXPECT_EQ(hid.reports[i].get, get) << i;
        EXPECT_EQ(hid.reports[i].bytes, get ? Report(16, {0x02}) : request) << i;
        EXPECT_EQ(hid.reports[i].usage.UsagePage, 0xFFA0) << i;
    }
}

TEST(ReadDeviceMemory, AnswerSizeFollowsTheLength) {
    struct Case {
        std::size_t length;
        int address;
        std::uint8_t answerId;
        std::size_t answerSize;
    };
    const Case cases[] = {
        {8, 0x0010, 2, 16}, {9, 0x0010, 3, 64}, {42, 0x024F, 3, 64}, {2040, 0x1000, 5, 2048}};
    for (const Case& c : cases) {
        FakeFeatureReports hid;
        for (std::size_t a = 0; a < hid.memory.size(); ++a)
            hid.memory[a] = static_cast<std::uint8_t>(a * 7 + 1);
        Bytes dest(c.length);
        ASSERT_EQ(ReadDeviceMemory(hid, dest, c.address), kErrorSuccess) << c.length;
        EXPECT_EQ(dest, hid.Memory(static_cast<std::size_t>(c.address), c.length)) << c.length;
        ASSERT_EQ(hid.reports.size(), 4U);
        EXPECT_EQ(hid.reports[0].bytes.size(), 16U) << "requests always go in report 2";
        EXPECT_EQ(hid.reports[1].bytes, Report(c.answerSize, {c.answerId})) << c.length;
    }
}

TEST(ReadDeviceMemory, SecondRequestRepeatsTheAnsweredHeader) {
    FakeFeatureReports hid;
    hid.memory[0x43] = 2;
    // The echo of code, address and length, then bytes of the mouse's own.
    hid.answerHeader = {0x03, 0x43, 0x00, 0x01, 0x00, 0xFA, 0x5A};
    std::uint8_t value = 0;
    ASSERT_EQ(ReadDeviceByte(hid, value, 0x43), kErrorSuccess);
    ASSERT_EQ(hid.reports.size(), 4U);
    EXPECT_EQ(hid.reports[2].bytes, Report(16, {0x02, 0x03, 0x43, 0x00, 0x01, 0x00, 0xFA, 0x5A}));
    EXPECT_EQ(value, 2);
}

// An answer to another read, or to none, holds no bytes of this one: nothing more is asked and
// the destination keeps its value.
TEST(ReadDeviceMemory, AnswerNotEchoingTheRequestIsAFailedRead) {
    struct Case {
        const char* what;
        std::array<std::uint8_t, 7> header;
    };
    const Case cases[] = {
        {"another command", {0x02, 0x43, 0x00, 0x01, 0x00, 0xFA, 0xFA}},
        {"the next address", {0x03, 0x44, 0x00, 0x01, 0x00, 0xFA, 0xFA}},
        {"another page", {0x03, 0x43, 0x01, 0x01, 0x00, 0xFA, 0xFA}},
        {"another length", {0x03, 0x43, 0x00, 0x02, 0x00, 0xFA, 0xFA}},
        {"a length beyond the buffer", {0x03, 0x43, 0x00, 0xA0, 0x0F, 0xFA, 0xFA}},
        {"no header at all", {}},
    };
    for (const Case& c : cases) {
        FakeFeatureReports hid;
        hid.memory[0x43] = 1;
        hid.memory[0x44] = 2;
        hid.answerHeader = c.header;
        std::uint8_t value = 0xEE;
        EXPECT_EQ(ReadDeviceByte(hid, value, 0x43), kErrorSpoiltAnswer) << c.what;
        EXPECT_EQ(value, 0xEE) << c.what;
        EXPECT_EQ(hid.reports.size(), 2U) << c.what;
    }
}

TEST(ReadDeviceMemory, ErrorStopsTheExchangeAndLeavesTheDestination) {
    for (std::size_t failAt = 0; failAt < 4; ++failAt) {
        FakeFeatureReports hid;
        hid.memory[0x43] = 4;
        hid.failures[failAt] = kErrorGenFailure;
        std::uint8_t value = 0xEE;
        EXPECT_EQ(ReadDeviceByte(hid, value, 0x43), kErrorGenFailure) << failAt;
        EXPECT_EQ(value, 0xEE) << failAt;
        EXPECT_EQ(hid.reports.size(), failAt + 1) << failAt;
    }
}

TEST(ReadCurrentCPIIndex, ReadsTheActiveProfilesLevel) {
    FakeFeatureReports hid;
    hid.memory[0x43] = 2;
    hid.memory[2 * 256 + 0x4F] = 5;      // levels
    hid.memory[2 * 256 + 0x4F + 1] = 3;  // current level
    hid.memory[0x4F + 1] = 9;            // profile 0's, not wanted
    std::int32_t out = -1;
    ASSERT_EQ(ReadCurrentCPIIndex(hid, out), kErrorSuccess);
    EXPECT_EQ(out, 3);
    ASSERT_EQ(hid.reports.size(), 8U);
    EXPECT_EQ(hid.reports[4].bytes, Report(16, {0x02, 0x03, 0x4F, 0x02, 42, 0x00, 0xFA, 0xFA}));
}

TEST(ReadCurrentCPIIndex, OutputUnchangedOnError) {
    for (const std::size_t failAt : {0, 3, 4, 7}) {
        FakeFeatureReports hid;
        hid.memory[0x43] = 1;
        hid.memory[256 + 0x4F + 1] = 3;
        hid.failures[failAt] = kErrorDeviceNotConnected;
        std::int32_t out = 77;
        EXPECT_EQ(ReadCurrentCPIIndex(hid, out), kErrorDeviceNotConnected) << failAt;
        EXPECT_EQ(out, 77) << failAt;
    }
}

TEST(WriteMacroTable, NonEmptyImagesGoToTheirSlots) {
    auto table = std::make_unique<DeviceMacroTable>();
    table->images[0].fill(0x11);
    table->images[1].fill(0x22);
    table->images[29].fill(0x33);
    table->lengths[0] = 9;
    table->lengths[29] = 180;
    FakeFeatureReports hid;
    ASSERT_EQ(WriteMacroTable(hid, *table, 0x0500), kErrorSuccess);
    const auto writes = hid.Writes();
    ASSERT_EQ(writes.size(), 2U);
    EXPECT_EQ(writes[0].address, 0x0500);
    EXPECT_EQ(writes[0].data, Bytes(9, 0x11));
    EXPECT_EQ(writes[1].address, 0x0500 + 200 * 29);
    EXPECT_EQ(writes[1].data, Bytes(180, 0x33));
}

TEST(WriteMacroTable, KeepsWritingAfterAFailureAndReportsTheFirst) {
    auto table = std::make_unique<DeviceMacroTable>();
    for (std::size_t i = 0; i < 3; ++i) table->lengths[i] = 3;
    FakeFeatureReports hid;
    hid.failures[0] = kErrorGenFailure;
    hid.failures[2] = kErrorDeviceNotConnected;
    EXPECT_EQ(WriteMacroTable(hid, *table, 0x0500), kErrorGenFailure);
    EXPECT_EQ(hid.reports.size(), 3U);
}

}  // namespace
}  // namespace zor
