/*
 * Builds the texts that describe what a mouse button is assigned to. ButtonCaption starts from a
 * menu item's translated caption and replaces it with a key, a shortened combo or a macro number
 * where the id calls for it. ButtonHint goes by the entry's FunctionType instead and gives the
 * combo in full. Both rely on SingleKeyText and ComboKeyText, which prefer a text stored in the
 * entry over one derived from its key codes.
 */
#include "config_app/button_captions.h"

#include "hook/key_table.h"
#include "platform/qt/qt_text.h"
#include "profile/function_table.h"
#include "profile/wide_text.h"
#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

// A combo longer than 12 characters keeps 9 and gains three dots, so it is again 12 long:
// "Ctrl+Shift+F1" (13) becomes "Ctrl+Shif...".
constexpr int kComboCaptionLimit = 12;
constexpr int kComboCaptionKept = 9;
// Dividing an id by this gives its parent item: every id from kMenuMacro * 100 to kMenuMacro * 100
// + 99 counts as a macro.
constexpr std::int32_t kSubItemBase = 100;

[[nodiscard]] QString MacroNumber(const TBUTTONFUNCINFO& entry) {
    // Macro indexes start at 0 but are shown from 1: index 0 reads "#1".
    return Translate(QStringLiteral(ZOR_TEXT("MACRO"))) + QStringLiteral(" #") +
           QString::number(entry.MacroKeyInfo.nMacroIndex + 1);
}

[[nodiscard]] QString Wide(std::span<const char16_t> field) {
    return QString::fromStdString(ReadWideTextUtf8(field));
}

}  // namespace

QString MenuItemText(std::int32_t id) {
    return Translate(ToQString(MenuItemCaption(id)));
}

QString SingleKeyText(const TBUTTONFUNCINFO& entry) {
    const QString own = Wide(entry.SingleKeyInfo.SingleKeyText);
    if (!own.isEmpty()) return Translate(own);
    // A stored text is used whatever the function type; the key codes count only for a single-key
    // entry.
    if (entry.FunctionType != kFnSingleKey) return {};
    return QString::fromStdString(
        GetKeyDescription(entry.SingleKeyInfo.nKeyValue1, entry.SingleKeyInfo.nKey1Extended));
}

QString ComboKeyText(const TBUTTONFUNCINFO& entry) {
    const QString own = Wide(entry.ComboKeyInfo.ComboKeyText);
    if (!own.isEmpty()) return Translate(own);
    if (entry.FunctionType != kFnKeyCombo) return {};
    const TCOMBOKEYINFO& combo = entry.ComboKeyInfo;
    // No separator is added between the modifier text and the first key.
    QString text = QString::fromStdString(GetModifierText(combo.nModifier)) +
                   QString::fromStdString(GetKeyDescription(combo.nKeyValue1, combo.nKey1Extended));
    const std::string second = GetKeyDescription(combo.nKeyValue2, combo.nKey2Extended);
    // The plus sign depends on the second key having a description, so a combo with one key does
    // not end in "+".
    if (!second.empty()) text += QStringLiteral("+") + QString::fromStdString(second);
    return text;
}

QString ButtonCaption(const TBUTTONFUNCINFO& entry, std::int32_t id) {
    QString caption = MenuItemText(id);
    if (id == kMenuSingleKey) {
        const QString key = SingleKeyText(entry);
        // With no key text to show, the menu item's own caption stays.
        if (!key.isEmpty()) caption = key;
    } else if (id == kMenuComboKey) {
        const QString combo = ComboKeyText(entry);
        if (!combo.isEmpty()) {
            caption = combo.size() > kComboCaptionLimit
                          ? combo.left(kComboCaptionKept) + QStringLiteral("...")
                          : combo;
        }
    } else if (id / kSubItemBase == kMenuMacro) {
        caption = MacroNumber(entry);
    }
    return caption;
}

std::int32_t ShownMenuItem(const TBUTTONFUNCINFO& entry) {
    // An id of 0 means the entry names no item; the function table is then asked, and 0 is
    // returned if it has no row either.
    if (entry.MenuItemId != 0) return entry.MenuItemId;
    const std::optional<FunctionRow> row = FunctionRowAt(entry.FunctionIndex);
    return row ? row->menuItemId : 0;
}

QString ButtonHint(const TBUTTONFUNCINFO& entry) {
    switch (entry.FunctionType) {
        case kFnSingleKey:
            return SingleKeyText(entry);
        case kFnKeyCombo:
            return ComboKeyText(entry);
        case kFnMacro:
            return MacroNumber(entry) + QStringLiteral(" <") +
                   Wide(entry.MacroKeyInfo.szMacroName) + QStringLiteral(" >");
        // Other function types have no hint.
        default:
            return {};
    }
}

}  // namespace zor
