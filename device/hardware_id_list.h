#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"

namespace zor {

// A config.ini list of hardware IDs: keys "id1".."id101" of `section`, stopping at the first
// missing or empty value.
[[nodiscard]] std::vector<std::string> ReadHardwareIdList(const IniFile& config,
                                                          std::string_view section);

// Hardware IDs compare as whole strings without regard to ASCII case.
[[nodiscard]] bool SameHardwareId(std::string_view a, std::string_view b);
[[nodiscard]] bool HardwareIdListed(const std::vector<std::string>& list, std::string_view id);
[[nodiscard]] bool AnyHardwareIdListed(const std::vector<std::string>& list,
                                       const std::vector<std::string>& ids);

}  // namespace zor
