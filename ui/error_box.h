#pragma once

#include <string>

#include "hook/message_presenter.h"

namespace zor {

// A modal error box without owner, caption and text translated.
void ShowErrorBox(const std::string& caption, const std::string& text);

class ErrorBoxPresenter final : public IMessagePresenter {
public:
    void ShowError(const std::string& caption, const std::string& text) override {
        ShowErrorBox(caption, text);
    }
};

}  // namespace zor
