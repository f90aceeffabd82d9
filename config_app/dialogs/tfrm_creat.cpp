#include "config_app/dialogs/tfrm_creat.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <utility>

#include "config_app/dialogs/force_foreground.h"
#include "ui/shown_text.h"

namespace zor {

QString CutMacroName(const QString& text) {
    if (text.size() <= kMacroNameMaxUnits) return text;
    const bool splitsPair = text.at(kMacroNameMaxUnits - 1).isHighSurrogate();
    return text.left(splitsPair ? kMacroNameMaxUnits - 1 : kMacroNameMaxUnits);
}

TFrmCreat::TFrmCreat(QWidget* owner, std::string macroPath)
    : TDialogFrame(owner), FMacroPath(std::move(macroPath)) {
    setObjectName(QStringLiteral("TFrmCreat"));
    SetTitle(QStringLiteral(ZOR_TEXT("CREATE MACRO")));
    const int width = kDialogWidth - 2 * kDialogMargin;
    QLabel* label =
        AddLabel("LabelName", ZOR_TEXT("NEW MACRO NAME:"), QRect(kDialogMargin, 76, width, 30));
    TextboxMacroName_ = new QLineEdit(this);  // owned by the window
    TextboxMacroName_->setObjectName(QStringLiteral("TextboxMacroName"));
    TextboxMacroName_->setGeometry(kDialogMargin, 112, width, 34);
    NameAfter(TextboxMacroName_, label);
    TextboxMacroName_->installEventFilter(this);
    PutButtonsAfter(TextboxMacroName_);
}

void TFrmCreat::StoreResult() {
    FMacroName = CutMacroName(TextboxMacroName_->text());
}

bool TFrmCreat::event(QEvent* event) {
    // Only the first time: coming back to the window later keeps the focus where the user left it.
    if (event->type() == QEvent::WindowActivate && !broughtForward_) {
        broughtForward_ = true;
        ForceForegroundWindow(this);
        TextboxMacroName_->setFocus(Qt::ActiveWindowFocusReason);
    }
    return TDialogFrame::event(event);
}

bool TFrmCreat::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if (watched == TextboxMacroName_ && (press || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && press) {
            enterPressed_ = true;
        } else if (enter && !key->isAutoRepeat() && enterPressed_) {
            StoreResult();
            done(kModalOk);
            return true;
        }
    }
    return TDialogFrame::eventFilter(watched, event);
}

}  // namespace zor
