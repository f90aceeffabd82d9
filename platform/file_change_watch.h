#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/unique_fd.h"

namespace zor {

// Tells when a file may have changed, through an inotify watch on its folder: editors and zor
// replace the file by rename, which a watch on the file itself would lose. While the folder is
// missing the nearest folder above it is watched until the folder comes. Wakes its owner only
// when that folder changes; nothing polls.
class FileChangeWatch {
public:
    // Null when inotify cannot be had (the user's watches used up); `why` then says so.
    [[nodiscard]] static std::unique_ptr<FileChangeWatch> Open(std::filesystem::path file,
                                                               std::string& why);
    FileChangeWatch(const FileChangeWatch&) = delete;
    FileChangeWatch& operator=(const FileChangeWatch&) = delete;
    ~FileChangeWatch() = default;

    // Readable when events wait.
    [[nodiscard]] int Fd() const { return fd_.Get(); }
    // Reads the waiting events; true when one may concern the file.
    [[nodiscard]] bool TakeEvents();

private:
    FileChangeWatch(std::filesystem::path file, UniqueFd fd);
    [[nodiscard]] bool Arm(std::string& why);

    std::filesystem::path file_;
    UniqueFd fd_;
    int watch_ = -1;
    std::filesystem::path watched_;  // the file's folder, or the nearest one above it
};

}  // namespace zor
