#pragma once

#include <functional>

namespace zor {

// Runs work on the program's main (event loop) thread. The programs pass one built on their
// event loop; tests pass their own.
class IMainThreadInvoker {
public:
    virtual ~IMainThreadInvoker() = default;
    // Queues `work` for the main thread and returns at once.
    virtual void Post(std::function<void()> work) = 0;
};

}  // namespace zor
