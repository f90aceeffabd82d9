#pragma once

#include <cstdlib>
#include <iostream>
#include <string>

#include "hook/message_presenter.h"

namespace zor {

// The hook's messages on standard error: zorctl has no window to show them in.
class StderrPresenter final : public IMessagePresenter {
public:
    void ShowError(const std::string& caption, const std::string& text) override {
        std::cerr << caption << ": " << text << '\n';
    }
};

// True with an X11 display to listen on; else says so for `command` and returns false.
[[nodiscard]] inline bool HasX11Display(const std::string& command) {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && display[0] != '\0') return true;
    std::cerr << "zorctl " << command
              << ": no X11 display (DISPLAY is not set); keys pressed in other programs cannot "
                 "be seen\n";
    return false;
}

}  // namespace zor
