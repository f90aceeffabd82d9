/*
 * Answers `zorctl complete`: its one argument picks a list, which goes to stdout. The functions
 * and keys come from the same lists that `zorctl button` looks words up in, so what is offered
 * matches what is accepted.
 */
#include "cli/completion_words.h"

#include <iostream>

#include "cli/button_words.h"
#include "cli/exit_codes.h"
#include "cli/macro_edits.h"

namespace zor {

const std::vector<std::string>& CommandWords() {
    // Printed in this order. `complete` itself is not among the words offered.
    static const std::vector<std::string> words{
        "show",   "macros", "apply", "select-profile", "verify",      "set",  "export",   "import",
        "button", "macro",  "app",   "notices",        "doctor",      "record-keys", "help",
        "--version"};
    return words;
}

int RunComplete(const std::vector<std::string>& args) {
    // Any number of arguments other than one falls through to the usage message.
    const std::string what = args.size() == 1 ? args[0] : std::string();
    if (what == "commands") {
        for (const std::string& word : CommandWords()) std::cout << word << '\n';
    } else if (what == "functions") {
        // Captions may hold spaces, which would split them into several words in the shell.
        for (const MenuFunction& f : MenuFunctions()) std::cout << ShellWord(f.caption) << '\n';
    } else if (what == "macro-commands") {
        for (const std::string& word : MacroCommandWords()) std::cout << word << '\n';
    } else if (what == "keys") {
        for (const NamedKey& key : NamedKeys()) std::cout << ShellWord(key.name) << '\n';
    } else {
        std::cerr << "usage: zorctl complete commands|functions|keys|macro-commands\n";
        return kExitUsage;
    }
    return kExitOk;
}

}  // namespace zor
