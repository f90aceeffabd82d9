// The bash completion script, sourced into bash and driven as bash drives it on Tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/run_zorctl.h"
#include "tests/support/temp_env.h"

namespace zor::test {
namespace {

// The words the completion offers for the command line `line`, the cursor on its last word.
std::vector<std::string> Offered(const std::string& line) {
    // Sets what bash sets before it calls a completion function: the words, with the program as
    // word 0, and the index of the last one. `line` goes in unescaped, so bash itself splits it
    // and takes off its quotes, and a line ending in '' gives an empty last word.
    const std::string script = "source '" ZOR_COMPLETION_SCRIPT "'\nCOMP_WORDS=(" ZOR_ZORCTL_PATH
                               " " +
                               line + ")\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n" +
                               "_zorctl\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
    std::vector<std::string> words;
    // The quotes around EOF keep the outer shell from expanding the dollar signs meant for the
    // inner bash. The two options keep the user's own startup files out.
    FILE* pipe = ::popen(("bash --norc --noprofile -s <<'EOF'\n" + script + "EOF").c_str(), "r");
    if (pipe == nullptr) return words;
    std::string out;
    std::array<char, 4096> buf{};
    for (std::size_t n = 0; (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0;) {
        out.append(buf.data(), n);
    }
    ::pclose(pipe);
    std::istringstream lines(out);
    for (std::string word; std::getline(lines, word);) {
        // With nothing to offer, printf still prints one empty line; dropping it makes "no offers"
        // an empty list.
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

TEST(ZorctlCompletion, OffersCommandsFunctionsAndKeys) {
    using Words = std::vector<std::string>;
    struct Row {
        const char* line;
        Words offered;
    };
    // A word with parentheses is offered with backslashes, so that the shell takes it as typed.
    // The last row expects nothing, since CLICK takes no argument.
    const Row rows[] = {
        {"bu", {"button"}},
        {"se", {"select-profile", "set"}},
        {"button 3 right", {"RIGHT_CLICK"}},
        {"button --profile 1 3 dpi", {"DPI_SWITCH", "DPI_+", "DPI_-"}},
        {"button 3 'mute('", {"MUTE\\(MICROPHONE\\)"}},
        {"button 3 single_key page_", {"PAGE_UP", "PAGE_DOWN"}},
        {"button 3 combo_key f1",
         {"F1", "F10", "F11", "F12", "F13", "F14", "F15", "F16", "F17", "F18", "F19"}},
        {"macro add-", {"add-delay", "add-key", "add-mouse"}},
        {"macro add-key Macro1 esc", {"ESC"}},
        {"button 3 click x", {}},
    };
    for (const Row& row : rows) {
        Words offered = Offered(row.line);
        Words expected = row.offered;
        // Both lists are sorted because the order of the offers is not part of the check.
        std::sort(offered.begin(), offered.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(offered, expected) << row.line;
    }
}

// The lists come from zorctl; each of its words is one the command takes.
TEST(ZorctlCompletion, EveryOfferedWordIsTaken) {
    const TempHome home;
    const RunResult help = RunZorctl("help");
    const std::vector<std::string> commands = Offered("''");
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(commands.empty());
    for (const std::string& command : commands) {
        // Help must have the command at the start of a line, indented by two blanks; a mention
        // inside a sentence does not count.
        EXPECT_NE(help.output.find("\n  " + command), std::string::npos) << command;
    }
    const std::vector<std::string> subcommands = Offered("macro ''");
    ASSERT_FALSE(subcommands.empty());
    for (const std::string& sub : subcommands) {
        // Run without arguments, a subcommand may well fail. Only being unknown to zorctl counts
        // here.
        const RunResult r = RunZorctl("macro " + sub);
        EXPECT_EQ(r.output.find("unknown command"), std::string::npos) << sub << "\n" << r.output;
    }
}

}  // namespace
}  // namespace zor::test
