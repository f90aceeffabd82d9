/*
 * Saves a profile slot to a file and loads one back, reporting expected failures as an outcome
 * with a reason instead of an exception. Saving probes the folder before it writes. Loading checks
 * the header's version first, then lets the profile store read the whole file, and finally
 * refreshes the working copy if the slot is the current one.
 */
#include "config_core/profile_files.h"

#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#include "platform/atomic_file.h"

namespace zor {

namespace fs = std::filesystem;

namespace {

// Maps the error of opening or reading to a reason for the user; invalid_argument gets its own
// wording because the system's text would not tell what is wrong with the file.
ProfileFileOutcome Unreadable(const std::system_error& e) {
    // OpenRegularFile's word for a FIFO, device or socket.
    if (e.code() == std::errc::invalid_argument) {
        return {ProfileFileResult::Unreadable, "not a regular file"};
    }
    return {ProfileFileResult::Unreadable, e.code().message()};
}

}  // namespace

fs::path ProfileFileName(fs::path file) {
    // "game" becomes "game.pfd", while "game.txt" keeps its own extension.
    if (file.extension().empty()) file.replace_extension(".pfd");
    return file;
}

bool FolderWritable(const fs::path& folder) {
    std::error_code error;
    std::random_device random;
    const fs::path probe = folder / ("tmp" + std::to_string(random()) + std::to_string(random()));
    // Really creating something tests the folder as a whole, including a read-only file system. A
    // directory that already has this name makes the call return false, so the removal below only
    // touches what was created here.
    if (!fs::create_directory(probe, error)) return false;
    // A failed removal does not change the answer, since creation has already succeeded.
    fs::remove(probe, error);
    return true;
}

ProfileFileOutcome SaveProfileFile(TDM& dm, std::int32_t slot, const fs::path& file) {
    if (!TDM::IsProfileIndexInRange(slot)) {
        return {ProfileFileResult::NotWritable, "no profile " + std::to_string(slot)};
    }
    if (!FolderWritable(file.parent_path())) {
        return {ProfileFileResult::NotWritable, "no file can be made in the folder"};
    }
    try {
        if (!dm.FProfileGroup[static_cast<std::size_t>(slot)]->SaveStreamToFile(file.string())) {
            return {ProfileFileResult::NotWritable, "the folder cannot be made"};
        }
    } catch (const std::system_error& e) {
        return {ProfileFileResult::NotWritable, e.what()};
    }
    return {};
}

ProfileFileOutcome LoadProfileFile(TDM& dm, std::int32_t slot, const fs::path& file) {
    if (!TDM::IsProfileIndexInRange(slot)) return {ProfileFileResult::WrongVersion, {}};
    // Only the version is looked at first; a short file is read as far as it goes.
    TProfileHeader header{};
    try {
        const UniqueFd in = OpenRegularFile(file);
        auto* bytes = reinterpret_cast<char*>(&header);
        std::size_t got = 0;
        // A read may deliver fewer bytes than asked for, so it repeats until the header is full or
        // the file ends. An interrupted call is retried, and bytes never reached keep the zeros
        // from the initialisation.
        while (got < sizeof header) {
            const ssize_t n = ::read(in.Get(), bytes + got, sizeof header - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw std::system_error(errno, std::generic_category(), file.string());
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
    } catch (const std::system_error& e) {
        return Unreadable(e);
    }
    if (header.FFileVersion != kProfileFileVersion) return {ProfileFileResult::WrongVersion, {}};
    // A file of another size is no profile of this mouse, whatever its header says.
    TuiProfile& store = *dm.FProfileGroup[static_cast<std::size_t>(slot)];
    bool loaded = false;
    try {
        // The store opens the file again by name and starts from its beginning; the descriptor
        // used for the header is already closed.
        loaded = store.LoadStreamFromFile(file.string());
    } catch (const std::system_error& e) {
        return Unreadable(e);
    }
    if (!loaded) return {ProfileFileResult::WrongVersion, {}};
    // Without this the working copy would still hold the old settings of the slot just replaced.
    if (slot == dm.FProfileIndex) store.ReadRecord(dm.FCurrentProfileInfo);
    return {};
}

}  // namespace zor
