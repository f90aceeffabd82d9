#pragma once

#include <QString>
#include <string>

#include "profile/profile_records.h"

class QWidget;

namespace zor {

// Modal results of the dialogs.
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

// The six modal windows of the configuration program as the main window reaches them, so that
// tests can answer them without showing a window. Each hands back its record on kModalOk only;
// a cancelled window leaves the caller's record as it was. Message texts are shown as given
// (callers translate them).
class IConfigDialogs {
public:
    virtual ~IConfigDialogs() = default;
    [[nodiscard]] virtual int ShowSingleKeyDialog(TSINGLEKEYINFO& key) = 0;
    [[nodiscard]] virtual int ShowComboKeyDialog(TCOMBOKEYINFO& combo) = 0;
    [[nodiscard]] virtual int ShowFireKeyDialog(TFIREKEYINFO& fire) = 0;
    // `name` (UTF-8) receives at most 50 characters.
    [[nodiscard]] virtual int ShowCreateMacroDialog(std::string& name,
                                                    const std::string& macroPath) = 0;
    virtual int ShowMessageDialog(const QString& title, const QString& text) = 0;
    virtual int ShowMessageDialog2(const QString& title, const QString& text,
                                   const QString& text2) = 0;
};

}  // namespace zor
