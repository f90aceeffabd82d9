// zorctl app: the rules of a profile per application, stored in the user's config folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/peer_messages.h"
#include "tests/cli/listening_monitor.h"
#include "tests/cli/run_zorctl.h"
#include "tests/monitor_app/openbox_desktop.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;

// The commands a test runs share the rules file under home_, so its steps build on one another.
// With DISPLAY emptied, a list taken here reports that the window in front is not known, unless a
// test sets a display of its own.
class ZorctlApp : public ::testing::Test {
protected:
    [[nodiscard]] fs::path RulesFile() const {
        return home_.ConfigHome() / "zor" / "applications.conf";
    }
    // Gives the whole file with its blank lines and line ends, so a test can compare it byte for
    // byte. A file that cannot be opened gives an empty string.
    [[nodiscard]] std::string RulesText() const {
        std::ifstream in(RulesFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempHome home_;
    // Whatever desktop runs the tests: none, unless a test makes one.
    ScopedEnv display_{"DISPLAY", ""};
};

TEST_F(ZorctlApp, EditsAreStoredPrivatelyListedAndToldToTheMonitor) {
    ListeningMonitor monitor;
    ASSERT_TRUE(monitor.Listening());
    struct Step {
        const char* command;
        int exitCode;
        // An empty string is found at position 0 of whatever was printed, so such a row checks the
        // exit code and the message only.
        const char* says;  // a part of the output, or ""
        bool told;         // the running monitor hears of it
    };
    // The rows depend on their order. The first add also turns following on: the list before it
    // says off, the one after it says on. "FireFox" then matches the stored "firefox", so the
    // entry keeps its first spelling and its place and only PROFILE2 becomes PROFILE3. "profile4"
    // is stored as PROFILE4.
    const Step steps[] = {
        {"app list", 0, "following: off", false},
        {"app add firefox PROFILE2", 0, "", true},
        {"app list", 0, "following: on\nexe\tPROFILE2\tfirefox\n", false},
        {"app add 'Counter-Strike 2' profile4 --by title", 0, "", true},
        {"app add FireFox PROFILE3", 0, "", true},  // the same application: its profile changes
        {"app list", 0, "exe\tPROFILE3\tfirefox\ntitle\tPROFILE4\tCounter-Strike 2\n", false},
        {"app list --json", 0,
         "{\"following\":true,\"front_window_known\":false,\"rules\":[{\"application\":\"firefox\","
         "\"by\":\"exe\","
         "\"profile\":\"PROFILE3\"},{\"application\":\"Counter-Strike 2\",\"by\":\"title\","
         "\"profile\":\"PROFILE4\"}],\"problems\":[]}",
         false},
        {"app add game PROFILE6", 10, "unknown profile 'PROFILE6'", false},
        {"app add game PROFILE2 --by window", 2, "--by takes exe, class or title", false},
        {"app remove firefox --by class", 20, "no rule for 'firefox'", false},
        {"app remove firefox", 0, "", true},
        {"app following off", 0, "", true},
        {"app list", 0, "following: off\ntitle\tPROFILE4\tCounter-Strike 2\n", false},
        {"app", 2, "usage: zorctl app", false},
    };
    // Counts the messages due so far. Received() is compared with the running total, so a refused
    // edit or a plain list that sends a message fails just as a missing one does.
    std::size_t told = 0;
    for (const Step& step : steps) {
        const RunResult r = RunZorctl(step.command);
        EXPECT_EQ(r.exitCode, step.exitCode) << step.command << "\n" << r.output;
        EXPECT_NE(r.output.find(step.says), std::string::npos) << step.command << "\n" << r.output;
        if (step.told) ++told;
        const std::vector<PeerFrame> received = monitor.Received();
        ASSERT_EQ(received.size(), told) << step.command;
        // The size check above is an ASSERT, and told is at least 1 here, so back() has an element
        // to give.
        if (step.told) {
            EXPECT_EQ(received.back().message, MSG_APP_RULES_CHANGED);
        }
    }
    // The rules file must be readable and writable by its owner only, mode 0600.
    EXPECT_EQ(fs::status(RulesFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A line the user typed that is no rule is told by its number; an edit keeps every line the
// user wrote where it stands.
TEST_F(ZorctlApp, ABrokenLineIsToldAndTheUsersLinesAreKept) {
    // No zorctl command has run yet in this home, and an ofstream does not create folders: without
    // this the write below would fail silently.
    fs::create_directories(RulesFile().parent_path());
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // zorctl reads it.
    std::ofstream(RulesFile())
        << "# mine\nfollowing on\nexe PROFILE9 game\n\nclass PROFILE1 Steam\n";

    const RunResult list = RunZorctl("app list");
    EXPECT_EQ(list.exitCode, 0) << list.output;
    EXPECT_NE(list.output.find("line 3: unknown profile \"PROFILE9\""), std::string::npos)
        << list.output;
    EXPECT_NE(list.output.find("class\tPROFILE1\tSteam"), std::string::npos) << list.output;

    ASSERT_EQ(RunZorctl("app add editor PROFILE5").exitCode, 0);
    ASSERT_EQ(RunZorctl("app remove steam").exitCode, 0);
    // "steam" removes the rule written as "Steam", so its line is gone. The comment, the broken
    // rule and the blank line stay, and the new rule stands after them.
    EXPECT_EQ(RulesText(), "# mine\nfollowing on\nexe PROFILE9 game\n\nexe PROFILE5 editor\n");
}

// Without a window manager that tells the window in front no rule fires: the list says so.
TEST_F(ZorctlApp, TheListSaysWhetherTheWindowInFrontCanBeKnownHere) {
    std::string error;
    const std::unique_ptr<OpenboxDesktop> managed = OpenboxDesktop::Start(home_.Home(), {}, error);
    // A machine where the openbox desktop cannot start skips the test; the bare server failing to
    // start is a failure.
    if (!managed) GTEST_SKIP() << error;
    const std::unique_ptr<Xvfb> bare = Xvfb::Start(error);
    ASSERT_NE(bare, nullptr) << error;
    struct Case {
        const char* display;  // nullptr: not set
        bool known;
        const char* says;
    };
    const Case cases[] = {
        {nullptr, false, "the window in front cannot be known here (no X display"},
        {bare->Name().c_str(), false,
         "the window in front cannot be known here (no window manager tells which window is in "
         "front"},
        {managed->DisplayName().c_str(), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display != nullptr ? c.display : "no DISPLAY");
        // Hides the fixture's empty DISPLAY for one row. The guard cannot be given a null pointer,
        // so the first row passes "" and then removes the variable by hand.
        const ScopedEnv display("DISPLAY", c.display != nullptr ? c.display : "");
        if (c.display == nullptr) ::unsetenv("DISPLAY");
        const RunResult text = RunZorctl("app list");
        EXPECT_EQ(text.exitCode, 0) << text.output;
        EXPECT_NE(text.output.find(c.says), std::string::npos) << text.output;
        // Checks both directions: the phrase must be missing when the window can be known and
        // present when it cannot. The search above proves nothing for the row whose text is empty.
        EXPECT_EQ(text.output.find("cannot be known") == std::string::npos, c.known) << text.output;
        // Error output is dropped so that only the JSON is searched.
        const RunResult json = RunZorctl("app list --json 2>/dev/null");
        EXPECT_NE(
            json.output.find(std::string("\"front_window_known\":") + (c.known ? "true" : "false")),
            std::string::npos)
            << json.output;
    }
}

}  // namespace
}  // namespace zor::test
