// The button-function menu of the main window, as the menu tests and the menu demo build it.
#pragma once

#include <QString>
#include <vector>

#include "ui/tui_menu_ex.h"

namespace zor::test {

// Captions are added in list order, and the submenus below are attached by position in that order.
inline void BuildButtonFunctionMenu(TuiMenuEx& menu) {
    const std::vector<QString> top = {
        "CLICK",      "RIGHT CLICK", "MIDDLE BUTTON", "FORWARD",        "BACKWARD", "SINGLE KEY",
        "COMBO KEY",  "BASIC",       "ADVANCED",      "MEDIA",          "MACRO",    "FIRE KEY...",
        "DPI SWITCH", "DPI +",       "DPI -",         "PROFILE SWITCH", "DISABLE"};
    for (const QString& caption : top) menu.Items().Add(caption);
    // topIndex counts from 0 in `top`: 7 is BASIC, 8 ADVANCED, 9 MEDIA and 10 MACRO. The entry
    // must already exist, so this runs after the loop above. Inserting or moving a caption in
    // `top` shifts these numbers, and they must change with it.
    const auto addSubs = [&menu](int topIndex, const std::vector<QString>& captions) {
        for (const QString& caption : captions) menu.Items()[topIndex].SubItems().Add(caption);
    };
    addSubs(7, {"CUT", "COPY", "PASTE", "SELECT ALL", "FIND", "NEW", "PRINT", "SAVE"});
    addSubs(8,
            {"SWITCH WINDOW", "CLOSE WINDOW", "OPEN EXPLORER", "RUN", "SHOW DESKTOP", "LOCK PC"});
    addSubs(9, {"PLAY/PAUSE", "STOP", "PREVIOUS TRACK", "NEXT TRACK", "VOLUME UP", "VOLUME DOWN",
                "MUTE", "MUTE(MICROPHONE)", "REFRESH"});
    addSubs(10, {"MACRO MANAGER"});
}

}  // namespace zor::test
