#pragma once

#include <cstdint>
#include <string>

#include "config_app/dialogs/key_capture_frame.h"
#include "profile/profile_records.h"

class QLineEdit;

namespace zor {

// Captures one key: the last key event before OK, pressed or released, is the key.
class TFrmSingleKey final : public TKeyCaptureFrame {
public:
    TFrmSingleKey(QWidget* owner, const DialogHookServices& hook, const TSINGLEKEYINFO& key);

    [[nodiscard]] const TSINGLEKEYINFO& SingleKey() const { return FSingleKey; }
    [[nodiscard]] QLineEdit* TextSingle() const { return TextSingle_; }

private:
    void uiHook1RecordKeyboardSingleKey(std::uint32_t key, int extended, const std::string& name);

    TSINGLEKEYINFO FSingleKey;
    QLineEdit* TextSingle_ = nullptr;
};

}  // namespace zor
