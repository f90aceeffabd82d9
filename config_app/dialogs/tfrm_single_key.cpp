#include "config_app/dialogs/tfrm_single_key.h"

#include <QLineEdit>

#include "hook/key_table.h"
#include "platform/qt/qt_text.h"
#include "ui/shown_text.h"

namespace zor {

TFrmSingleKey::TFrmSingleKey(QWidget* owner, const DialogHookServices& hook,
                             const TSINGLEKEYINFO& key)
    : TKeyCaptureFrame(owner, hook, &TuiHook::RecordKeyboardSingleKey,
                       &TuiHook::StopRecordKeyboardSingleKey),
      FSingleKey(key) {
    setObjectName(QStringLiteral("TFrmSingleKey"));
    SetTitle(QStringLiteral(ZOR_TEXT("ASSIGN ONE KEYBOARD KEY")));
    TextSingle_ = AddPromptAndKeyBox(
        ZOR_TEXT("PLEASE ENTER A SINGLE KEY, IT CAN BE A ANY KEY ON THE KEYBOARD"), "TextSingle");
    TextSingle_->setText(ToQString(GetKeyDescription(key.nKeyValue1, key.nKey1Extended)));
    uiHook1().OnRecordKeyboardSingleKey =
        [this](std::uint32_t Key, std::uint32_t /*ScanKey*/, int /*AState*/, int AKeyExtended,
               const std::string& SingleKeyString, bool& /*ABlocked*/) {
            uiHook1RecordKeyboardSingleKey(Key, AKeyExtended, SingleKeyString);
        };
}

void TFrmSingleKey::uiHook1RecordKeyboardSingleKey(std::uint32_t key, int extended,
                                                   const std::string& name) {
    // Called from the hook library, which nothing may leave; the next key event shows again.
    try {
        const QString text = ToQString(name);
        FSingleKey.nKeyValue1 = static_cast<std::uint16_t>(key);
        FSingleKey.nKey1Extended = static_cast<std::uint16_t>(extended);
        TextSingle_->setText(text);
    } catch (...) {
    }
}

}  // namespace zor
