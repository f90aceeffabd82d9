#pragma once

#include "platform/main_thread_invoker.h"

namespace zor {

// Posts work to the thread of the QCoreApplication's event loop.
class QtMainThreadInvoker final : public IMainThreadInvoker {
public:
    void Post(std::function<void()> work) override;
};

}  // namespace zor
