#pragma once

#include <QString>

#include "config_app/dialogs/dialog_frame.h"

class QLabel;

namespace zor {

// A message with a warning icon, OK and CANCEL. Texts are shown as given.
class TFrmDialog : public TDialogFrame {
public:
    TFrmDialog(QWidget* owner, const QString& title, const QString& text);

    [[nodiscard]] QLabel* LabelText() const { return LabelText_; }

protected:
    // `textHeight`: the room of the first text, the second one's (if any) lies below it.
    TFrmDialog(QWidget* owner, const QString& title, const QString& text, int textHeight);

private:
    QLabel* LabelText_ = nullptr;
};

// A message with a second text below the first.
class TFrmDialog2 final : public TFrmDialog {
public:
    TFrmDialog2(QWidget* owner, const QString& title, const QString& text, const QString& text2);

    [[nodiscard]] QLabel* LabelText2() const { return LabelText2_; }

private:
    QLabel* LabelText2_ = nullptr;
};

}  // namespace zor
