#pragma once

#include <filesystem>

#include "config_app/tzorcfgmain.h"
#include "hook/message_presenter.h"
#include "platform/main_thread_invoker.h"

namespace zor {

// The macro manager window with the program's own name and question windows, made for the owner
// on each opening. The recorder looks for the hook library in `programFolder` first.
// `mainThread` and `presenter` must outlive the opener.
[[nodiscard]] MacroManagerOpener QtMacroManagerOpener(IMainThreadInvoker& mainThread,
                                                      IMessagePresenter& presenter,
                                                      std::filesystem::path programFolder);

}  // namespace zor
