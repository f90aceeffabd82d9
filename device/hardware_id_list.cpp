#include "device/hardware_id_list.h"

#include <algorithm>
#include <cctype>

namespace zor {
namespace {

constexpr int kMaxListEntries = 101;

}  // namespace

std::vector<std::string> ReadHardwareIdList(const IniFile& config, std::string_view section) {
    std::vector<std::string> list;
    for (int i = 1; i <= kMaxListEntries; ++i) {
        std::string id = config.ReadString(section, "id" + std::to_string(i), "");
        if (id.empty()) break;
        list.push_back(std::move(id));
    }
    return list;
}

bool SameHardwareId(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool HardwareIdListed(const std::vector<std::string>& list, std::string_view id) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& entry) { return SameHardwareId(entry, id); });
}

bool AnyHardwareIdListed(const std::vector<std::string>& list,
                         const std::vector<std::string>& ids) {
    return std::any_of(ids.begin(), ids.end(),
                       [&](const std::string& id) { return HardwareIdListed(list, id); });
}

}  // namespace zor
