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
    // Whether the program's own picture becomes the application icon now, or the window sets
    // one of its own later (decoding a picture nobody sees costs start-up time).
    enum class Icon { Own, SetByWindow };

    explicit ProgramBasics(Icon icon = Icon::Own);

    XdgUserFolders folders;
    FileSettingsStore store;
    SystemClock clock;
    std::filesystem::path programFolder;
    IniFile config;
};

// Makes the program's own picture the application icon.
void SetOwnIcon(const std::filesystem::path& programFolder);

}  // namespace zor
