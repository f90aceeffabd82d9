#pragma once

#include <filesystem>

#include "platform/clock.h"
#include "platform/file_settings_store.h"
#include "platform/folders.h"
#include "platform/ini_file.h"

namespace zor {

// What every program reads first: the user's folders and settings, the clock, and the program
// folder with its config.ini. It needs no Qt, so a program may read it while Qt starts.
struct ProgramData {
    ProgramData()
        : store(folders.SettingsBase()),
          programFolder(ProgramFolder()),
          config(IniFile::Load(programFolder / "config.ini")) {}
    ProgramData(const ProgramData&) = delete;
    ProgramData& operator=(const ProgramData&) = delete;

    XdgUserFolders folders;
    FileSettingsStore store;
    SystemClock clock;
    std::filesystem::path programFolder;
    IniFile config;
};

}  // namespace zor
