#pragma once

#include <atspi/atspi-constants.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/atspi/accessible.h"
#include "tests/support/atspi/wait.h"

namespace zor::test::atspi {

// What an object must be; unset fields match anything.
struct Query {
    std::optional<AtspiRole> role = {};
    std::optional<std::string> name = {};
    std::optional<std::string> description = {};
    std::vector<AtspiStateType> states = {};  // all of them set

    [[nodiscard]] bool Matches(const Accessible& object) const;
    // "push button 'Apply'", for failure messages.
    [[nodiscard]] std::string Describe() const;
};

// Breadth-first below `root` (root itself excluded): the nearest match first.
[[nodiscard]] Accessible Find(const Accessible& root, const Query& query);
[[nodiscard]] std::vector<Accessible> FindAll(const Accessible& root, const Query& query);
// Find, again and again until a match is there or `limit` has passed (null then).
[[nodiscard]] Accessible WaitFor(const Accessible& root, const Query& query,
                                 std::chrono::milliseconds limit = kWaitLimit);

// The top-level window of `application` titled `title` (frames, dialogs, frameless windows).
[[nodiscard]] Accessible FindWindow(const Accessible& application, std::string_view title);
[[nodiscard]] Accessible WaitForWindow(const Accessible& application, std::string_view title,
                                       std::chrono::milliseconds limit = kWaitLimit);

// Until `object`'s name (a label's text) is `expected`; false after `limit`.
[[nodiscard]] bool WaitForName(const Accessible& object, std::string_view expected,
                               std::chrono::milliseconds limit = kWaitLimit);

// The objects below `root` that a user can operate (they answer actions) but that carry no
// accessible name: a screen reader could only say "button".
[[nodiscard]] std::vector<Accessible> UnnamedControls(const Accessible& root);

// The tree below `root` one object a line (role, name, description, states, actions), for
// failure messages and for finding out what a window exposes.
[[nodiscard]] std::string DumpTree(const Accessible& root, int depth = 16);

}  // namespace zor::test::atspi
