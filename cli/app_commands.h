#pragma once

#include <string>
#include <vector>

namespace zor {

// zorctl app list [--json] | add APP PROFILE [--by exe|class|title] | remove APP [--by ...]
//   | following on|off
[[nodiscard]] int RunApp(const std::vector<std::string>& args);

}  // namespace zor
