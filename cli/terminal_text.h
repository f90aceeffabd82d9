#pragma once

#include <string>
#include <string_view>

namespace zor {

// Text from stored or imported files made safe to print on a terminal: control characters
// (C0, DEL, C1) become backslash sequences (\n, \t, \r, \x1b, \u009b) and bytes that are no
// UTF-8 become \xHH, so a name cannot move the cursor, recolour or retitle the terminal.
// Printable UTF-8 is unchanged.
[[nodiscard]] std::string TerminalSafe(std::string_view text);

}  // namespace zor
