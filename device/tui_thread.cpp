#include "device/tui_thread.h"

#include <thread>

namespace zor {

void TuiThread::ThreadCallFunction(TThreadCallFunction func, std::span<const std::uint8_t> buffer) {
    if (buffer.empty()) return;
    std::vector<std::uint8_t> copy(buffer.begin(), buffer.end());
    std::thread([func = std::move(func), copy = std::move(copy)]() mutable {
        if (func) func(copy, static_cast<std::uint32_t>(copy.size()));
    }).detach();
}

}  // namespace zor
