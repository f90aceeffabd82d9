#pragma once

#include <string>
#include <vector>

#include "tests/support/child_process.h"

// The test program defines ZOR_ZORSIM_PATH, the zorsim of its build.
#ifndef ZOR_ZORSIM_PATH
#error "ZOR_ZORSIM_PATH must name the zorsim program"
#endif

namespace zor::test {

// A zorsim child process; `args` follow the program name.
class SimProcess : public ChildProcess {
public:
    explicit SimProcess(const std::vector<std::string>& args) : ChildProcess(WithProgram(args)) {}

private:
    static std::vector<std::string> WithProgram(const std::vector<std::string>& args) {
        std::vector<std::string> all{ZOR_ZORSIM_PATH};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }
};

}  // namespace zor::test
