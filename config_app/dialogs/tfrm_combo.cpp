#include "config_app/dialogs/tfrm_combo.h"

#include <QLineEdit>

#include "hook/key_table.h"
#include "platform/qt/qt_text.h"
#include "ui/shown_text.h"

namespace zor {

namespace {

// One literal, so that the language data check finds the text.
// clang-format off
constexpr const char* kPrompt = ZOR_TEXT("PLEASE ENTER THE KEY COMBINATION, IT CAN BE A WIN, CTRL, SHIFT, ALT + ANY OF THE KEYBOARD KEYS.");
// clang-format on

}  // namespace

std::string StoredComboText(const TCOMBOKEYINFO& combo) {
    std::string text = GetModifierText(combo.nModifier);
    text += GetKeyDescription(combo.nKeyValue1, combo.nKey1Extended);
    const std::string key2 = GetKeyDescription(combo.nKeyValue2, combo.nKey2Extended);
    if (!key2.empty()) text += "+" + key2;
    return text;
}

TFrmCombo::TFrmCombo(QWidget* owner, const DialogHookServices& hook, const TCOMBOKEYINFO& combo)
    : TKeyCaptureFrame(owner, hook, &TuiHook::RecordKeyboardComboKey,
                       &TuiHook::StopRecordKeyboardComboKey),
      FComboKey(combo) {
    setObjectName(QStringLiteral("TFrmCombo"));
    SetTitle(QStringLiteral(ZOR_TEXT("ASSIGN COMBO KEY")));
    TextCombo_ = AddPromptAndKeyBox(kPrompt, "TextCombo");
    TextCombo_->setText(ToQString(StoredComboText(combo)));
    uiHook1().OnRecordKeyboardComboKey = [this](std::uint16_t Key1, std::uint16_t Key1Extended,
                                                std::uint16_t Key2, std::uint16_t Key2Extended,
                                                std::uint16_t Modifier,
                                                const std::string& ComboKeyString) {
        TCOMBOKEYINFO captured{};
        captured.nKeyValue1 = Key1;
        captured.nKey1Extended = Key1Extended;
        captured.nKeyValue2 = Key2;
        captured.nKey2Extended = Key2Extended;
        captured.nModifier = Modifier;
        uiHook1RecordKeyboardComboKey(captured, ComboKeyString);
    };
}

void TFrmCombo::uiHook1RecordKeyboardComboKey(const TCOMBOKEYINFO& captured,
                                              const std::string& text) {
    // Called from the hook library, which nothing may leave; the next combination shows again.
    try {
        const QString shown = ToQString(text);
        FComboKey.nKeyValue1 = captured.nKeyValue1;
        FComboKey.nKey1Extended = captured.nKey1Extended;
        FComboKey.nKeyValue2 = captured.nKeyValue2;
        FComboKey.nKey2Extended = captured.nKey2Extended;
        FComboKey.nModifier = captured.nModifier;
        TextCombo_->setText(shown);
    } catch (...) {
    }
}

}  // namespace zor
