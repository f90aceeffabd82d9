#pragma once

#include <filesystem>
#include <system_error>

#include "tests/support/temp_env.h"

namespace zor::fuzz {

// The fuzzer's scratch folder, made once per process. Kept in memory when the machine offers
// it: every input writes whole records with fsync, which on a disk costs more than the run.
inline const std::filesystem::path& ScratchDir() {
    static const test::TempDir dir = [] {
        std::error_code ec;
        if (!std::filesystem::is_directory("/dev/shm", ec)) return test::TempDir();
        const test::ScopedEnv tmp("TMPDIR", "/dev/shm");
        return test::TempDir();
    }();
    return dir.Path();
}

// Empties the scratch folder so that no input sees files an earlier one left.
inline void ClearScratchDir() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchDir(), ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
}

}  // namespace zor::fuzz
