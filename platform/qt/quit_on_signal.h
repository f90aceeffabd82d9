#pragma once

#include <functional>
#include <initializer_list>

namespace zor {

// Ends every event loop of the application when one of `signals` arrives, so that a program asked
// to end by the session or by `kill` ends at once and still runs its shut-down. The loops end
// with QCoreApplication::exit(0), which closes no window (so none asks a question); a nested loop
// entered after that returns at once. `beforeEnd`, when given, runs first (what it throws is
// dropped). Call once, from the main thread, after the application object exists.
void QuitOnSignals(std::initializer_list<int> signals, std::function<void()> beforeEnd = {});

}  // namespace zor
