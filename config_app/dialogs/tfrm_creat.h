#pragma once

#include <QString>
#include <string>

#include "config_app/dialogs/dialog_frame.h"

class QLineEdit;

namespace zor {

// Longest macro name, in UTF-16 units as the macro records store it.
inline constexpr int kMacroNameMaxUnits = 50;

// The first `kMacroNameMaxUnits` units of `text`, without half of a surrogate pair at the end.
[[nodiscard]] QString CutMacroName(const QString& text);

// Asks for the name of a new macro. OK, or releasing Enter in the name box, keeps the name.
class TFrmCreat final : public TDialogFrame {
public:
    // `macroPath` is kept with the window; nothing reads it.
    TFrmCreat(QWidget* owner, std::string macroPath);

    [[nodiscard]] const QString& MacroName() const { return FMacroName; }
    [[nodiscard]] QLineEdit* TextboxMacroName() const { return TextboxMacroName_; }

protected:
    void StoreResult() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString FMacroName;
    std::string FMacroPath;
    QLineEdit* TextboxMacroName_ = nullptr;
    bool broughtForward_ = false;
    // The release of an Enter pressed before the window opened (say, on the button that opened
    // it) confirms nothing.
    bool enterPressed_ = false;
};

}  // namespace zor
