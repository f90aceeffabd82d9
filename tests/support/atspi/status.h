#pragma once

#include <string>
#include <utility>

namespace zor::test::atspi {

// The outcome of an operation on another program: done, or why not.
struct [[nodiscard]] Status {
    std::string error;  // empty: done

    [[nodiscard]] static Status Done() { return {}; }
    [[nodiscard]] static Status Failed(std::string why) { return {std::move(why)}; }
    explicit operator bool() const { return error.empty(); }
};

}  // namespace zor::test::atspi
