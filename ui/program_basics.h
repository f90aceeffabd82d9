#pragma once

#include <filesystem>

#include "platform/clock.h"
#include "platform/file_settings_store.h"
#include "platform/folders.h"
#include "platform/ini_file.h"

namespace zor {

// What both programs set up first, after their QApplication: the user's folders and settings,
// the clock, the program folder with its config.ini, and the look (style sheet, icon).
struct ProgramBasics {
    ProgramBasics();

    XdgUserFolders folders;
    FileSettingsStore store;
    SystemClock clock;
    std::filesystem::path programFolder;
    IniFile config;
};

}  // namespace zor
