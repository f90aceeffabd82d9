#pragma once

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

#include "profile/profile_records.h"
#include "profile/wide_text.h"

namespace zor::test {

// A stored file slot names a real path on this machine. Keeps one made of random bytes inside
// `base`: an empty (the profile folder), an existing or a missing folder, and a name that cannot
// climb out of it.
inline void ConfineFileSlot(TProfileSettingItem& item, const std::filesystem::path& base,
                            unsigned choice) {
    if (item.UseFile != 1) return;
    const char* const folders[] = {"", "slots", "missing/deeper"};
    const std::size_t pick = choice % std::size(folders);
    WriteWideTextUtf8(item.FilePath, pick == 0 ? std::string() : (base / folders[pick]).string());
    std::replace(std::begin(item.FileName), std::end(item.FileName), u'/', u'_');
}

}  // namespace zor::test
