#pragma once

#include <string>
#include <vector>

namespace zor {

// zorctl doctor [--json]: which mouse the programs would use and what keeps this user from it.
[[nodiscard]] int RunDoctor(const std::vector<std::string>& args);

}  // namespace zor
