#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <thread>
#include <vector>

namespace zor {

// A one-shot worker: runs one function on its own copy of a buffer, then ends and frees itself.
class TuiThread {
public:
    using TThreadCallFunction =
        std::function<void(std::vector<std::uint8_t>& buffer, std::uint32_t bufferSize)>;

    // With an empty buffer nothing starts. The buffer is copied before the call returns, so the
    // caller may change or free it at once; the call does not wait for the worker.
    static void ThreadCallFunction(TThreadCallFunction func, std::span<const std::uint8_t> buffer);
    // The same, but the caller owns the worker: it is joined when the returned thread goes.
    [[nodiscard]] static std::jthread ThreadCallFunctionOwned(TThreadCallFunction func,
                                                              std::span<const std::uint8_t> buffer);
};

}  // namespace zor
