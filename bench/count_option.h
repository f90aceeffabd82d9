#pragma once

#include <cstdlib>
#include <string_view>

namespace zor::bench {

// The value of the one option `--name N` a benchmark takes, `fallback` without it; 0 when the
// arguments are anything else or N is not a positive number.
[[nodiscard]] inline int CountOption(int argc, char** argv, std::string_view name, int fallback) {
    int value = fallback;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != name || i + 1 >= argc) return 0;
        value = std::atoi(argv[++i]);
    }
    return value > 0 ? value : 0;
}

}  // namespace zor::bench
