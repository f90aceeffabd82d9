#include "device/tui_thread.h"

namespace zor {

void TuiThread::ThreadCallFunction(TThreadCallFunction func, std::span<const std::uint8_t> buffer) {
    std::jthread worker = ThreadCallFunctionOwned(std::move(func), buffer);
    if (worker.joinable()) worker.detach();
}

std::jthread TuiThread::ThreadCallFunctionOwned(TThreadCallFunction func,
                                                std::span<const std::uint8_t> buffer) {
    if (buffer.empty()) return {};
    std::vector<std::uint8_t> copy(buffer.begin(), buffer.end());
    return std::jthread([func = std::move(func), copy = std::move(copy)]() mutable {
        if (func) func(copy, static_cast<std::uint32_t>(copy.size()));
    });
}

}  // namespace zor
