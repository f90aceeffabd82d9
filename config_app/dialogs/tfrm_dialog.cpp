#include "config_app/dialogs/tfrm_dialog.h"

#include <QIcon>
#include <QLabel>
#include <QStyle>

namespace zor {

namespace {

constexpr int kIconSize = 48;
constexpr int kIconLeft = kDialogMargin + 4;
constexpr int kTextLeft = 92;
constexpr int kTextWidth = kDialogWidth - kTextLeft - kDialogMargin;
constexpr int kBodyHeight = kDialogBodyBottom - kDialogBodyTop;
constexpr int kTextGap = 8;

QLabel* AddMessageLabel(QWidget* window, const char* objectName, const QString& text,
                        const QRect& geometry) {
    auto* label = new QLabel(text, window);  // owned by the window
    label->setObjectName(QString::fromLatin1(objectName));
    label->setGeometry(geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

}  // namespace

TFrmDialog::TFrmDialog(QWidget* owner, const QString& title, const QString& text)
    : TFrmDialog(owner, title, text, kBodyHeight) {
    setObjectName(QStringLiteral("TFrmDialog"));
}

TFrmDialog::TFrmDialog(QWidget* owner, const QString& title, const QString& text, int textHeight)
    : TDialogFrame(owner) {
    SetShownTitle(title);
    LabelText_ = AddMessageLabel(this, "LabelText", text,
                                 QRect(kTextLeft, kDialogBodyTop, kTextWidth, textHeight));
    auto* icon = new QLabel(this);  // owned by the window
    icon->setObjectName(QStringLiteral("ImageWarning"));
    icon->setGeometry(kIconLeft, LabelText_->geometry().center().y() - kIconSize / 2, kIconSize,
                      kIconSize);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(kIconSize));
}

TFrmDialog2::TFrmDialog2(QWidget* owner, const QString& title, const QString& text,
                         const QString& text2)
    : TFrmDialog(owner, title, text, (kBodyHeight - kTextGap) / 2) {
    setObjectName(QStringLiteral("TFrmDialog2"));
    const QRect first = LabelText()->geometry();
    LabelText2_ = AddMessageLabel(
        this, "LabelText2", text2,
        QRect(kTextLeft, first.bottom() + 1 + kTextGap, kTextWidth, first.height()));
}

}  // namespace zor
