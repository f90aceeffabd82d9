#pragma once

#include <QIcon>
#include <filesystem>

#include "platform/program_data.h"

namespace zor {

// What both programs set up first, after their QApplication: the user's folders and settings,
// the clock, the program folder with its config.ini, and the look (style sheet, icon).
struct ProgramBasics : ProgramData {
    // Whether the program's own picture becomes the application icon now, or the window sets
    // one of its own later (decoding a picture nobody sees costs start-up time).
    enum class Icon { Own, SetByWindow };

    explicit ProgramBasics(Icon icon = Icon::Own);
};

// The look both programs share, set once the QApplication exists: the style sheet, and the
// program's own picture as the application icon unless the window sets one later.
void ApplyProgramLook(const std::filesystem::path& programFolder,
                      ProgramBasics::Icon icon = ProgramBasics::Icon::Own);

// The program's own picture, and making it the application icon.
[[nodiscard]] QIcon OwnIcon(const std::filesystem::path& programFolder);
void SetOwnIcon(const std::filesystem::path& programFolder);

}  // namespace zor
