// zorctl verify against the real zorsim: single bytes of the mouse's memory changed behind the
// store's back must be found and named, and nothing else.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "cli/exit_codes.h"
#include "device/device_commands.h"
#include "tests/cli/stored_profile.h"
#include "tests/cli/zorsim_fixture.h"

namespace zor::test {
namespace {

// Each test starts from a store that has been applied in full, then disturbs the simulated mouse
// through zorsim's control command and judges zorctl verify by its exit code, its text and its
// JSON. ByteAt and Poke reach the mouse's memory directly, so the store knows nothing of the
// change. Order matters: SetUp applies first, a changed byte is put back before the next one is
// changed, and a fault is set just before the command meant to meet it.
constexpr int kBurstIndex = 2;  // after the default set's Macro1 and Macro2

class ZorctlVerify : public ZorsimTest {
protected:
    // The commands build on one another: Burst is created, given a step and put on a button before
    // the apply writes it. A fatal failure here makes GoogleTest skip the test body.
    void SetUp() override {
        // Burst is on a button; Spare, with steps but on no button, is never written and must not
        // be compared.
        for (const char* command :
             {"macro create Burst", "macro add-key Burst A", "button --profile 1 6 macro Burst",
              "macro create Spare", "macro add-key Spare B", "apply --all"}) {
            const RunResult r = RunZorctl(command);
            ASSERT_EQ(r.exitCode, 0) << command << "\n" << r.output;
        }
        // The command line counts profiles from zero but buttons from one: profile 1, button 6 is
        // StoredProfile(1), entry 5. Burst's address is later computed from kBurstIndex, so
        // another index must stop the test here.
        ASSERT_EQ(StoredProfile(1)->ConfigInfo.ButtonFuncInfo[5].MacroKeyInfo.nMacroIndex,
                  kBurstIndex);
    }

