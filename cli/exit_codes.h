#pragma once

#include <cerrno>
#include <system_error>

namespace zor {

// zorctl's exit codes for scripts. 2 and 3 keep the meaning apply and select-profile gave them;
// the profile edits start at 10.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // any other fault; the message says which
inline constexpr int kExitUsage = 2;   // also apply's "no mouse"
inline constexpr int kExitNotWritten = 3;
inline constexpr int kExitAccessDenied = 4;  // the mouse is there; this user may not open it
inline constexpr int kExitDiffers = 5;  // verify: the mouse holds other settings than the store
// Another program held the settings lock too long; nothing was changed.
inline constexpr int kExitSettingsBusy = 6;
// The edit is in the settings, which every program reads, but a copy of it (the profile file in
// the documents folder) could not be written; the running programs were told.
inline constexpr int kExitPartlySaved = 7;
// A stored file (a settings value, the lock, a profile's copy, the macro database) may not be
// written: no permission, or a read-only file system. The message names the file and why.
inline constexpr int kExitCannotWrite = 8;
// The disk (or the user's quota) is full; the message names the file.
inline constexpr int kExitDiskFull = 9;
inline constexpr int kExitOutOfRange = 10;
inline constexpr int kExitBadColour = 11;
inline constexpr int kExitDpiRefused = 12;
inline constexpr int kExitWrongVersion = 13;
inline constexpr int kExitNoPermission = 14;
// import: the file is missing, no regular file (a FIFO, a folder, ...) or may not be opened.
inline constexpr int kExitUnreadable = 15;
// Button and macro edits.
inline constexpr int kExitUnknownName = 20;  // no such function, key, macro or macro set
inline constexpr int kExitLastClick = 21;
inline constexpr int kExitMacroLimit = 22;
inline constexpr int kExitMacroExists = 23;
inline constexpr int kExitMacroFull = 24;  // no further macro in the set, or step in the macro
// doctor: the first thing that keeps this user from the mouse.
inline constexpr int kExitDoctorNoMouse = 30;          // no device with the vendor collection
inline constexpr int kExitDoctorNoRule = 31;           // refused, and zor's udev rule is missing
inline constexpr int kExitDoctorRuleMissesMouse = 32;  // refused; the rule names another device
inline constexpr int kExitDoctorNoAccess = 33;         // refused although the rule names it
inline constexpr int kExitDoctorCannotOpen = 34;       // the node fails for another reason
inline constexpr int kExitDoctorHeldByOther = 35;      // opens, but another program has it open
inline constexpr int kExitDoctorNoVirtualMouse = 36;   // sim backend, zorsim not answering

// The exit code for a fault of the file system behind the store: kExitDiskFull,
// kExitCannotWrite, or kExitFailed for any other reason.
[[nodiscard]] inline int ExitCodeForFileFault(const std::error_code& reason) {
    if (reason == std::errc::no_space_on_device) return kExitDiskFull;
#ifdef EDQUOT
    if (reason.value() == EDQUOT && reason.category() == std::generic_category()) {
        return kExitDiskFull;
    }
#endif
    if (reason == std::errc::read_only_file_system || reason == std::errc::permission_denied ||
        reason == std::errc::operation_not_permitted) {
        return kExitCannotWrite;
    }
    return kExitFailed;
}

}  // namespace zor
