// zorctl set, export and import against the stored profiles, each test in its own HOME.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config_core/settings_rules.h"
#include "profile/profile_records.h"
#include "tests/cli/run_zorctl.h"
#include "tests/cli/stored_profile.h"
#include "tests/support/temp_env.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;
using Bytes = ProfileBytes;

// No simulator is started here, so apply ends with 2 and the tests judge the commands by what they
// store.
class ZorctlSettings : public ::testing::Test {
protected:
    // An apply without a mouse saves all five profiles, so each has the record it keeps from
    // now on (a profile never saved gets a new time stamp at each start).
    void SetUp() override { ASSERT_EQ(RunZorctl("apply").exitCode, 2); }

    // Must stay the first member: socket_ takes its path from home_, and members are built in the
    // order of their declaration.
    TempHome home_;
    ScopedEnv backend_{"ZOR_HID_BACKEND", "sim"};
    ScopedEnv socket_{"ZOR_SIM_SOCKET", (home_.RuntimeDir() / "no-mouse.sock").string()};
};

// Each command changes exactly what the window's control changes, in that profile only. The rows
// run in order in one HOME; the current profile is PROFILE3 (index 2).
TEST_F(ZorctlSettings, EachSettingStoresWhatTheWindowsControlStores) {
    // Pairs a command with the slot it may change and the same change made directly on the
    // profile's configuration.
    struct Row {
        const char* command;
        int slot;
        std::function<void(TMOUSECONFIGINFO&)> window;
    };
    // Later rows build on earlier ones. Level 3 of PROFILE5 is unlinked before it gets 400 and
    // 12000, and linking it again must change the flag alone and leave both values. UseDiffentXY
    // is 1 while the axes are linked and 0 while they are not.
    const Row rows[] = {
        {"set rate 1000", 2, [](auto& c) { c.ReportRate = kReportRates[3]; }},
        {"set --profile 0 rate 125", 0, [](auto& c) { c.ReportRate = kReportRates[0]; }},
        {"set --profile 0 dpi 2 800", 0,
         [](auto& c) {
             // Level 2 is index 1. Its axes are linked, so the single number is expected in both
             // of them.
             SetDpiValue(c, 1, false, 800);
             SetDpiValue(c, 1, true, 800);
         }},
        {"set --profile 4 dpi-link 3 off", 4, [](auto& c) { c.UseDiffentXY[2] = 0; }},
        {"set --profile 4 dpi 3 400 12000", 4,
         [](auto& c) {
             // Unlinked, the level takes two numbers: the first is stored with false, the second
             // with true.
             SetDpiValue(c, 2, false, 400);
             SetDpiValue(c, 2, true, 12000);
         }},
        {"set --profile 4 dpi-link 3 on", 4, [](auto& c) { c.UseDiffentXY[2] = 1; }},
        {"set dpi-on 1 off", 2, [](auto& c) { (void)SwitchDpiLevel(c, 0, false); }},
        {"set dpi-on 1 on", 2, [](auto& c) { (void)SwitchDpiLevel(c, 0, true); }},
        {"set dpi-level 4", 2, [](auto& c) { c.CurrentCPIIndex = 3; }},
        {"set color '#FF8800'", 2,
         [](auto& c) {
             c.LEDConfig.R = 0xFF;
             c.LEDConfig.G = 0x88;
             c.LEDConfig.B = 0x00;
         }},
        {"set --profile 1 color 7", 1,
         [](auto& c) {
             // A number from 1 to 33 picks a swatch, counted from 1, so 7 is element 6. Six hex
             // digits are taken as a colour instead.
             c.LEDConfig.R = kSwatchColors[6].r;
             c.LEDConfig.G = kSwatchColors[6].g;
             c.LEDConfig.B = kSwatchColors[6].b;
         }},
        {"set brightness low", 2, [](auto& c) { c.LEDConfig.BRIGHT_LEVEL = 1; }},
        {"set breathing high", 2, [](auto& c) { c.LEDConfig.BREATH_SPEED = kBreathSpeedByTag[3]; }},
        {"set breathing 6", 2, [](auto& c) { c.LEDConfig.BREATH_SPEED = kBreathSpeedByTag[1]; }},
        {"set pointer-speed 20", 2, [](auto& c) { c.PointerSpeed = kPointerSpeedMax; }},
        {"set acceleration 3", 2, [](auto& c) { c.PointerAcceleration = kAccelerationMax; }},
        {"set wheel-lines 1", 2, [](auto& c) { c.VWheelSpeed = kWheelLinesMin; }},
        {"set double-click 900", 2,
         [](auto& c) {
             // The limit goes to a slider position and back to milliseconds, so the expected value
             // is the one that position stands for, with whatever rounding the slider brings.
             c.DoubleClickSpeed = static_cast<std::uint16_t>(
                 DoubleClickMilliseconds(DoubleClickSliderValue(kDoubleClickMax)));
         }},
    };
    // Starts as the state SetUp left and is carried from row to row, so each command is checked
    // against the sum of all changes so far.
    std::array<Bytes, kProfileCount> expected = AllStoredProfiles();
    for (const Row& row : rows) {
        // Read before the command runs, so the expected bytes come from the old state plus the
        // window's change and not from the command's own result.
        auto info = StoredProfile(row.slot);
        row.window(info->ConfigInfo);
        expected[row.slot] = BytesOfProfile(*info);
        const RunResult r = RunZorctl(row.command);
        ASSERT_EQ(r.exitCode, 0) << row.command << "\n" << r.output;
        const std::array<Bytes, kProfileCount> stored = AllStoredProfiles();
        for (int slot = 0; slot < kProfileCount; ++slot) {
            // All slots are compared after each command, which also catches a write to the wrong
            // profile. Comparing inside EXPECT_TRUE keeps a failure down to the command and the
            // profile, without printing whole records.
            EXPECT_TRUE(stored[slot] == expected[slot]) << row.command << ": PROFILE" << slot + 1;
        }
    }
    // The window's save keeps a profile in its file as well as in the settings value.
    EXPECT_EQ(ReadFileBytes(home_.Home() / "Documents" / "QELProfile" / "QELProfile5.pfd"),
              expected[4]);
}

