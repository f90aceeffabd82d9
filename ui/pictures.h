#pragma once

#include <filesystem>
#include <string_view>

namespace zor {

// A picture the programs show, below the program folder's pictures.
[[nodiscard]] inline std::filesystem::path PictureFile(const std::filesystem::path& programFolder,
                                                       std::string_view relative) {
    return programFolder / "images" / "0409" / relative;
}

}  // namespace zor
