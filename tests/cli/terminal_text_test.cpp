/*
 * Checks which bytes TerminalSafe passes on and which it makes visible as escapes.
 */
#include "cli/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zor {
namespace {

TEST(TerminalSafe, ControlCharactersAndBrokenUtf8BecomeEscapes) {
    const struct {
        const char* what;
        // A std::string, so that the NUL row can give its length, 4, and keep what follows the
        // NUL.
        std::string text;
        std::string shown;
    } cases[] = {
        {"colour escape", "\x1b[31mRed", "\\x1b[31mRed"},
        {"title sequence ended by BEL", "\x1b]0;t\x07", "\\x1b]0;t\\x07"},
        {"line ends and tab", "a\nb\rc\td", "a\\nb\\rc\\td"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"C1 CSI as UTF-8",
         "\xc2\x9b"
         "31m",
         "\\u009b31m"},
        {"lone byte that is no UTF-8",
         "\x9b"
         "31m",
         "\\x9b31m"},
        {"cut sequence", "ok\xe2\x82", "ok\\xe2\\x82"},
        {"overlong ESC", "\xc0\x9b", "\\xc0\\x9b"},
        {"printable UTF-8 and backslash", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x96\xb1 C:\\x",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x96\xb1 C:\\x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalSafe(c.text), c.shown) << c.what;
    }
}

}  // namespace
}  // namespace zor
