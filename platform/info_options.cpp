#include "platform/info_options.h"

#include "platform/version.h"

namespace zor {

std::optional<int> AnswerInfoOption(std::string_view program, std::string_view help, int argc,
                                    const char* const* argv, std::ostream& out) {
    if (argc != 2) return std::nullopt;
    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h") {
        out << help;
    } else if (arg == "--version") {
        out << program << ' ' << kVersion << '\n';
    } else {
        return std::nullopt;
    }
    out.flush();
    return 0;
}

}  // namespace zor
