#pragma once

#include "hook/hook_library.h"
#include "hook/message_presenter.h"
#include "platform/main_thread_invoker.h"

namespace zor {

// What the capture windows hand to the hook component each of them creates.
struct DialogHookServices {
    IMainThreadInvoker& mainThread;  // must outlive the windows
    IMessagePresenter& presenter;    // shows the missing-library message
    HookLibraryLocation library;
};

}  // namespace zor
