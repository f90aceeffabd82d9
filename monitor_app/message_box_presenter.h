#pragma once

#include <string>
#include <string_view>

#include "hook/message_presenter.h"
#include "platform/audio/microphone_mute.h"

namespace zor {

// The monitor's modal message box: the application title as caption, one OK button, the text
// translated.
class MessageBoxPresenter final : public IMessagePresenter, public IAudioMessagePresenter {
public:
    void ShowError(const std::string& caption, const std::string& text) override;
    void ShowMessage(std::string_view text) override;
};

}  // namespace zor