TEST_F(ZorctlSettings, RefusesWhatTheWindowsControlsCannotProduce) {
    // Leaves level 1 as the only level on in PROFILE2, which the first two rows below depend on:
    // level 1 cannot be switched off, and level 2 cannot become current.
    for (const char* level : {"2", "3", "4", "5"}) {
        ASSERT_EQ(RunZorctl(std::string("set --profile 1 dpi-on ") + level + " off").exitCode, 0);
    }
    // Taken after the preparation above, so that only a refused command could make the final
    // comparison fail.
    const std::array<Bytes, kProfileCount> before = AllStoredProfiles();
    struct Row {
        const char* command;
        int exitCode;
        const char* says;
    };
    // The exit codes separate the kinds of refusal: 12 for a valid value that the profile's
    // present state forbids, 10 for a value or level outside its set, 11 for a colour that cannot
    // be read, and 2 for a wrong command line. The values sit at the edges: 16450 is one step past
    // the DPI maximum, 125 is in range but no multiple of 50, and 34 is one past the last swatch.
    const Row rows[] = {
        {"set --profile 1 dpi-on 1 off", 12, "only level on"},
        {"set --profile 1 dpi-level 2", 12, "is off and cannot be current"},
        {"set dpi 2 800 1600", 12, "LINK XY is on"},
        {"set dpi 1 49", 10, "50 to 16400 in steps of 50"},
        {"set dpi 1 16450", 10, "out of range"},
        {"set dpi 1 125", 10, "in steps of 50"},
        {"set dpi 6 800", 10, "DPI level '6'"},
        {"set dpi-on 0 on", 10, "DPI level '0'"},
        {"set dpi-link 1 maybe", 10, "on or off"},
        {"set rate 300", 10, "125, 250, 500 or 1000"},
        {"set double-click 199", 10, "200 to 900"},
        {"set acceleration 4", 10, "0 to 3"},
        {"set wheel-lines 0", 10, "1 to 10"},
        {"set pointer-speed 21", 10, "1 to 20"},
        {"set pointer-speed 5x", 10, "out of range"},
        {"set brightness 4", 10, "off, low, medium, high"},
        {"set breathing 2", 10, "full, low, medium, high"},
        {"set color 34", 11, "swatch number 1 to 33"},
        {"set color 0", 11, "colour '0'"},
        {"set color '#ff88'", 11, "neither hex"},
        {"set color gg8800", 11, "neither hex"},
        {"set --profile 5 rate 500", 2, "0 (PROFILE1) to 4 (PROFILE5)"},
        {"set volume 3", 2, "unknown setting 'volume'"},
        {"set rate", 2, "usage: zorctl set rate HZ"},
        {"set --loud rate 500", 2, "unknown option '--loud'"},
    };
    for (const Row& row : rows) {
        const RunResult r = RunZorctl(row.command);
        // A failed expectation does not end the loop, so one run reports every row that differs.
        EXPECT_EQ(r.exitCode, row.exitCode) << row.command << "\n" << r.output;
        EXPECT_NE(r.output.find(row.says), std::string::npos) << row.command << "\n" << r.output;
    }
    // One comparison after the loop covers all the refusals: none of them may have stored even
    // part of a change.
    EXPECT_TRUE(AllStoredProfiles() == before);
}

