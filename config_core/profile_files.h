#pragma once

#include <cstdint>
#include <filesystem>

#include "profile/tdm.h"
#include "ui/shown_text.h"

namespace zor {

// SAVE AS and LOAD FILE: a profile slot to and from a profile file, for the window and zorctl.

inline constexpr const char* kProfileVersionWrongText =
    ZOR_TEXT("GAMING MOUSE PROFILE VERSION INCORRECT!");
inline constexpr const char* kNoSavePermissionText =
    ZOR_TEXT("No permission to save file!please change directory!");

enum class ProfileFileResult {
    Done,
    WrongVersion,  // LOAD FILE: unreadable, another version or another size
    NotWritable,   // SAVE AS: the folder takes no file
};

// The name SAVE AS writes: ".pfd" is added when the name has no extension.
[[nodiscard]] std::filesystem::path ProfileFileName(std::filesystem::path file);

// Whether a file can be made in `folder`: a probe of a name nobody uses, removed at once.
[[nodiscard]] bool FolderWritable(const std::filesystem::path& folder);

// Writes the stored record of `slot` into `file` (already named by ProfileFileName).
[[nodiscard]] ProfileFileResult SaveProfileFile(TDM& dm, std::int32_t slot,
                                                const std::filesystem::path& file);

// Replaces the record of `slot` by the file's when its version and size are this mouse's; the
// working copy follows when `slot` is the current profile. Nothing is saved yet.
[[nodiscard]] ProfileFileResult LoadProfileFile(TDM& dm, std::int32_t slot,
                                                const std::filesystem::path& file);

}  // namespace zor
