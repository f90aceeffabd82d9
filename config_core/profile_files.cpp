#include "config_core/profile_files.h"

#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace zor {

namespace fs = std::filesystem;

fs::path ProfileFileName(fs::path file) {
    if (file.extension().empty()) file.replace_extension(".pfd");
    return file;
}

bool FolderWritable(const fs::path& folder) {
    std::error_code error;
    std::random_device random;
    const fs::path probe = folder / ("tmp" + std::to_string(random()) + std::to_string(random()));
    if (!fs::create_directory(probe, error)) return false;
    fs::remove(probe, error);
    return true;
}

ProfileFileResult SaveProfileFile(TDM& dm, std::int32_t slot, const fs::path& file) {
    if (!TDM::IsProfileIndexInRange(slot) || !FolderWritable(file.parent_path())) {
        return ProfileFileResult::NotWritable;
    }
    try {
        if (!dm.FProfileGroup[static_cast<std::size_t>(slot)]->SaveStreamToFile(file.string())) {
            return ProfileFileResult::NotWritable;
        }
    } catch (const std::system_error&) {
        return ProfileFileResult::NotWritable;
    }
    return ProfileFileResult::Done;
}

ProfileFileResult LoadProfileFile(TDM& dm, std::int32_t slot, const fs::path& file) {
    if (!TDM::IsProfileIndexInRange(slot)) return ProfileFileResult::WrongVersion;
    // Only the version is looked at first; a short file is read as far as it goes.
    TProfileHeader header{};
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) return ProfileFileResult::WrongVersion;
        in.read(reinterpret_cast<char*>(&header), sizeof header);
    }
    if (header.FFileVersion != kProfileFileVersion) return ProfileFileResult::WrongVersion;
    // A file of another size is no profile of this mouse, whatever its header says.
    TuiProfile& store = *dm.FProfileGroup[static_cast<std::size_t>(slot)];
    bool loaded = false;
    try {
        loaded = store.LoadStreamFromFile(file.string());
    } catch (const std::system_error&) {
        loaded = false;
    }
    if (!loaded) return ProfileFileResult::WrongVersion;
    if (slot == dm.FProfileIndex) store.ReadRecord(dm.FCurrentProfileInfo);
    return ProfileFileResult::Done;
}

}  // namespace zor
