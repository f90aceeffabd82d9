#pragma once

#include <filesystem>

namespace zor {

// The look of both programs: style/zor.qss below the program folder, given to the running
// application. False (and the platform's look stays) when the file is missing or unreadable.
bool ApplyStyleSheet(const std::filesystem::path& programFolder);

}  // namespace zor
