#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "profile/tdm.h"
#include "ui/shown_text.h"

namespace zor {

// SAVE AS and LOAD FILE: a profile slot to and from a profile file, for the window and zorctl.

inline constexpr const char* kProfileVersionWrongText =
    ZOR_TEXT("GAMING MOUSE PROFILE VERSION INCORRECT!");
inline constexpr const char* kNoSavePermissionText =
    ZOR_TEXT("No permission to save file!please change directory!");

// LOAD FILE of a file that is missing, no regular file or cannot be opened; the reason follows.
inline constexpr const char* kProfileUnreadableText = ZOR_TEXT("THE PROFILE FILE CANNOT BE READ:");

enum class ProfileFileResult {
    Done,
    WrongVersion,  // LOAD FILE: another version or another size
    Unreadable,    // LOAD FILE: missing, no regular file, or not to be opened
    NotWritable,   // SAVE AS: the folder takes no file, or the name is a link not to follow
};

struct ProfileFileOutcome {
    ProfileFileResult result = ProfileFileResult::Done;
    std::string reason;  // why, for Unreadable and NotWritable
};

// The name SAVE AS writes: ".pfd" is added when the name has no extension.
[[nodiscard]] std::filesystem::path ProfileFileName(std::filesystem::path file);

// Whether a file can be made in `folder`: a probe of a name nobody uses, removed at once.
[[nodiscard]] bool FolderWritable(const std::filesystem::path& folder);

// Writes the stored record of `slot` into `file` (already named by ProfileFileName). A symbolic
// link there is followed only where the kernel would follow it (LinkFollowing::Trusted).
[[nodiscard]] ProfileFileOutcome SaveProfileFile(TDM& dm, std::int32_t slot,
                                                 const std::filesystem::path& file);

// Replaces the record of `slot` by the file's when its version and size are this mouse's; the
// working copy follows when `slot` is the current profile. Nothing is saved yet. Anything but a
// regular file is refused without being opened.
[[nodiscard]] ProfileFileOutcome LoadProfileFile(TDM& dm, std::int32_t slot,
                                                 const std::filesystem::path& file);

}  // namespace zor
