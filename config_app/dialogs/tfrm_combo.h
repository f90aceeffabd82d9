#pragma once

#include <string>

#include "config_app/dialogs/key_capture_frame.h"
#include "profile/profile_records.h"

class QLineEdit;

namespace zor {

// A stored combination as the window shows it: the modifiers ("Alt+Ctrl+"), key 1's name, then
// "+" and key 2's name; a key without a name is left out.
[[nodiscard]] std::string StoredComboText(const TCOMBOKEYINFO& combo);

// Captures a key combination; the hook swallows the keys it takes while the window records.
class TFrmCombo final : public TKeyCaptureFrame {
public:
    TFrmCombo(QWidget* owner, const DialogHookServices& hook, const TCOMBOKEYINFO& combo);

    [[nodiscard]] const TCOMBOKEYINFO& ComboKey() const { return FComboKey; }
    [[nodiscard]] QLineEdit* TextCombo() const { return TextCombo_; }

private:
    void uiHook1RecordKeyboardComboKey(const TCOMBOKEYINFO& captured, const std::string& text);

    TCOMBOKEYINFO FComboKey;
    QLineEdit* TextCombo_ = nullptr;
};

}  // namespace zor
