// The desktop entries and the metainfo as the desktop's own tools read them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;

const fs::path kDesktop = ZOR_DESKTOP_DIR;
const fs::path kAppEntry = kDesktop / "applications" / ZOR_APP_ID ".desktop";
const fs::path kAutostartEntry = kDesktop / "autostart" / ZOR_MONITOR_ID ".desktop";
const fs::path kMetainfo = kDesktop / "metainfo" / ZOR_APP_ID ".metainfo.xml";

std::string Text(const fs::path& path) {
    const auto bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

bool HasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(DesktopFiles, EntriesPassTheValidator) {
    for (const fs::path& entry : {kAppEntry, kAutostartEntry}) {
        const FinishedProgram run =
            RunToEnd({FindOnPath("desktop-file-validate").string(), entry.string()});
        EXPECT_EQ(run.exitCode, 0) << entry << "\n" << run.output;
        // Hints are printed without failing; the entries have none.
        EXPECT_EQ(run.output, "") << entry;
    }
}

TEST(DesktopFiles, MetainfoPassesTheValidator) {
    const FinishedProgram run = RunToEnd({FindOnPath("appstreamcli").string(), "validate",
                                          "--no-net", "--pedantic", kMetainfo.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("W: "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("E: "), std::string::npos) << run.output;
}

TEST(DesktopFiles, EntriesAreTranslatedAndStartTheLinkedPrograms) {
    struct Case {
        fs::path entry;
        const char* exec;
    };
    for (const Case& c : {Case{kAppEntry, "Exec=zorcfg"}, Case{kAutostartEntry, "Exec=zormon"}}) {
        const std::string text = Text(c.entry);
        EXPECT_TRUE(HasLine(text, c.exec)) << c.entry;
        EXPECT_TRUE(HasLine(text, "Icon=" ZOR_APP_ID)) << c.entry;
        for (const char* key : {"Name[de]=", "Name[zh_CN]=", "Comment[de]=", "Comment[zh_CN]="}) {
            EXPECT_NE(("\n" + text).find(std::string("\n") + key), std::string::npos)
                << c.entry << " " << key;
        }
    }
    EXPECT_TRUE(HasLine(Text(kAppEntry), "Categories=Settings;HardwareSettings;"));
}

// The session's startup settings list and switch off only entries that are shown and enabled.
TEST(DesktopFiles, AutostartEntryCanBeSwitchedOff) {
    const std::string text = Text(kAutostartEntry);
    EXPECT_TRUE(HasLine(text, "X-GNOME-Autostart-enabled=true"));
    for (const char* hiding : {"NoDisplay=", "Hidden=", "OnlyShowIn=", "NotShowIn="}) {
        EXPECT_EQ(text.find(hiding), std::string::npos) << hiding;
    }
}

TEST(DesktopFiles, MetainfoProvidesTheMouseFromConfigIni) {
    const std::string text = Text(kMetainfo);
    EXPECT_NE(text.find("<id>" ZOR_APP_ID "</id>"), std::string::npos);
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">" ZOR_APP_ID ".desktop</launchable>"),
              std::string::npos);
    // The shipped config.ini names the mouse as HID\VID_1D57&PID_FA60&MI_01&Col02.
    EXPECT_NE(text.find("<modalias>usb:v1D57pFA60d*</modalias>"), std::string::npos) << text;
    EXPECT_EQ(text.find("<modalias>", text.find("</modalias>")), std::string::npos)
        << "one device, one modalias";
}

}  // namespace
}  // namespace zor::test