    // Takes a new dump on each call, so it sees the mouse as it is now. ASSERT_EQ can't be used in
    // a function that returns a value, hence EXPECT_EQ and a bounds check that gives 0 instead of
    // reading past a short dump.
    std::uint8_t ByteAt(std::uint32_t address) const {
        const Bytes memory = Memory();
        EXPECT_EQ(memory.size(), kDeviceMemorySize);
        return address < memory.size() ? memory[address] : 0;
    }
    void Poke(std::uint32_t address, std::uint8_t value) const {
        // Room for two digits and the terminating zero. The address goes out in decimal and the
        // value in hex, so 1 is sent as "01".
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", value);
        ASSERT_EQ(Ctl("write " + std::to_string(address) + " " + hex).exitCode, 0);
    }
};

// Text that isn't a JSON object is reported and gives an empty object; its missing keys then
// compare unequal to the expected values instead of crashing the test.
QJsonObject ParsedObject(const std::string& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    EXPECT_TRUE(document.isObject()) << text;
    return document.object();
}

TEST_F(ZorctlVerify, AfterApplyAllTheMouseHoldsTheStoredSettingsAndVerifyChangesNothing) {
    // The three snapshots are taken before verify runs and compared after both runs, so a write by
    // either output form shows up.
    const auto stored = AllStoredProfiles();
    const Bytes memory = Memory();
    const std::string updates = JsonField(Ctl("dump").output, "update_count");

    const RunResult text = RunZorctl("verify");
    EXPECT_EQ(text.exitCode, kExitOk) << text.output;
    EXPECT_EQ(text.output, "The mouse holds the stored settings\n");
    const RunResult json = RunZorctl("verify --json");
    EXPECT_EQ(json.exitCode, kExitOk) << json.output;
    const QJsonObject report = ParsedObject(json.output);
    EXPECT_EQ(report["equal"], QJsonValue(true)) << json.output;
    // The array has to be present though empty: a missing key would give an undefined value, which
    // isn't equal to it.
    EXPECT_EQ(report["differences"], QJsonValue(QJsonArray())) << json.output;

    EXPECT_EQ(Memory(), memory);
    EXPECT_EQ(JsonField(Ctl("dump").output, "update_count"), updates);
    EXPECT_EQ(AllStoredProfiles(), stored);
}

TEST_F(ZorctlVerify, OneChangedByteIsNamedAloneInTextAndJson) {
    // XOR with a non-zero mask changes a byte whatever it held: 0x00 becomes 0x5A and 0x5A becomes
    // 0x00.
    const auto flip = [](std::uint8_t b) { return static_cast<std::uint8_t>(b ^ 0x5A); };
    // A fixed value suits the rows whose message spells out what the mouse holds, such as a
    // polling rate; there the new value has to be known beforehand.
    const auto set = [](std::uint8_t v) { return [v](std::uint8_t) { return v; }; };
    struct Row {
        std::uint32_t address;
        std::function<std::uint8_t(std::uint8_t)> change;
        std::string line;
        QJsonObject entry;
    };
    const std::uint32_t burst = kAddrMacroBase + kMacroSlotStride * kBurstIndex;
    // Profiles count from zero in addresses and in the JSON but from one in the text, so page 1 is
    // PROFILE2; likewise macro index 2 reads "macro 3". QJsonValue() is JSON null: no profile is
    // concerned, or the rate byte 0 names no rate.
    const Row rows[] = {
        {ProfilePageAddress(1) + kOffsetButtonBlock + 4u,
         flip,
         "PROFILE2 buttons differ",
         {{"what", "buttons"}, {"profile", 1}, {"text", "PROFILE2 buttons differ"}}},
        {ProfilePageAddress(4) + kOffsetPerformanceBlock + 10u,
         flip,
         "PROFILE5 DPI/performance block differs",
         {{"what", "performance"},
          {"profile", 4},
          {"text", "PROFILE5 DPI/performance block differs"}}},
        {ProfilePageAddress(0) + kOffsetLedBlock + kLedBlockSize - 1u,
         flip,
         "PROFILE1 light (colour, brightness, breathing) differs",
         {{"what", "light"},
          {"profile", 0},
          {"text", "PROFILE1 light (colour, brightness, breathing) differs"}}},
        {kAddrReportRateBase + 2u,
         set(1),
         "PROFILE3 polling rate: mouse 1000 Hz, stored 500 Hz",
         {{"what", "pollingRate"},
          {"profile", 2},
          {"text", "PROFILE3 polling rate: mouse 1000 Hz, stored 500 Hz"},
          {"mouse", 1000},
          {"stored", 500}}},
        {kAddrReportRateBase + 4u,
         set(0),
         "PROFILE5 polling rate: mouse no rate, stored 500 Hz",
         {{"what", "pollingRate"},
          {"profile", 4},
          {"text", "PROFILE5 polling rate: mouse no rate, stored 500 Hz"},
          {"mouse", QJsonValue()},
          {"stored", 500}}},
        {kAddrActiveProfile,
         set(0),
         "active profile: mouse PROFILE1, stored PROFILE3",
         {{"what", "activeProfile"},
          {"profile", QJsonValue()},
          {"text", "active profile: mouse PROFILE1, stored PROFILE3"},
          {"mouse", 0},
          {"stored", 2}}},
        // Inside Burst's image (the press of A, a delay, the release).
        {burst + 5u,
         flip,
         "macro 3 \"Burst\" differs",
         {{"what", "macro"},
          {"profile", QJsonValue()},
          {"text", "macro 3 \"Burst\" differs"},
          {"macro", kBurstIndex},
          {"name", "Burst"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const std::uint8_t original = ByteAt(row.address);
        const std::uint8_t changed = row.change(original);
        // A row with a fixed value would prove nothing if the byte already held it.
        ASSERT_NE(changed, original);
        Poke(row.address, changed);

        const RunResult text = RunZorctl("verify");
        EXPECT_EQ(text.exitCode, kExitDiffers) << text.output;
        // The whole output is compared, so a second reported difference fails the row too.
        EXPECT_EQ(text.output, row.line + "\n");
        const RunResult json = RunZorctl("verify --json");
        EXPECT_EQ(json.exitCode, kExitDiffers) << json.output;
        const QJsonObject report = ParsedObject(json.output);
        EXPECT_EQ(report["equal"], QJsonValue(false)) << json.output;
        EXPECT_EQ(report["differences"], QJsonValue(QJsonArray{row.entry})) << json.output;
        EXPECT_EQ(ByteAt(row.address), changed) << "verify wrote the mouse";

        // Without this the next row would find two differences.
        Poke(row.address, original);
    }
    // Outside what an apply writes: the unused Spare's slot and the byte behind a button block.
    Poke(kAddrMacroBase + kMacroSlotStride * (kBurstIndex + 1), 0x77);
    // The block's last byte is at its size minus one, so this offset is the first one past it.
    // Both bytes stay changed while verify must still find the mouse equal.
    Poke(ProfilePageAddress(1) + kOffsetButtonBlock + kButtonBlockSize, 0x77);
    const RunResult after = RunZorctl("verify");
    EXPECT_EQ(after.exitCode, kExitOk) << after.output;
}

TEST_F(ZorctlVerify, WithoutAMouseOrWhenAReadFailsItSaysSo) {
    struct Row {
        const char* fault;
        int exitCode;
        const char* told;
    };
    const Row rows[] = {
        {"unplug", kExitUsage, "WARNING: PLEASE CONNECT YOUR MOUSE DEVICE"},
        {"fail 1 31", kExitNotWritten,
         "could not be read: the mouse gave no usable answer (transfer error 31)"},
        {"unplug-after 30", kExitNotWritten,
         "could not be read: the mouse was unplugged (transfer error 1167)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        // Undoes the unplugging an earlier row left behind.
        ASSERT_EQ(Ctl("plug").exitCode, 0);
        ASSERT_EQ(Ctl(row.fault).exitCode, 0);
        const RunResult r = RunZorctl("verify --json");
        EXPECT_EQ(r.exitCode, row.exitCode) << r.output;
        EXPECT_NE(r.output.find(row.told), std::string::npos) << r.output;
        // A failed read must not leave half a report: the field that states the result may not
        // appear at all, even with --json.
        EXPECT_EQ(r.output.find("\"equal\""), std::string::npos) << r.output;
    }
}

// A spoilt answer is a failed read, never the mouse's memory; once the fault is spent the
// mouse is written and read as before.
TEST_F(ZorctlVerify, ASpoiltAnswerIsAFailedReadAndTheMouseWorksAfterIt) {
    const char* const kinds[] = {"short", "empty", "id", "echo"};
    int profile = 0;
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(Ctl(std::string("spoil ") + kind + " 1").exitCode, 0);
        const RunResult failed = RunZorctl("verify --json");
        EXPECT_EQ(failed.exitCode, kExitNotWritten) << failed.output;
        EXPECT_NE(
            failed.output.find("could not be read: the mouse gave no usable answer (transfer error 31)"),
            std::string::npos)
            << failed.output;
        EXPECT_EQ(failed.output.find("\"equal\""), std::string::npos) << failed.output;

        // Gives 1, 2, 3 and 4 over the four kinds, so each round selects a profile other than the
        // last one and the byte read back has to come from this round's write.
        profile = (profile + 1) % 5;
        // No command clears the fault: the failed verify has used it up, so these commands must
        // succeed straight away.
        const RunResult select = RunZorctl("select-profile " + std::to_string(profile));
        ASSERT_EQ(select.exitCode, kExitOk) << select.output;
        EXPECT_EQ(ByteAt(kAddrActiveProfile), profile);
        const RunResult apply = RunZorctl("apply --all");
        EXPECT_EQ(apply.exitCode, kExitOk) << apply.output;
        const RunResult verified = RunZorctl("verify");
        EXPECT_EQ(verified.exitCode, kExitOk) << verified.output;
    }
}

}  // namespace
}  // namespace zor::test