TEST_F(ZorctlSettings, ExportThenImportIntoAnotherSlotIsByteForByte) {
    ASSERT_EQ(RunZorctl("set --profile 0 color 123456").exitCode, 0);
    ASSERT_EQ(RunZorctl("set --profile 0 dpi 5 3200").exitCode, 0);
    const TempDir dir;
    const RunResult out = RunZorctl("export --profile 0 " + (dir.Path() / "mine").string());
    ASSERT_EQ(out.exitCode, 0) << out.output;
    // The export was given the name without an extension; zorctl adds .pfd itself.
    const fs::path file = dir.Path() / "mine.pfd";
    const Bytes exported = ReadFileBytes(file);
    EXPECT_EQ(exported, BytesOfProfile(*StoredProfile(0)));

    // PROFILE5 lies next to the import's target and has to come through unchanged.
    const Bytes untouched = BytesOfProfile(*StoredProfile(4));
    const RunResult in = RunZorctl("import --profile 3 " + file.string());
    ASSERT_EQ(in.exitCode, 0) << in.output;
    EXPECT_EQ(BytesOfProfile(*StoredProfile(3)), exported);
    EXPECT_EQ(ReadFileBytes(home_.Home() / "Documents" / "QELProfile" / "QELProfile4.pfd"),
              exported);
    EXPECT_EQ(BytesOfProfile(*StoredProfile(4)), untouched);

    // Into the current profile (index 2) without --profile.
    ASSERT_EQ(RunZorctl("import " + file.string()).exitCode, 0);
    // This slot still held its own settings until now, so equality shows that an import without
    // --profile goes to the current profile.
    EXPECT_EQ(BytesOfProfile(*StoredProfile(2)), exported);
    const RunResult show = RunZorctl("show");
    EXPECT_NE(show.output.find("LED: colour 18, 52, 86"), std::string::npos) << show.output;
}

// Only a regular file of this version and size is taken. What is no file to read says why,
// and a FIFO is refused without waiting for a writer that never comes.
TEST_F(ZorctlSettings, ImportTellsAFileThatCannotBeReadFromOneOfAnotherVersion) {
    const TempDir dir;
    const fs::path good = dir.Path() / "good.pfd";
    ASSERT_EQ(RunZorctl("export --profile 0 " + good.string()).exitCode, 0);
    const Bytes bytes = ReadFileBytes(good);
    Bytes otherVersion = bytes;
    // Changes one bit and keeps the length, so the version is the only thing wrong with this file.
    otherVersion[0] ^= 1;  // FFileVersion
    // One byte too few here and one too many below: the size has to match exactly, and a longer
    // file is not simply cut to fit.
    const Bytes shorter(bytes.begin(), bytes.end() - 1);
    Bytes longer = bytes;
    longer.push_back(0);
    const fs::path fifo = dir.Path() / "fifo.pfd";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir.Path() / "folder.pfd");
    WriteFileBytes(dir.Path() / "version.pfd", otherVersion);
    WriteFileBytes(dir.Path() / "short.pfd", shorter);
    WriteFileBytes(dir.Path() / "long.pfd", longer);
    const std::array<Bytes, kProfileCount> before = AllStoredProfiles();
    struct Row {
        const char* file;
        int exitCode;
        const char* says;
    };
    // Exit 15 means that the path could not be read as a file, and 13 that it was read but does
    // not hold a profile of this version. A wrong size gets the same message as a wrong version.
    const Row refused[] = {
        {"missing.pfd", 15, "cannot be read: No such file or directory"},
        {"fifo.pfd", 15, "cannot be read: not a regular file"},
        {"folder.pfd", 15, "cannot be read: Is a directory"},
        {"version.pfd", 13, "GAMING MOUSE PROFILE VERSION INCORRECT!"},
        {"short.pfd", 13, "GAMING MOUSE PROFILE VERSION INCORRECT!"},
        {"long.pfd", 13, "GAMING MOUSE PROFILE VERSION INCORRECT!"},
    };
    for (const Row& row : refused) {
        const RunResult r = RunZorctl("import --profile 1 " + (dir.Path() / row.file).string());
        EXPECT_EQ(r.exitCode, row.exitCode) << row.file << "\n" << r.output;
        EXPECT_NE(r.output.find(row.says), std::string::npos) << row.file << "\n" << r.output;
    }
    EXPECT_TRUE(AllStoredProfiles() == before);

    // The intact file goes into the same slot with the same command, which shows that the refusals
    // above were due to the files.
    const RunResult taken = RunZorctl("import --profile 1 " + good.string());
    EXPECT_EQ(taken.exitCode, 0) << taken.output;
    EXPECT_EQ(BytesOfProfile(*StoredProfile(1)), bytes);
}

