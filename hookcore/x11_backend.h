#pragma once

#include <memory>

#include "hookcore/backend.h"

namespace zor::hookcore {

// Global keyboard and mouse hooks on the X display named by $DISPLAY; nullptr when it cannot be
// opened or lacks XInput 2.1. Needs a Qt event dispatcher on the calling thread.
[[nodiscard]] std::unique_ptr<Backend> OpenX11Backend();

}  // namespace zor::hookcore
