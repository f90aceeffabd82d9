#pragma once

#include <string>
#include <vector>

namespace zor {

// zorctl notices [--json] | notices profile|dpi on|off
[[nodiscard]] int RunNotices(const std::vector<std::string>& args);

}  // namespace zor