// The system's reason here is a parent that is not a folder, yet the user gets the general message
// about saving, with exit code 14.
TEST_F(ZorctlSettings, ExportIntoAFolderThatTakesNoFileSaysSo) {
    const TempDir dir;
    WriteFileBytes(dir.Path() / "plain", {1});
    // Under a plain file no folder entry can be made, whoever runs the test.
    const RunResult r = RunZorctl("export " + (dir.Path() / "plain" / "p.pfd").string());
    EXPECT_EQ(r.exitCode, 14) << r.output;
    EXPECT_NE(r.output.find("No permission to save file!please change directory!"),
              std::string::npos)
        << r.output;
}

// In a folder everyone may write to (sticky, as /tmp), a link another user planted is not
// followed, even by root: the kernel would not follow it either. The user's own link is.
TEST_F(ZorctlSettings, ExportFollowsALinkInASharedFolderOnlyWhenItIsTheUsers) {
    const TempDir dir;
    const fs::path shared = dir.Path() / "shared";
    fs::create_directory(shared);
    fs::create_directory(dir.Path() / "outside");
    const Bytes profile = BytesOfProfile(*StoredProfile(2));
    // Differs from any profile, so the bytes left in a file tell whether the export reached it.
    const Bytes victim{'k', 'e', 'e', 'p'};
    // When link is set, the name given to export is a symbolic link to a file in the other folder;
    // othersLink also hands that link to another user.
    struct Row {
        const char* what;
        const char* name;
        bool link;
        bool othersLink;
        int exitCode;
    };
    const Row rows[] = {
        {"plain file", "plain.pfd", false, false, 0},
        {"own link", "own.pfd", true, false, 0},
        {"another user's link", "planted.pfd", true, true, 14},  // needs root: last
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // GTEST_SKIP returns from the whole test, not just from this round, so a row placed after
        // the one needing root would not run for ordinary users.
        if (row.othersLink && ::geteuid() != 0) {
            GTEST_SKIP() << "a link of another user needs lchown as root";
        }
        const fs::path name = shared / row.name;
        const fs::path target = dir.Path() / "outside" / row.name;
        // The old content goes where the export would land: into the link's target, or into the
        // named file itself. Each export therefore meets an existing file.
        WriteFileBytes(row.link ? target : name, victim);
        if (row.link) {
            fs::create_symlink(target, name);
            if (row.othersLink) {
                // lchown changes the owner of the link and not of its target, and a group of -1
                // leaves the group as it is.
                ASSERT_EQ(::lchown(name.c_str(), 65534, static_cast<gid_t>(-1)), 0);
            }
        }
        // chmod sets the mode exactly, whereas a mode given at creation would be reduced by the
        // umask. The leading 1 is the sticky bit, and 777 lets everyone write.
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        const RunResult r = RunZorctl("export " + name.string());
        EXPECT_EQ(r.exitCode, row.exitCode) << r.output;
        // An accepted export leaves the profile here; a refused one must leave the old four bytes.
        EXPECT_EQ(ReadFileBytes(row.link ? target : name), row.exitCode == 0 ? profile : victim);
        if (row.link) {
            // The export has to write through the link: replacing it with a regular file would
            // leave the target with its old content.
            EXPECT_TRUE(fs::is_symlink(name));
        }
        if (row.othersLink) {
            // The usual message for a failed save, followed by the reason, so the user can tell
            // this case from a folder without write permission.
            EXPECT_NE(r.output.find("No permission to save file!please change directory! (not "
                                    "following a link of another user"),
                      std::string::npos)
                << r.output;
        }
    }
}

}  // namespace
}  // namespace zor::test
