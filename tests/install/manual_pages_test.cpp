// Each program's --version and --help, answered without a desktop, and its manual page: clean
// for groff and naming every option and command the help names.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"

namespace zor::test {
namespace {

namespace fs = std::filesystem;

// Options (-h, --socket) anywhere and command words at the start of an indented help line.
std::set<std::string> NamesInHelp(const std::string& help) {
    std::set<std::string> names;
    // An option counts only at the start of the text or after a space, bracket, bar or comma:
    // "[--socket" gives "--socket", while the hyphen in "select-profile" gives nothing.
    const std::regex option(R"((?:^|[\s\[|,(])(--?[a-z][a-z-]*))");
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) {
        // Group 1 leaves out the character matched in front of the name.
        names.insert((*it)[1]);
    }
    // Exactly two spaces and then a letter: "  select-profile N" gives "select-profile", while
    // more deeply indented continuation lines do not match.
    const std::regex command(R"((?:^|\n)  ([a-z][a-z-]*))");
    for (std::sregex_iterator it(help.begin(), help.end(), command), end; it != end; ++it) {
        names.insert((*it)[1]);
    }
    return names;
}

// The page's text with troff's escaped hyphens made plain.
std::string PageText(const fs::path& page) {
    const auto bytes = ReadFileBytes(page);
    const std::string source(bytes.begin(), bytes.end());
    // The pattern is a backslash followed by a hyphen, so "\-\-help" in the source becomes
    // "--help" and can be compared with the names from the help.
    return std::regex_replace(source, std::regex(R"(\\-)"), "-");
}

// Finds the word standing alone. The hyphen counts as part of a word, so "-h" is not found inside
// "--help", nor "show" inside "show-all". A rejected hit moves the search on by one character.
bool HasWord(const std::string& text, const std::string& word) {
    const auto partOfWord = [](char c) {
        // isalnum is undefined for negative values, which a plain char can hold for bytes outside
        // ASCII.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
    };
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool startsWord = at == 0 || !partOfWord(text[at - 1]);
        const bool endsWord =
            at + word.size() == text.size() || !partOfWord(text[at + word.size()]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

// Runs each test once per program name. The name alone gives both the path of the program and that
// of its page, as in zorctl and zorctl.1.
class ProgramManual : public ::testing::TestWithParam<const char*> {
protected:
    static fs::path Program() { return fs::path(ZOR_PROGRAM_DIR) / GetParam(); }
    static fs::path Page() {
        return fs::path(ZOR_SOURCE_DIR) / "assets" / "man" / (std::string(GetParam()) + ".1");
    }
};

// No display and a platform that needs one: the answer must come before Qt starts.
TEST_P(ProgramManual, VersionAndHelpNeedNoDesktop) {
    const TempHome home;
    const ScopedEnv display("DISPLAY", "");
    const ScopedEnv wayland("WAYLAND_DISPLAY", "");
    const ScopedEnv platform("QT_QPA_PLATFORM", "xcb");

    const FinishedProgram version = RunToEnd({Program().string(), "--version"});
    EXPECT_EQ(version.exitCode, 0);
    // An exact match: one name, one space, the version and a newline, so any additional line in
    // the output fails.
    EXPECT_EQ(version.output, std::string(GetParam()) + " " ZOR_VERSION "\n");

    for (const char* option : {"--help", "-h"}) {
        const FinishedProgram help = RunToEnd({Program().string(), option});
        EXPECT_EQ(help.exitCode, 0) << option << "\n" << help.output;
        EXPECT_TRUE(help.output.starts_with("usage: " + std::string(GetParam()))) << option << "\n"
                                                                                  << help.output;
    }
}

TEST_P(ProgramManual, GroffHasNothingToWarnAbout) {
    // -ww turns on all of groff's warnings and -z suppresses the formatted page, so whatever is
    // still printed is a complaint.
    const FinishedProgram run =
        RunToEnd({FindOnPath("groff").string(), "-man", "-ww", "-z", Page().string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
}

TEST_P(ProgramManual, PageNamesWhatTheHelpNames) {
    const FinishedProgram help = RunToEnd({Program().string(), "--help"});
    ASSERT_EQ(help.exitCode, 0) << help.output;
    const std::set<std::string> names = NamesInHelp(help.output);
    // Guards the loop below: if the patterns found nothing in the help, it would run zero times
    // and pass.
    EXPECT_TRUE(names.contains("--version")) << help.output;
    const std::string page = PageText(Page());
    for (const std::string& name : names) {
        EXPECT_TRUE(HasWord(page, name)) << name << " is missing from " << Page();
    }
    for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS",
                                ".SH FILES", ".SH ENVIRONMENT", ".SH SEE ALSO"}) {
        EXPECT_NE(page.find(section), std::string::npos) << section;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramManual,
                         ::testing::Values("zorcfg", "zormon", "zorctl", "zorsim"));

}  // namespace
}  // namespace zor::test
