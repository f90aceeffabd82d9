#pragma once

#include <initializer_list>

namespace zor {

// Ends the application's event loop (QCoreApplication::quit) when one of `signals` arrives, so
// that a program asked to end by the session or by `kill` still runs its shut-down. Call once,
// from the main thread, after the application object exists.
void QuitOnSignals(std::initializer_list<int> signals);

}  // namespace zor
