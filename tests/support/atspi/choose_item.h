#pragma once

#include <chrono>
#include <string_view>

#include "tests/support/atspi/accessible.h"
#include "tests/support/atspi/status.h"
#include "tests/support/atspi/wait.h"

namespace zor::test::atspi {

// Makes item `index` of `container` the chosen one, the way the program lets an assistive
// technology do it, and waits until the program shows it chosen:
// - the Selection interface when the container has one (Qt from 6.5);
// - a page tab list (Qt 6.4): the tab is pressed;
// - a list or table (Qt 6.4): the item is toggled unless it is selected already; a QListWidget
//   then reports itemSelectionChanged, not currentRowChanged;
// - a combo box (Qt 6.4, which offers no other way): its popup is opened with ShowMenu and the
//   item chosen with the keyboard (Down/Up until it is the current one, then Return).
[[nodiscard]] Status ChooseItem(const Accessible& container, int index,
                                std::chrono::milliseconds limit = kWaitLimit);
// The item named `name`.
[[nodiscard]] Status ChooseItem(const Accessible& container, std::string_view name,
                                std::chrono::milliseconds limit = kWaitLimit);

}  // namespace zor::test::atspi
