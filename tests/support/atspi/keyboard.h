#pragma once

#include <string_view>

#include "tests/support/atspi/status.h"

namespace zor::test::atspi {

// Keys through the registry's device event controller (XTest on the session's X server), as an
// on-screen keyboard sends them: they go to the window with the keyboard focus. Needs the
// session's AtspiClient.
[[nodiscard]] Status PressKey(unsigned long keysym);  // an X keysym, e.g. XK_Return
[[nodiscard]] Status TypeText(std::string_view text);

}  // namespace zor::test::atspi
