#pragma once

#include <optional>
#include <ostream>
#include <string_view>

namespace zor {

// Answers a lone --help/-h or --version before the program opens anything (a display, its
// lock), so both work without a desktop and beside a running instance. Returns the exit code
// when it answered; other arguments are left to the program.
[[nodiscard]] std::optional<int> AnswerInfoOption(std::string_view program, std::string_view help,
                                                  int argc, const char* const* argv,
                                                  std::ostream& out);

}  // namespace zor
